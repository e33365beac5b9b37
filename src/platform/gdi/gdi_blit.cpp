// BitBlt: block copies between any two device contexts, converting between the 24-bit
// bottom-up bitmaps and 32-bit top-down pixel views, clipped to both sides' bounds.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace gm::plat::gdi {

using detail::DeviceContext;

namespace {

// The pixels a device context draws on, addressed top row first like GDI's coordinates.
struct Canvas {
  int width = 0, height = 0;
  uint8_t* dib = nullptr;  // 24-bit bottom-up rows, or
  uint32_t dibStride = 0;
  uint32_t* argb = nullptr;  // 32-bit top-down rows
  int argbStride = 0;

  uint32_t Get(int x, int y) const {
    if (argb) return argb[static_cast<size_t>(y) * argbStride + x] & 0xFFFFFF;
    const uint8_t* p = dib + static_cast<size_t>(height - 1 - y) * dibStride + 3 * size_t(x);
    return p[0] | (p[1] << 8) | (uint32_t{p[2]} << 16);
  }
  // A bitmap has no alpha: what lands on a pixel view is opaque.
  void Set(int x, int y, uint32_t rgb) {
    if (argb) {
      argb[static_cast<size_t>(y) * argbStride + x] = 0xFF000000u | rgb;
      return;
    }
    uint8_t* p = dib + static_cast<size_t>(height - 1 - y) * dibStride + 3 * size_t(x);
    p[0] = static_cast<uint8_t>(rgb);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb >> 16);
  }
};

// False for a handle that is no device context. Screen contexts and memory contexts holding
// the stock bitmap have no pixels here (an empty canvas).
bool CanvasOf(detail::Table& t, HDC h, Canvas& out) {
  const DeviceContext* dc = t.FindDC(h);
  if (!dc) return false;
  out = Canvas{};
  if (dc->kind == DeviceContext::Kind::Pixels) {
    out.width = dc->view.width;
    out.height = dc->view.height;
    out.argb = dc->view.pixels;
    out.argbStride = dc->view.stride;
  } else if (dc->kind == DeviceContext::Kind::Memory) {
    detail::Bitmap* bm = t.FindBitmap(dc->selected);
    if (bm && !bm->stock) {
      out.width = bm->width;
      out.height = bm->height;
      out.dib = bm->bits.data();
      out.dibStride = bm->stride;
    }
  }
  return true;
}

}  // namespace

bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop) {
  if (detail::Injected("gdi::BitBlt")) return false;
  if (rop != SRCCOPY || w < 0 || h < 0) return false;
  auto& t = detail::TheTable();
  std::lock_guard lock(t.mutex);
  Canvas to, from;
  if (!CanvasOf(t, dest, to) || !CanvasOf(t, src, from)) return false;

  // Offsets i, j into the block that lie inside both the source and the destination.
  auto range = [](int64_t size, int64_t destPos, int64_t destSize, int64_t srcPos, int64_t srcSize,
                  int64_t& lo, int64_t& hi) {
    lo = std::max({int64_t{0}, -destPos, -srcPos});
    hi = std::min({size, destSize - destPos, srcSize - srcPos});
  };
  int64_t i0, i1, j0, j1;
  range(w, x, to.width, sx, from.width, i0, i1);
  range(h, y, to.height, sy, from.height, j0, j1);
  if (i0 >= i1 || j0 >= j1) return true;  // nothing overlaps: a successful empty copy

  // Through a buffer, so that overlapping copies within one bitmap read the original pixels.
  const int cw = static_cast<int>(i1 - i0), ch = static_cast<int>(j1 - j0);
  std::vector<uint32_t> block(static_cast<size_t>(cw) * ch);
  for (int j = 0; j < ch; ++j) {
    for (int i = 0; i < cw; ++i) {
      block[static_cast<size_t>(j) * cw + i] = from.Get(int(sx + i0 + i), int(sy + j0 + j));
    }
  }
  for (int j = 0; j < ch; ++j) {
    for (int i = 0; i < cw; ++i) {
      to.Set(int(x + i0 + i), int(y + j0 + j), block[static_cast<size_t>(j) * cw + i]);
    }
  }
  return true;
}

}  // namespace gm::plat::gdi
