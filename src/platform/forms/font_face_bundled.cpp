// Faces from the fonts shipped with the browser build: the page has no fontconfig and no system
// fonts, so the families that stand in for the game's faces travel in the game's data.
#include <SDL_ttf.h>

#include <map>

#include "platform/core/error.h"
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

namespace gm::forms {

// The page's fonts come with its data, not from a configuration: the check is that the default
// face opens, so a page whose data lacks it says so instead of drawing blank menus.
void CheckFonts() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  const std::string file = std::string(detail::kFontFolder) + detail::kBundled[0].regular;
  if (!TTF_WasInit() && TTF_Init() != 0) throw Error("The font library does not start");
  TTF_Font* font = TTF_OpenFont(file.c_str(), 12);
  if (!font)
    throw Error("No font to write the game's text with: " + file +
                " is missing from the page's data.");
  TTF_CloseFont(font);
}

}  // namespace gm::forms
