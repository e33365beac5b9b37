// cDIBSection: one 24-bit device-independent bitmap whose bytes the owner addresses directly,
// selected into its own memory device context so that it is the source or target of ordinary
// block copies, with a bilinear resampler.
//
// Layout: rows of Width() pixels, 3 bytes each (blue, green, red), padded to BytesPerScanLine();
// the first row in memory is the bottom row of the picture. Byte (c, r) sits at
// DIBSectionBitsPtr() + r * BytesPerScanLine() + c.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/gdi.h"

namespace gm::plat {
struct Image;
}

namespace gm {

class cDIBSection {
 public:
  using HDC = plat::gdi::HDC;
  using HBITMAP = plat::gdi::HBITMAP;

  cDIBSection() = default;
  ~cDIBSection();  // ClearUp
  cDIBSection(const cDIBSection&) = delete;
  cDIBSection& operator=(const cDIBSection&) = delete;

  // Describes a 24-bit bottom-up lWidth x lHeight bitmap in mInfo and creates its DIB section
  // for lHDC; the pixel address goes to mBitsPtr and the handle to hDib. True when a handle was
  // made. Throws gm::OverflowError when the byte count overflows 32-bit signed arithmetic.
  bool CreateDIB(HDC lHDC, int32_t lWidth, int32_t lHeight, HBITMAP& hDib);
  // Makes this bitmap a copy of a picture's bitmap at its own size. A handle that is no bitmap
  // reads as size 0, so the creation fails and the object stays empty.
  void CreateFromPicture(HBITMAP picThis);
  // The same from a loaded picture (e.g. plat::LoadImageFile's result).
  void CreateFromPicture(const plat::Image& picture);
  // Discards any current bitmap and makes a new zero-filled one in its own memory context.
  // False (object empty) when the context or the DIB section cannot be made. Throws
  // gm::OverflowError as CreateDIB does, leaving the object empty.
  bool Create(int32_t lWidth, int32_t lHeight);

  // (biWidth * 3 + 3) with the two low bits cleared; OverflowError beyond 32 bits.
  int32_t BytesPerScanLine() const;
  int32_t Width() const { return mInfo.biWidth; }
  int32_t Height() const { return mInfo.biHeight; }

  // Copies from lHDC into this bitmap at (0, 0); a negative width or height means this bitmap's.
  void LoadPictureBlt(HDC lHDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0, int32_t lSrcWidth = -1,
                      int32_t lSrcHeight = -1, uint32_t eRop = plat::gdi::SRCCOPY);
  // Copies this bitmap into lHDC; a negative width or height means this bitmap's.
  void PaintPicture(HDC lHDC, int32_t lDestLeft = 0, int32_t lDestTop = 0, int32_t lDestWidth = -1,
                    int32_t lDestHeight = -1, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                    uint32_t eRop = plat::gdi::SRCCOPY);

  HDC hDC() const { return mhDC; }
  HBITMAP hDib() const { return mhDib; }
  uint8_t* DIBSectionBitsPtr() const { return mBitsPtr; }

  // Frees the bitmap and the device context; all handles and the address become 0, while
  // Width() and Height() keep reporting the last size.
  void ClearUp();

  // A new bitmap of lNewWidth x lNewHeight (height first) holding this picture scaled
  // bilinearly; a plain copy when the size is the same. Empty when the new bitmap cannot be
  // made. Throws gm::Error ("out of range") for a source one pixel wide or high asked for
  // another size, and when this object holds no bitmap.
  std::unique_ptr<cDIBSection> Resample(int32_t lNewHeight, int32_t lNewWidth) const;

 private:
  friend struct cDIBSectionTestAccess;
  void ResampleInto(cDIBSection& target) const;

  HBITMAP mhDib = 0;
  HBITMAP mhOldBitmap = 0;
  HDC mhDC = 0;
  uint8_t* mBitsPtr = nullptr;
  plat::gdi::BITMAPINFOHEADER mInfo;
};

}  // namespace gm
