/*
 * Owns a memory device context with a 24-bit DIB section selected into it, and copies pictures in
 * and out by block transfer. Create builds the pair through CreateDIB, and ClearUp takes it apart
 * again. A loaded picture becomes a temporary bitmap and then takes the same path as a bitmap
 * handle: Create at its size, then LoadPictureBlt. The size kept in mInfo drives the row stride
 * and stands in for negative extents in both copies.
 */
#include "bitmap/cDIBSection.h"

#include <string>

#include "platform/core/error.h"
#include "platform/image/image.h"

namespace gm {

namespace gdi = plat::gdi;

namespace {

int32_t CheckedLong(int64_t value, const char* what) {
  if (value < INT32_MIN || value > INT32_MAX) {
    throw OverflowError(std::string("Overflow: ") + what + " " + std::to_string(value) +
                        " does not fit 32 bits");
  }
  return static_cast<int32_t>(value);
}

}  // namespace

cDIBSection::~cDIBSection() {
  ClearUp();
}

bool cDIBSection::CreateDIB(HDC lHDC, int32_t lWidth, int32_t lHeight, HBITMAP& hDib) {
  mInfo = gdi::BITMAPINFOHEADER{};
  mInfo.biSize = sizeof(gdi::BITMAPINFOHEADER);
  mInfo.biWidth = lWidth;
  mInfo.biHeight = lHeight;
  mInfo.biPlanes = 1;
  mInfo.biBitCount = 24;
  mInfo.biCompression = 0;  // BI_RGB
  // BytesPerScanLine reads biWidth from mInfo, so the header must be filled in first. The product
  // is formed in 64 bits and checked before it is narrowed.
  const int32_t imageBytes =
      CheckedLong(int64_t{BytesPerScanLine()} * lHeight, "bitmap image byte count");
  mInfo.biSizeImage = static_cast<uint32_t>(imageBytes);

  void* bits = nullptr;
  hDib = gdi::CreateDIBSection(lHDC, &mInfo, gdi::DIB_RGB_COLORS, &bits, nullptr, 0);
  mBitsPtr = static_cast<uint8_t*>(bits);
  return hDib != 0;
}

void cDIBSection::CreateFromPicture(HBITMAP picThis) {
  gdi::BITMAP info;
  gdi::GetObjectA(picThis, sizeof info, &info);  // a non-bitmap leaves the size at 0
  if (!Create(info.bmWidth, info.bmHeight)) return;

  // The screen context serves only as the model for the memory context, so it is released before
  // the copy.
  const gdi::HWND desktop = gdi::GetDesktopWindow();
  const HDC screen = gdi::GetDC(desktop);
  if (screen == 0) return;
  const HDC pictureDC = gdi::CreateCompatibleDC(screen);
  gdi::ReleaseDC(desktop, screen);
  if (pictureDC == 0) return;

  const gdi::HGDIOBJ previous = gdi::SelectObject(pictureDC, picThis);
  LoadPictureBlt(pictureDC, 0, 0, -1, -1, gdi::SRCCOPY);
  // The picture's bitmap is taken out of the context again before the context goes, which leaves
  // the caller free to delete it.
  gdi::SelectObject(pictureDC, previous);
  gdi::DeleteDC(pictureDC);
}

void cDIBSection::CreateFromPicture(const plat::Image& picture) {
  const bool consistent = picture.width > 0 && picture.height > 0 &&
                          picture.argb.size() == static_cast<size_t>(picture.width) *
                                                     static_cast<size_t>(picture.height);
  // A pixel count that does not match the size gives handle 0, which still goes through the
  // overload above, so the old bitmap is discarded and this object ends up empty.
  const HBITMAP bitmap =
      consistent ? gdi::CreateBitmapFromPixels(picture.width, picture.height, picture.argb.data())
                 : 0;
  CreateFromPicture(bitmap);
  if (bitmap != 0) gdi::DeleteObject(bitmap);
}

bool cDIBSection::Create(int32_t lWidth, int32_t lHeight) {
  ClearUp();
  mhDC = gdi::CreateCompatibleDC(0);
  if (mhDC == 0) return false;
  bool created = false;
  try {
    created = CreateDIB(mhDC, lWidth, lHeight, mhDib);
  } catch (const Error&) {
    // The overflow reaches the caller, but the context does not stay behind.
    gdi::DeleteDC(mhDC);
    mhDC = 0;
    throw;
  }
  if (created) {
    // The context's initial bitmap is kept because ClearUp has to select it back before deleting
    // ours.
    mhOldBitmap = gdi::SelectObject(mhDC, mhDib);
    return true;
  }
  gdi::DeleteDC(mhDC);
  mhDC = 0;
  return false;
}

int32_t cDIBSection::BytesPerScanLine() const {
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15, and 18 with the low two bits
  // cleared is 16; width 4 stays at 12.
  return CheckedLong((int64_t{mInfo.biWidth} * 3 + 3) & ~int64_t{3}, "bitmap scan line bytes");
}

void cDIBSection::LoadPictureBlt(HDC lHDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                                 int32_t lSrcHeight, uint32_t eRop) {
  if (lSrcWidth < 0) lSrcWidth = mInfo.biWidth;
  if (lSrcHeight < 0) lSrcHeight = mInfo.biHeight;
  gdi::BitBlt(mhDC, 0, 0, lSrcWidth, lSrcHeight, lHDC, lSrcLeft, lSrcTop, eRop);
}

void cDIBSection::PaintPicture(HDC lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                               int32_t lDestHeight, int32_t lSrcLeft, int32_t lSrcTop,
                               uint32_t eRop) {
  if (lDestWidth < 0) lDestWidth = mInfo.biWidth;
  if (lDestHeight < 0) lDestHeight = mInfo.biHeight;
  gdi::BitBlt(lHDC, lDestLeft, lDestTop, lDestWidth, lDestHeight, mhDC, lSrcLeft, lSrcTop, eRop);
}

void cDIBSection::ClearUp() {
  if (mhDC != 0) {
    if (mhDib != 0) {
      // A bitmap must not be deleted while it is selected, so the old one goes back in first.
      // Zeroing the handles below makes a repeated call harmless.
      gdi::SelectObject(mhDC, mhOldBitmap);
      gdi::DeleteObject(mhDib);
    }
    gdi::DeleteDC(mhDC);
  }
  mhDC = 0;
  mhDib = 0;
  mhOldBitmap = 0;
  mBitsPtr = nullptr;
}

}  // namespace gm
