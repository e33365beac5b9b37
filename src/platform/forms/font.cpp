#include "platform/forms/font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "platform/core/ascii.h"
#include "platform/forms/marlett.h"

namespace gm::forms {
namespace {

struct FaceKey {
  std::string name;
  bool bold;
  auto operator<=>(const FaceKey&) const = default;
};

struct Face {
  std::string file;
  bool needsSyntheticBold = false;
};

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

const char* PreferredFamily(const std::string& face) {
  const std::string lower = plat::AsciiLowercase(face);
  for (const Substitute& s : kSubstitutes) {
    if (lower == s.windowsFace) return s.preferred;
  }
  return nullptr;
}

// Fontconfig's choice for a family and weight, cached: matching is slow.
const Face& ResolveFace(const Font& font) {
  static std::map<FaceKey, Face> cache;
  const FaceKey key{font.name, font.bold};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Face face;
  if (FcInit()) {
    FcPattern* pattern = FcPatternCreate();
    if (const char* preferred = PreferredFamily(font.name))
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(preferred));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        face.file = reinterpret_cast<const char*>(file);
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      face.needsSyntheticBold = font.bold && weight < FC_WEIGHT_DEMIBOLD;
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  return cache.emplace(key, face).first->second;
}

// An opened SDL_ttf font per (family, bold, pixel size); kept open for the whole run.
TTF_Font* OpenFont(const Font& font) {
  static std::map<std::tuple<std::string, bool, int>, TTF_Font*> cache;
  const int px = PixelSize(font);
  const auto key = std::make_tuple(font.name, font.bold, px);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TTF_Font* ttf = nullptr;
  if (TTF_WasInit() || TTF_Init() == 0) {
    const Face& face = ResolveFace(font);
    // SDL_ttf sizes at 72 dpi, so a point size equal to the pixel size gives that many pixels.
    if (!face.file.empty()) ttf = TTF_OpenFont(face.file.c_str(), px);
    if (ttf && face.needsSyntheticBold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
  }
  cache.emplace(key, ttf);
  return ttf;
}

struct TextKey {
  std::string text;
  Font font;
  uint32_t rgb;
  bool operator<(const TextKey& o) const {
    return std::tie(text, font.name, font.size, font.bold, rgb) <
           std::tie(o.text, o.font.name, o.font.size, o.font.bold, o.rgb);
  }
};

constexpr size_t kTextCacheLimit = 1000;

TextImage Render(const std::string& text, const Font& font, uint32_t rgb) {
  TextImage image;
  if (IsMarlett(font)) return RenderMarlett(text, PixelSize(font), rgb);
  TTF_Font* ttf = OpenFont(font);
  if (!ttf || text.empty()) return image;
  const SDL_Color color{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), color);
  if (!rendered) return image;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (!argb) return image;
  image.width = argb->w;
  image.height = argb->h;
  image.argb.resize(size_t(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * argb->pitch);
    std::copy(row, row + argb->w, image.argb.begin() + size_t(y) * argb->w);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return image;
}

}  // namespace

int PixelSize(const Font& font) {
  const long px = std::lround(font.size * 96.0 / 72.0);
  return px < 1 ? 1 : static_cast<int>(px);
}

std::string ResolveFontFile(const Font& font) {
  return ResolveFace(font).file;
}

int MeasureText(const std::string& text, const Font& font) {
  if (text.empty()) return 0;
  if (IsMarlett(font)) return RenderMarlett(text, PixelSize(font), 0).width;
  TTF_Font* ttf = OpenFont(font);
  int w = 0, h = 0;
  if (!ttf || TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) return 0;
  return w;
}

int LineHeight(const Font& font) {
  if (IsMarlett(font)) return PixelSize(font);
  TTF_Font* ttf = OpenFont(font);
  return ttf ? TTF_FontHeight(ttf) : PixelSize(font);
}

const TextImage& RenderText(const std::string& text, const Font& font, uint32_t rgb) {
  static std::map<TextKey, TextImage> cache;
  static std::deque<std::map<TextKey, TextImage>::iterator> age;  // oldest first
  TextKey key{text, font, rgb & 0xFFFFFFu};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  if (cache.size() >= kTextCacheLimit) {
    cache.erase(age.front());
    age.pop_front();
  }
  it = cache.emplace(std::move(key), Render(text, font, rgb)).first;
  age.push_back(it);
  return it->second;
}

}  // namespace gm::forms
