#include "platform/forms/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/forms/font_face.h"
#include "platform/forms/marlett.h"

namespace gm::forms {
namespace {

// An opened SDL_ttf font per (family, bold, pixel size); kept open for the whole run.
TTF_Font* OpenFont(const Font& font) {
  static std::map<std::tuple<std::string, bool, int>, TTF_Font*> cache;
  const int px = PixelSize(font);
  const auto key = std::make_tuple(font.name, font.bold, px);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TTF_Font* ttf = nullptr;
  if (TTF_WasInit() || TTF_Init() == 0) {
    const detail::Face& face = detail::ResolveFace(font);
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

// The pixels of a surface as 0xAARRGGBB rows; an empty image when SDL cannot convert it.
TextImage FromSurface(SDL_Surface* rendered) {
  TextImage image;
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

// The next code point of UTF-8 text at i (advancing i); a byte that starts no valid sequence
// counts as one character of its own, which the label's font draws as it can.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
  const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  const int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= text.size()) {
    ++i;
    return b;
  }
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return b;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  i += 1 + extra;
  return cp;
}

// A fallback file opened at the label's size; kept open for the whole run.
TTF_Font* OpenFallback(const std::string& file, const Font& font) {
  static std::map<std::tuple<std::string, bool, int>, TTF_Font*> cache;
  const int px = PixelSize(font);
  const auto key = std::make_tuple(file, font.bold, px);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  TTF_Font* ttf = TTF_OpenFont(file.c_str(), px);
  if (ttf && font.bold) TTF_SetFontStyle(ttf, TTF_STYLE_BOLD);
  cache.emplace(key, ttf);
  return ttf;
}

// Consecutive characters that one font draws.
struct Run {
  TTF_Font* ttf;
  std::string text;
};

// The text in runs: the label's own font wherever it has the character, a fallback that has it
// elsewhere. Text the label's font draws whole is one run, drawn exactly as before.
std::vector<Run> SplitByFont(const std::string& text, const Font& font, TTF_Font* primary) {
  std::vector<Run> runs;
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const uint32_t cp = NextCodePoint(text, i);
    TTF_Font* ttf = primary;
    if (cp >= 0x80 && !TTF_GlyphIsProvided32(primary, cp)) {
      const std::string& file = detail::FallbackFile(cp, font);
      if (TTF_Font* fallback = file.empty() ? nullptr : OpenFallback(file, font)) ttf = fallback;
    }
    if (runs.empty() || runs.back().ttf != ttf) runs.push_back({ttf, std::string()});
    runs.back().text.append(text, start, i - start);
  }
  return runs;
}

int RunWidth(const Run& run) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(run.ttf, run.text.c_str(), &w, &h) == 0 ? w : 0;
}

TextImage Render(const std::string& text, const Font& font, uint32_t rgb) {
  if (IsMarlett(font)) return RenderMarlett(text, PixelSize(font), rgb);
  TTF_Font* ttf = OpenFont(font);
  if (!ttf || text.empty()) return {};
  const SDL_Color color{Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb), 255};
  const std::vector<Run> runs = SplitByFont(text, font, ttf);
  if (runs.size() == 1)
    return FromSurface(TTF_RenderUTF8_Blended(runs[0].ttf, text.c_str(), color));
  // Runs side by side on the label font's baseline, in its line height.
  TextImage image;
  image.height = TTF_FontHeight(ttf);
  for (const Run& run : runs) image.width += RunWidth(run);
  image.argb.assign(size_t(image.width) * image.height, 0);
  int x = 0;
  for (const Run& run : runs) {
    const TextImage part = FromSurface(TTF_RenderUTF8_Blended(run.ttf, run.text.c_str(), color));
    const int top = TTF_FontAscent(ttf) - TTF_FontAscent(run.ttf);
    for (int y = 0; y < part.height; ++y) {
      const int row = top + y;
      if (row < 0 || row >= image.height) continue;
      const int n = std::min(part.width, image.width - x);
      if (n <= 0) break;
      std::copy_n(part.argb.begin() + size_t(y) * part.width, n,
                  image.argb.begin() + size_t(row) * image.width + x);
    }
    x += RunWidth(run);
  }
  return image;
}

}  // namespace

int PixelSize(const Font& font) {
  const long px = std::lround(font.size * 96.0 / 72.0);
  return px < 1 ? 1 : static_cast<int>(px);
}

std::string ResolveFontFile(const Font& font) {
  return detail::ResolveFace(font).file;
}

int MeasureText(const std::string& text, const Font& font) {
  if (text.empty()) return 0;
  if (IsMarlett(font)) return RenderMarlett(text, PixelSize(font), 0).width;
  TTF_Font* ttf = OpenFont(font);
  if (!ttf) return 0;
  int w = 0;
  for (const Run& run : SplitByFont(text, font, ttf)) w += RunWidth(run);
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
