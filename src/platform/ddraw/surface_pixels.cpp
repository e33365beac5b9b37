// CPU helpers shared by the surfaces: source rectangles, stretched copies, text blending.
#include <algorithm>
#include <string>

#include "platform/core/error.h"
#include "platform/ddraw/surfaces.h"

namespace gm::plat {

SurfaceBase* BltSource(const SurfacePtr& src) {
  // A missing source and a foreign Surface implementation throw different messages, so the cast
  // below only has to tell our own surfaces from others.
  if (!src) throw Error("Blt: no source surface");
  auto* source = dynamic_cast<SurfaceBase*>(src.get());
  if (!source) throw Error("Blt: the source is not one of our surfaces");
  return source;
}

Rect ResolveSourceRect(const Rect& r, int width, int height, const char* operation) {
  if (r.IsZero()) return Rect{0, 0, width, height};
  // Right and bottom are exclusive: on a 640 x 480 surface {0, 0, 640, 480} passes and {0, 0, 641,
  // 480} throws. Empty and inverted rectangles throw too, because callers index pixels with the
  // result unchecked.
  if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right ||
      r.top >= r.bottom)
    throw Error(std::string(operation) + ": source rectangle (" + std::to_string(r.left) + ", " +
                std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
                std::to_string(r.bottom) + ") lies outside the " + std::to_string(width) + " x " +
                std::to_string(height) + " surface");
  return r;
}

// r must already lie inside the surface, as ResolveSourceRect ensures; nothing is checked here.
// The block is packed, with r.Width() values per row.
std::vector<uint32_t> OpaqueBlock(const std::vector<uint32_t>& pixels, int width, const Rect& r) {
  std::vector<uint32_t> block(static_cast<size_t>(r.Width()) * r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x)
      block[static_cast<size_t>(y) * r.Width() + x] =
          pixels[static_cast<size_t>(r.top + y) * width + r.left + x] | 0xFF000000u;
  return block;
}

void StretchPixels(const std::vector<uint32_t>& src, int srcW, const Rect& s,
                   std::vector<uint32_t>& dst, int dstW, int dstH, const Rect& d) {
  int dw = d.Width(), dh = d.Height();
  if (dw <= 0 || dh <= 0) return;
  int x0 = std::max(d.left, 0), x1 = std::min(d.right, dstW);
  int y0 = std::max(d.top, 0), y1 = std::min(d.bottom, dstH);
  for (int y = y0; y < y1; ++y) {
    // The offset counts from the unclipped d.top, so clipping hides rows without shifting the
    // picture. Two source rows over four give 0, 0, 1, 1, and the result stays below s.Height().
    int sy = s.top + static_cast<int>((static_cast<int64_t>(y - d.top) * s.Height()) / dh);
    for (int x = x0; x < x1; ++x) {
      int sx = s.left + static_cast<int>((static_cast<int64_t>(x - d.left) * s.Width()) / dw);
      dst[static_cast<size_t>(y) * dstW + x] = src[static_cast<size_t>(sy) * srcW + sx];
    }
  }
}

void BlendTextImage(std::vector<uint32_t>& dst, int dstW, int dstH, int x, int y,
                    const forms::TextImage& image) {
  if (image.argb.size() < static_cast<size_t>(image.width) * image.height) return;
  // The sum is taken in 64 bits, so a far-off x cannot overflow before it is clipped.
  int x0 = std::max(x, 0), x1 = std::min<int64_t>(static_cast<int64_t>(x) + image.width, dstW);
  int y0 = std::max(y, 0), y1 = std::min<int64_t>(static_cast<int64_t>(y) + image.height, dstH);
  for (int py = y0; py < y1; ++py) {
    for (int px = x0; px < x1; ++px) {
      uint32_t s = image.argb[static_cast<size_t>(py - y) * image.width + (px - x)];
      uint32_t a = s >> 24;
      if (a == 0) continue;
      uint32_t& d = dst[static_cast<size_t>(py) * dstW + px];
      // Adding 127 rounds to nearest: 255 over 0 at alpha 128 gives 32767 / 255 = 128, and alpha
      // 255 gives the source exactly.
      auto mix = [a](uint32_t sc, uint32_t dc) { return (sc * a + dc * (255 - a) + 127) / 255; };
      uint32_t r = mix((s >> 16) & 0xFF, (d >> 16) & 0xFF);
      uint32_t g = mix((s >> 8) & 0xFF, (d >> 8) & 0xFF);
      uint32_t b = mix(s & 0xFF, d & 0xFF);
      // The destination keeps its own alpha byte; only the colour is blended.
      d = (d & 0xFF000000u) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace gm::plat
