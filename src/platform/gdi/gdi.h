// A small GDI over memory bitmaps: device contexts, 24-bit DIB sections and block copies, with
// the old calls' names and handle semantics (0 is "none"). Handles are 32-bit ids into a table
// this layer owns. Surfaces register their pixels as device contexts through
// CreateDCForPixels, so that the bitmap class copies onto them with BitBlt.
#pragma once

#include <cstdint>
#include <functional>

namespace gm::plat::gdi {

using HDC = int32_t;
using HBITMAP = int32_t;
using HGDIOBJ = int32_t;
using HWND = int32_t;

inline constexpr uint32_t SRCCOPY = 0xCC0020;
inline constexpr uint32_t DIB_RGB_COLORS = 0;

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 24;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0, biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0, biClrImportant = 0;
};
struct BITMAP {  // the 24-byte record GetObjectA fills
  int32_t bmType = 0, bmWidth = 0, bmHeight = 0, bmWidthBytes = 0;
  uint16_t bmPlanes = 0, bmBitsPixel = 0;
  uint32_t bmBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(sizeof(BITMAP) == 24);

HDC CreateCompatibleDC(HDC dc);  // 0: compatible with the screen
bool DeleteDC(HDC dc);
// A 24-bit bottom-up DIB section with memory this layer owns; *bits receives its first byte.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* info, uint32_t usage, void** bits,
                         void* section, uint32_t offset);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);  // returns the previously selected bitmap
bool DeleteObject(HGDIOBJ obj);
int GetObjectA(HGDIOBJ obj, int size, void* out);  // BITMAP of a bitmap; bytes written
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop);
HWND GetDesktopWindow();
HDC GetDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);

// A bitmap made from a picture (loaded 24-bit), as a handle GetObjectA and SelectObject accept.
HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* argbTopDown);

// A device context over foreign pixels (0xAARRGGBB rows, top row first), e.g. a surface's.
struct PixelView {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;  // stride in pixels
};
HDC CreateDCForPixels(PixelView view);

int LiveHandleCount();  // for leak tests

}  // namespace gm::plat::gdi
