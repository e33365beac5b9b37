#include "platform/forms/marlett.h"

#include <cmath>

#include "platform/core/ascii.h"

namespace gm::forms {

bool IsMarlett(const Font& font) {
  return plat::AsciiLowercase(font.name) == "marlett";
}

namespace {

// Coverage of a pixel by the triangle, estimated with 4 x 4 samples.
double TriangleCoverage(int px, int py, double cx, double cy, double halfWidth, double height,
                        bool up) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double x = px + (sx + 0.5) / 4.0, y = py + (sy + 0.5) / 4.0;
      // t runs from 0 at the apex to 1 at the base.
      const double t = up ? (y - (cy - height / 2)) / height : ((cy + height / 2) - y) / height;
      if (t >= 0 && t <= 1 && std::abs(x - cx) <= halfWidth * t) ++inside;
    }
  }
  return inside / 16.0;
}

}  // namespace

TextImage RenderMarlett(const std::string& text, int pixelSize, uint32_t rgb) {
  TextImage image;
  if (text.empty() || pixelSize <= 0) return image;
  const int em = pixelSize;
  image.width = em * static_cast<int>(text.size());
  image.height = em;
  image.argb.assign(size_t(image.width) * image.height, 0);
  // The glyph's triangle: about half an em wide and a quarter em high, centred in its square.
  const double halfWidth = em * 0.25, height = em * 0.25;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '5' && text[i] != '6') continue;
    const bool up = text[i] == '5';
    const double cx = em * (i + 0.5), cy = em * 0.5;
    for (int y = 0; y < em; ++y) {
      for (int x = int(em * i); x < int(em * (i + 1)); ++x) {
        const double c = TriangleCoverage(x, y, cx, cy, halfWidth, height, up);
        if (c <= 0) continue;
        const uint32_t a = static_cast<uint32_t>(std::lround(c * 255));
        image.argb[size_t(y) * image.width + x] = (a << 24) | (rgb & 0xFFFFFFu);
      }
    }
  }
  return image;
}

}  // namespace gm::forms
