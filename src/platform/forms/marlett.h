// Stand-in for the Windows symbol font Marlett, which Linux lacks: the two captions the game
// uses, "5" and "6", are drawn as an up- and a down-pointing filled triangle.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/font.h"

namespace gm::forms {

// Whether a font names Marlett (any letter case).
bool IsMarlett(const Font& font);
// One em square (pixelSize x pixelSize) per character: "5" an up triangle, "6" a down
// triangle, anything else blank; alpha-blended edges, colour rgb.
TextImage RenderMarlett(const std::string& text, int pixelSize, uint32_t rgb);

}  // namespace gm::forms
