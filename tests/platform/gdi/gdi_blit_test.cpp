// BitBlt between bitmaps and pixel views: layout conversion, clipping to both sides, overlap.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/failpoint.h"
#include "platform/gdi/gdi.h"

namespace gm::plat::gdi {
namespace {

// A w x h DIB section selected into its own memory context.
struct Dib {
  HDC dc = 0;
  HBITMAP bm = 0, old = 0;
  uint8_t* bits = nullptr;
  int w, h, stride;
  // DIB rows are padded to a multiple of four bytes: 2 pixels take 6 bytes and a stride of 8, 3
  // pixels take 9 and a stride of 12.
  Dib(int width, int height) : w(width), h(height), stride((width * 3 + 3) & ~3) {
    dc = CreateCompatibleDC(0);
    BITMAPINFOHEADER info;
    info.biWidth = w;
    info.biHeight = h;
    void* p = nullptr;
    // The section allocates the pixels itself and returns their address through p. They belong to
    // the bitmap, so bits is valid only until bm is deleted.
    bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    old = SelectObject(dc, bm);
  }
  ~Dib() {
    // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
    // into a context.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
  }
  // 0xRRGGBB of the pixel at (x, y), y counted from the top of the picture.
  uint32_t Get(int x, int y) const {
    // A positive height makes the DIB bottom-up, so the top picture row is the last in memory:
    // with h = 2, y = 0 reads row 1.
    const uint8_t* p = bits + (h - 1 - y) * stride + 3 * x;
    return p[0] | p[1] << 8 | p[2] << 16;
  }
  void Set(int x, int y, uint32_t rgb) {
    uint8_t* p = bits + (h - 1 - y) * stride + 3 * x;
    p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = rgb >> 16;
  }
};

// Pixels with a guard border: the view covers w x h inside a larger buffer.
struct View {
  static constexpr uint32_t kGuard = 0x5A5A5A5A;
  // Keep stride declared before buffer: members are initialised in this order, and the buffer's
  // size is computed from stride.
  int w, h, stride;
  std::vector<uint32_t> buffer;
  HDC dc;
  View(int width, int height, uint32_t fill)
      : w(width), h(height), stride(width + 3), buffer((height + 2) * stride + 2, kGuard) {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) At(x, y) = fill;
    }
    // The context works directly on buffer, so the vector must not be resized while dc exists.
    dc = CreateDCForPixels({&At(0, 0), w, h, stride});
  }
  ~View() { DeleteDC(dc); }
  // Skips one guard row and one guard column: in a 4 x 3 view the stride is 7, so (0, 0) is
  // element 8.
  uint32_t& At(int x, int y) { return buffer[(y + 1) * stride + x + 1]; }
  int GuardsIntact() const {
    int n = 0;
    for (size_t i = 0; i < buffer.size(); ++i) {
      // Undoes the sum in At: element 8 with stride 7 gives row 1 - 1 = 0 and column 1 - 1 = 0,
      // while element 7 gives column -1, a guard.
      const int y = int(i) / stride - 1, x = int(i) % stride - 1;
      const bool inside = y >= 0 && y < h && x >= 0 && x < w;
      n += !inside && buffer[i] != kGuard;
    }
    return n == 0;
  }
};

TEST(GdiBlit, BitmapToViewAndBackConvertsLayouts) {
  Dib dib(3, 2);
  dib.Set(0, 0, 0x112233), dib.Set(1, 0, 0x445566), dib.Set(2, 0, 0x778899);
  dib.Set(0, 1, 0xAABBCC), dib.Set(1, 1, 0xDDEEFF), dib.Set(2, 1, 0x010203);
  // Bottom-up, blue first: the top picture row is the second row in memory.
  EXPECT_EQ(dib.bits[dib.stride + 0], 0x33);
  EXPECT_EQ(dib.bits[dib.stride + 2], 0x11);

  View view(4, 3, 0x00000000);
  ASSERT_TRUE(BitBlt(view.dc, 1, 1, 3, 2, dib.dc, 0, 0, SRCCOPY));
  // A 24-bit DIB has no alpha, so the copy must fill in FF to make the pixel opaque.
  EXPECT_EQ(view.At(1, 1), 0xFF112233u);
  EXPECT_EQ(view.At(3, 1), 0xFF778899u);
  EXPECT_EQ(view.At(1, 2), 0xFFAABBCCu);
  EXPECT_EQ(view.At(3, 2), 0xFF010203u);
  EXPECT_EQ(view.At(0, 0), 0u);
  EXPECT_EQ(view.At(0, 2), 0u);
  EXPECT_TRUE(view.GuardsIntact());

  // The way back drops the alpha again and must restore each colour exactly.
  Dib back(3, 2);
  ASSERT_TRUE(BitBlt(back.dc, 0, 0, 3, 2, view.dc, 1, 1, SRCCOPY));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back.Get(x, y), dib.Get(x, y)) << x << "," << y;
  }
}

TEST(GdiBlit, ClipsToBothSides) {
  struct Case {
    const char* what;
    int x, y, w, h, sx, sy;
    int copied;  // pixels changed in the 4 x 4 target
  };
  // Only pixels inside both bitmaps count. With source offset (-1, -2) a 3 x 3 block covers source
  // columns -1 to 1 and rows -2 to 0, of which two columns and one row exist: 2 pixels. In the
  // last row x + w does not fit in 32 bits, so the clipping must not rely on that sum.
  const Case cases[] = {
      {"whole", 0, 0, 4, 4, 0, 0, 9},  // the 3 x 3 source bounds it
      {"block larger than both", -2, -2, 100, 100, -2, -2, 9},
      {"negative target offset", -1, -1, 3, 3, 0, 0, 4},
      {"negative source offset", 0, 0, 3, 3, -1, -2, 2},
      {"past the target's corner", 3, 3, 3, 3, 0, 0, 1},
      {"past the source's corner", 0, 0, 3, 3, 2, 2, 1},
      {"misses the target", 4, 0, 3, 3, 0, 0, 0},
      {"misses the source", 0, 0, 3, 3, 3, 0, 0},
      {"empty block", 0, 0, 0, 3, 0, 0, 0},
      {"huge offsets", 2147483000, 2147483000, 2147483000, 2147483000, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View source(3, 3, 0xFF123456);
    View target(4, 4, 0);
    // Clipping away the whole block still counts as success.
    ASSERT_TRUE(BitBlt(target.dc, c.x, c.y, c.w, c.h, source.dc, c.sx, c.sy, SRCCOPY));
    int changed = 0;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) changed += target.At(x, y) != 0;
    }
    EXPECT_EQ(changed, c.copied);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

TEST(GdiBlit, RefusedCopiesLeaveTheTargetAlone) {
  View source(2, 2, 0xFFFFFFFF);
  View target(2, 2, 0);
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 0x00EE0086));  // SRCPAINT
  EXPECT_FALSE(BitBlt(target.dc, 0, 0, -2, 2, source.dc, 0, 0, SRCCOPY));
  {
    // Makes BitBlt fail while f is in scope; the braces end that before the checks below.
    ScopedFailPoint f("gdi::BitBlt");
    EXPECT_FALSE(BitBlt(target.dc, 0, 0, 2, 2, source.dc, 0, 0, SRCCOPY));
  }
  EXPECT_EQ(target.At(0, 0), 0u);
  EXPECT_EQ(target.At(1, 1), 0u);
}

TEST(GdiBlit, OverlappingCopyWithinOneBitmap) {
  Dib dib(4, 1);
  for (int x = 0; x < 4; ++x) dib.Set(x, 0, 0x10 * (x + 1));
  // Source and target share three of the four pixels. Copying from left to right in place would
  // spread 0x10 over the whole row; each pixel must get its neighbour's old value.
  ASSERT_TRUE(BitBlt(dib.dc, 1, 0, 3, 1, dib.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dib.Get(0, 0), 0x10u);
  EXPECT_EQ(dib.Get(1, 0), 0x10u);
  EXPECT_EQ(dib.Get(2, 0), 0x20u);
  EXPECT_EQ(dib.Get(3, 0), 0x30u);
}

TEST(GdiBlit, PictureBitmapCopiesThroughAMemoryContext) {
  // These rows are given top first, unlike a DIB's. The half-transparent alpha must not blend or
  // darken the colours in a plain copy.
  const uint32_t argb[] = {0x80FF0000, 0x8000FF00,   // top row: red, green
                           0x800000FF, 0x80FFFFFF};  // bottom row: blue, white
  const HBITMAP picture = CreateBitmapFromPixels(2, 2, argb);
  ASSERT_NE(picture, 0);
  BITMAP record;
  // GetObjectA returns the number of bytes it stored in the record.
  ASSERT_EQ(GetObjectA(picture, sizeof record, &record), 24);
  EXPECT_EQ(record.bmWidth, 2);
  EXPECT_EQ(record.bmHeight, 2);
  const HDC mem = CreateCompatibleDC(0);
  const HGDIOBJ old = SelectObject(mem, picture);
  Dib dib(2, 2);
  ASSERT_TRUE(BitBlt(dib.dc, 0, 0, 2, 2, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(dib.Get(0, 0), 0xFF0000u);
  EXPECT_EQ(dib.Get(1, 0), 0x00FF00u);
  EXPECT_EQ(dib.Get(0, 1), 0x0000FFu);
  EXPECT_EQ(dib.Get(1, 1), 0xFFFFFFu);
  SelectObject(mem, old);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_TRUE(DeleteObject(picture));
}

TEST(GdiBlit, ContextsWithoutPixelsCopyNothing) {
  View target(2, 2, 0);
  const HDC fresh = CreateCompatibleDC(0);  // holds only the stock bitmap
  const HDC screen = GetDC(GetDesktopWindow());
  // Such a copy reports success though it has no pixels to move, whether the empty context is the
  // source or the target.
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 2, 2, fresh, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 2, 2, screen, 0, 0, SRCCOPY));
  EXPECT_TRUE(BitBlt(fresh, 0, 0, 2, 2, target.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.At(0, 0), 0u);
  ReleaseDC(GetDesktopWindow(), screen);
  DeleteDC(fresh);
}

}  // namespace
}  // namespace gm::plat::gdi
