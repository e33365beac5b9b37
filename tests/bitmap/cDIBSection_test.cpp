// cDIBSection: creation, sizes, clean-up, and block copies to and from other contexts.
#include "bitmap/cDIBSection.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/gdi/gdi.h"
#include "platform/image/image.h"

namespace gm {
namespace {

namespace gdi = plat::gdi;

TEST(cDIBSection, BytesPerScanLinePadsToFourBytes) {
  const int32_t expected[] = {4, 8, 12, 12, 16};
  for (int32_t w = 1; w <= 5; ++w) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(w, 2));
    EXPECT_EQ(dib.BytesPerScanLine(), expected[w - 1]) << w;
  }
}

TEST(cDIBSection, CreateSetsUpBitmapAndContext) {
  const int baseline = gdi::LiveHandleCount();
  {
    cDIBSection dib;
    EXPECT_EQ(dib.hDC(), 0);
    ASSERT_TRUE(dib.Create(5, 3));
    EXPECT_NE(dib.hDC(), 0);
    EXPECT_NE(dib.hDib(), 0);
    ASSERT_NE(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), 3);
    gdi::BITMAP record;
    ASSERT_EQ(gdi::GetObjectA(dib.hDib(), sizeof record, &record), 24);
    EXPECT_EQ(record.bmWidth, 5);
    EXPECT_EQ(record.bmWidthBytes, 16);
    EXPECT_FALSE(gdi::DeleteObject(dib.hDib()));  // selected into the object's context
    // A second Create replaces the first without leaking.
    ASSERT_TRUE(dib.Create(2, 2));
    EXPECT_EQ(gdi::LiveHandleCount(), baseline + 2);
  }
  EXPECT_EQ(gdi::LiveHandleCount(), baseline);  // the destructor cleans up
}

TEST(cDIBSection, ClearUpKeepsTheSize) {
  const int baseline = gdi::LiveHandleCount();
  cDIBSection dib;
  ASSERT_TRUE(dib.Create(7, 4));
  dib.ClearUp();
  EXPECT_EQ(dib.hDC(), 0);
  EXPECT_EQ(dib.hDib(), 0);
  EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
  EXPECT_EQ(dib.Width(), 7);
  EXPECT_EQ(dib.Height(), 4);
  EXPECT_EQ(gdi::LiveHandleCount(), baseline);
  dib.ClearUp();  // twice is harmless
}

TEST(cDIBSection, FailedCreationLeavesTheObjectEmpty) {
  const int baseline = gdi::LiveHandleCount();
  for (const char* op : {"gdi::CreateCompatibleDC", "gdi::CreateDIBSection"}) {
    SCOPED_TRACE(op);
    cDIBSection dib;
    plat::ScopedFailPoint fail(op);
    EXPECT_FALSE(dib.Create(4, 4));
    EXPECT_EQ(dib.hDC(), 0);
    EXPECT_EQ(dib.hDib(), 0);
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Resample(4, 4), nullptr);
    EXPECT_EQ(gdi::LiveHandleCount(), baseline);
  }
  cDIBSection dib;
  EXPECT_FALSE(dib.Create(0, 4));
  EXPECT_FALSE(dib.Create(4, -1));
  EXPECT_EQ(gdi::LiveHandleCount(), baseline);
}

TEST(cDIBSection, ByteCountOverflowThrows) {
  const int baseline = gdi::LiveHandleCount();
  cDIBSection dib;
  EXPECT_THROW(dib.Create(50000, 50000), OverflowError);  // 7.5e9 bytes
  EXPECT_THROW(dib.Create(800000000, 1), OverflowError);  // the scan line alone
  EXPECT_EQ(dib.hDC(), 0);
  EXPECT_EQ(gdi::LiveHandleCount(), baseline);
  gdi::HBITMAP h = 0;
  EXPECT_THROW(dib.CreateDIB(0, 30000, 30000, h), OverflowError);
  // Within 32 bits but beyond what the bitmap layer hands out: a plain failure.
  EXPECT_FALSE(dib.Create(20000, 20000));
}

TEST(cDIBSection, CreateFromPictureCopiesAtItsOwnSize) {
  plat::Image picture{2,
                      3,
                      {0xFF010203, 0xFF040506,  // top row
                       0xFF070809, 0xFF0A0B0C,  //
                       0xFF0D0E0F, 0xFF101112}};
  const int baseline = gdi::LiveHandleCount();
  cDIBSection dib;
  dib.CreateFromPicture(picture);
  ASSERT_EQ(dib.Width(), 2);
  ASSERT_EQ(dib.Height(), 3);
  EXPECT_EQ(gdi::LiveHandleCount(), baseline + 2);  // the picture's bitmap is gone again
  const uint8_t* b = dib.DIBSectionBitsPtr();
  // Row 0 in memory is the picture's bottom row, blue first.
  const std::vector<uint8_t> bottom(b, b + 6), top(b + 16, b + 22);
  EXPECT_EQ(bottom, (std::vector<uint8_t>{0x0F, 0x0E, 0x0D, 0x12, 0x11, 0x10}));
  EXPECT_EQ(top, (std::vector<uint8_t>{0x03, 0x02, 0x01, 0x06, 0x05, 0x04}));
}

TEST(cDIBSection, CreateFromSomethingNotABitmapStaysEmpty) {
  cDIBSection dib;
  ASSERT_TRUE(dib.Create(3, 3));
  const gdi::HDC notABitmap = gdi::CreateCompatibleDC(0);
  dib.CreateFromPicture(notABitmap);
  EXPECT_EQ(dib.hDC(), 0);
  EXPECT_EQ(dib.Width(), 0);
  gdi::DeleteDC(notABitmap);
  dib.CreateFromPicture(plat::Image{2, 2, {1, 2, 3}});  // pixels missing
  EXPECT_EQ(dib.hDC(), 0);
}

TEST(cDIBSection, CopiesToAndFromAPixelView) {
  // A 4 x 3 "surface" with a distinct colour per pixel.
  std::vector<uint32_t> surface(4 * 3);
  for (int i = 0; i < 12; ++i) surface[i] = 0xFF000000u | (i * 0x111111u);
  const gdi::HDC view = gdi::CreateDCForPixels({surface.data(), 4, 3, 4});
  ASSERT_NE(view, 0);

  cDIBSection dib;
  ASSERT_TRUE(dib.Create(2, 2));
  dib.LoadPictureBlt(view, 1, 1);  // the 2 x 2 block at (1, 1), the whole bitmap by default
  const uint8_t* b = dib.DIBSectionBitsPtr();
  EXPECT_EQ(b[0], 0x99);       // bottom-left: surface pixel (1, 2) = 9 * 0x111111
  EXPECT_EQ(b[8], 0x55);       // top-left: surface pixel (1, 1) = 5
  EXPECT_EQ(b[11 + 2], 0x66);  // top-right, red: surface pixel (2, 1) = 6

  std::vector<uint32_t> target(3 * 3, 0);
  const gdi::HDC out = gdi::CreateDCForPixels({target.data(), 3, 3, 3});
  dib.PaintPicture(out, 1, 0);  // whole bitmap to (1, 0)
  EXPECT_EQ(target[0], 0u);
  EXPECT_EQ(target[1], surface[5]);
  EXPECT_EQ(target[2], surface[6]);
  EXPECT_EQ(target[4], surface[9]);
  EXPECT_EQ(target[5], surface[10]);
  EXPECT_EQ(target[7], 0u);
  // Explicit sizes and source offsets are honoured.
  std::fill(target.begin(), target.end(), 0);
  dib.PaintPicture(out, 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(target[0], surface[10]);
  EXPECT_EQ(target[1], 0u);
  gdi::DeleteDC(view);
  gdi::DeleteDC(out);
}

}  // namespace
}  // namespace gm
