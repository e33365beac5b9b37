// A small GDI over memory bitmaps: device contexts, 24-bit DIB sections and block copies, with
// the old calls' names and handle semantics (0 is "none"). Handles are 32-bit ids into a table
// this layer owns. Surfaces register their pixels as device contexts through
// CreateDCForPixels, so that the bitmap class copies onto them with BitBlt.
//
// Failures are reported the old way, by a 0 or false result, never by an exception. Every GDI
// call runs the fail point "gdi::" + its name first (CheckFailPoint("gdi::BitBlt")...), so that
// arming a surface's "GetDC" does not also fail the GDI call of that name; an injected failure
// gives that same 0 or false result. Bitmaps larger than 256 MiB, or whose byte count overflows
// 32 bits, are refused before anything is allocated. The table is guarded by a mutex.
#pragma once

#include <cstdint>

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

// A memory device context (dc 0: compatible with the screen) holding a stock 0 x 0 bitmap, which
// SelectObject hands back when the first bitmap goes in. 0 for an unknown dc.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory or pixel-view context; its bitmap survives, no longer selected. False for a
// screen context (those go back with ReleaseDC) or an unknown handle.
bool DeleteDC(HDC dc);
// A zero-filled 24-bit bottom-up DIB section with memory this layer owns; *bits receives its
// first byte (nullptr on failure). Only 24-bit BI_RGB, positive width and height, DIB_RGB_COLORS,
// no section and offset 0 are accepted; anything else gives 0.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* info, uint32_t usage, void** bits,
                         void* section, uint32_t offset);
// Selects a bitmap into a memory context and returns the previously selected one; 0 (and no
// change) when dc is no memory context, obj no bitmap, or obj is selected into another context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// Frees a bitmap. False while it is selected into a context; stock bitmaps stay (true).
bool DeleteObject(HGDIOBJ obj);
// Fills the 24-byte BITMAP of a bitmap (bmBits is 0) and returns 24; with out null returns the
// size needed; 0 for a handle that is no bitmap or a buffer smaller than 24 bytes.
int GetObjectA(HGDIOBJ obj, int size, void* out);
// SRCCOPY of the w x h block at (sx, sy) of src to (x, y) of dest, both in top-down coordinates,
// clipped to both contexts' bounds; overlapping copies within one bitmap work. Pixels landing on
// a pixel view get alpha 0xFF. False (target unchanged) for an unknown handle, another raster
// operation, or a negative size; a block that misses either side copies nothing and is true.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, uint32_t rop);
HWND GetDesktopWindow();
// A screen context (wnd 0 or the desktop window) without pixels of its own: a reference for
// CreateCompatibleDC. Give it back with ReleaseDC (1 when released, 0 otherwise).
HDC GetDC(HWND wnd);
int ReleaseDC(HWND wnd, HDC dc);

// A bitmap made from a picture (loaded 24-bit; alpha dropped), as a handle GetObjectA and
// SelectObject accept. argbTopDown holds width * height pixels. 0 when the size is refused.
HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* argbTopDown);

// A device context over foreign pixels (0xAARRGGBB rows, top row first), e.g. a surface's. The
// pixels must outlive the context; delete it with DeleteDC. 0 for a null or inconsistent view.
struct PixelView {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0, stride = 0;  // stride in pixels
};
HDC CreateDCForPixels(PixelView view);

int LiveHandleCount();  // device contexts and bitmaps alive, stock objects aside (leak tests)

}  // namespace gm::plat::gdi
