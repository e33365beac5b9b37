// Which font file draws a face the game names: fontconfig's choice on the desktop, one of the
// fonts shipped in the game's data in the browser (which has no fontconfig and no system fonts).
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/font.h"

namespace gm::forms::detail {

struct Face {
  std::string file;  // empty: no font at all
  bool needsSyntheticBold = false;
};

// The family that stands in for a Windows face the game names, keeping its widths so that
// captions fit the labels laid out for them; null for other names.
const char* PreferredFamily(const std::string& face);

// The face for a font's family and weight; cached, so the reference stays valid.
const Face& ResolveFace(const Font& font);

// A font file that has a character the label's font lacks, or empty (cached, likewise).
const std::string& FallbackFile(uint32_t cp, const Font& font);

}  // namespace gm::forms::detail
