// Faces from the fonts shipped with the browser build: the page has no fontconfig and no system
// fonts, so the families that stand in for the game's faces travel in the game's data.
#include <map>

#include "platform/forms/font_face.h"

namespace gm::forms::detail {
namespace {

constexpr const char* kFontFolder = "/fonts/";

struct Bundled {
  const char* family;
  const char* regular;
  const char* bold;
};
constexpr Bundled kBundled[] = {
    {"Liberation Sans", "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"},
    {"Liberation Mono", "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"},
    {"Comic Neue", "ComicNeue-Regular.otf", "ComicNeue-Bold.otf"},
    {"DejaVu Sans Condensed", "DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf"},
};

}  // namespace

const Face& ResolveFace(const Font& font) {
  static std::map<std::pair<std::string, bool>, Face> cache;
  const auto key = std::make_pair(font.name, font.bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Any other family gets Liberation Sans, as fontconfig gives a sans face for unknown names.
  const Bundled* chosen = &kBundled[0];
  const char* preferred = PreferredFamily(font.name);
  for (const Bundled& b : kBundled)
    if ((preferred && std::string(preferred) == b.family) || font.name == b.family) chosen = &b;
  Face face;
  face.file = std::string(kFontFolder) + (font.bold ? chosen->bold : chosen->regular);
  return cache.emplace(key, face).first->second;
}

// The page ships only the families that stand in for the game's faces: no fallback fonts.
const std::string& FallbackFile(uint32_t, const Font&) {
  static const std::string none;
  return none;
}

}  // namespace gm::forms::detail
