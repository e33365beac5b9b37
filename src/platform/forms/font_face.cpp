// The faces the game names and the families that stand in for them, on every platform.
#include "platform/forms/font_face.h"

#include "platform/core/ascii.h"

namespace gm::forms::detail {
namespace {

// The Windows faces the game names, and the installed family that keeps their look and, more
// important, their widths, so that captions fit the labels laid out for them. Fontconfig falls
// back to its own substitute when the preferred family is missing too.
struct Substitute {
  const char* windowsFace;
  const char* preferred;
};
constexpr Substitute kSubstitutes[] = {
    {"ms sans serif", "Liberation Sans"},
    {"microsoft sans serif", "Liberation Sans"},
    {"arial", "Liberation Sans"},
    {"courier new", "Liberation Mono"},
    {"comic sans ms", "Comic Neue"},
    {"impact", "DejaVu Sans Condensed"},
    {"times new roman", "Liberation Serif"},
};

}  // namespace

const char* PreferredFamily(const std::string& face) {
  const std::string lower = plat::AsciiLowercase(face);
  for (const Substitute& s : kSubstitutes) {
    if (lower == s.windowsFace) return s.preferred;
  }
  return nullptr;
}

}  // namespace gm::forms::detail
