// Creation, selection and deletion of device contexts and bitmaps.
#include <cstring>
#include <new>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

namespace gm::plat::gdi {

using detail::Bitmap;
using detail::DeviceContext;
using detail::Injected;
using detail::TheTable;

namespace {

// The single window value handed out here; GetDC takes it or 0 and refuses others.
constexpr HWND kDesktopWindow = 0x10010;

// A zero-filled bitmap, or 0 when the size is out of range or memory runs out.
HBITMAP NewBitmap(detail::Table& t, int width, int height) {
  // A nonzero stride vouches for the height too: stride times height then stays within
  // kMaxImageBytes, so the product below cannot overflow.
  const uint32_t stride = detail::CheckedStride24(width, height);
  if (stride == 0) return 0;
  Bitmap bm;
  bm.width = width;
  bm.height = height;
  bm.stride = stride;
  // The pixels are allocated before a handle is drawn, so running out of memory here leaves the
  // table unchanged.
  try {
    bm.bits.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const HBITMAP h = t.NewHandle();
  t.bitmaps.emplace(h, std::move(bm));
  return h;
}

// Callers must hold t.mutex. Contexts and bitmaps draw on one counter, so a handle value names one
// or the other, never both.
HDC NewDC(detail::Table& t, DeviceContext dc) {
  const HDC h = t.NewHandle();
  t.dcs.emplace(h, dc);
  return h;
}

}  // namespace

HDC CreateCompatibleDC(HDC dc) {
  if (Injected("gdi::CreateCompatibleDC")) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (dc != 0 && !t.FindDC(dc)) return 0;
  DeviceContext mem;
  mem.kind = DeviceContext::Kind::Memory;
  // The stock bitmap may sit in many contexts at once, which is why selectedInto is not tracked
  // for it.
  mem.selected = t.stockBitmap;
  return NewDC(t, mem);
}

bool DeleteDC(HDC dc) {
  if (Injected("gdi::DeleteDC")) return false;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  DeviceContext* d = t.FindDC(dc);
  // A borrowed screen context goes back with ReleaseDC, never DeleteDC.
  if (!d || d->kind == DeviceContext::Kind::Screen) return false;
  // The bitmap outlives its context: clearing selectedInto lets DeleteObject remove it or another
  // context select it. A Pixels context has selected == 0, which finds no bitmap.
  if (Bitmap* bm = t.FindBitmap(d->selected); bm && !bm->stock) bm->selectedInto = 0;
  t.dcs.erase(dc);
  return true;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFOHEADER* info, uint32_t usage, void** bits,
                         void* section, uint32_t offset) {
  // Cleared ahead of the first early return, so a caller that passed bits sees null after any
  // failure.
  if (bits) *bits = nullptr;
  if (Injected("gdi::CreateDIBSection")) return 0;
  if (!info || !bits || section || offset != 0 || usage != DIB_RGB_COLORS) return 0;
  if (info->biSize < sizeof(BITMAPINFOHEADER) || info->biPlanes != 1 || info->biBitCount != 24 ||
      info->biCompression != 0) {
    return 0;
  }
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  if (dc != 0 && !t.FindDC(dc)) return 0;
  // A negative biHeight, the top-down form, is refused by the size check and ends as 0.
  const HBITMAP h = NewBitmap(t, info->biWidth, info->biHeight);
  // The address holds until DeleteObject erases the entry: map elements stay put when the table
  // grows, and the pixel buffer is not resized.
  if (h != 0) *bits = t.FindBitmap(h)->bits.data();
  return h;
}

// Returns the bitmap that was selected before. Selecting that one back releases obj, which
// DeleteObject refuses while a context holds it.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
  if (Injected("gdi::SelectObject")) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  DeviceContext* d = t.FindDC(dc);
  Bitmap* bm = t.FindBitmap(obj);
  if (!d || !bm || d->kind != DeviceContext::Kind::Memory) return 0;
  // A bitmap is drawn on through one memory context at a time.
  if (!bm->stock && bm->selectedInto != 0 && bm->selectedInto != dc) return 0;
  const HBITMAP previous = d->selected;
  // The old bitmap is released before the new one is claimed. When obj is already selected here,
  // both are the same entry, and the reverse order would leave it marked free while still in use.
  if (Bitmap* old = t.FindBitmap(previous); old && !old->stock) old->selectedInto = 0;
  if (!bm->stock) bm->selectedInto = dc;
  d->selected = obj;
  return previous;
}

// Only bitmaps are looked up, so a device context's handle gives false.
bool DeleteObject(HGDIOBJ obj) {
  if (Injected("gdi::DeleteObject")) return false;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  Bitmap* bm = t.FindBitmap(obj);
  if (!bm) return false;
  if (bm->stock) return true;               // stock objects are never deleted
  if (bm->selectedInto != 0) return false;  // still in use by a context
  t.bitmaps.erase(obj);
  return true;
}

int GetObjectA(HGDIOBJ obj, int size, void* out) {
  if (Injected("gdi::GetObjectA")) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  const Bitmap* bm = t.FindBitmap(obj);
  if (!bm) return 0;
  // With a null out the call is a size query, and size is ignored.
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP record;
  record.bmType = 0;
  record.bmWidth = bm->width;
  record.bmHeight = bm->height;
  record.bmWidthBytes = static_cast<int32_t>(bm->stride);
  record.bmPlanes = 1;
  record.bmBitsPixel = bm->stock ? 1 : 24;
  record.bmBits = 0;  // a 64-bit address does not fit the old 32-bit field
  std::memcpy(out, &record, sizeof record);
  return sizeof(BITMAP);
}

HWND GetDesktopWindow() {
  return Injected("gdi::GetDesktopWindow") ? 0 : kDesktopWindow;
}

// Each call adds a new context that stays in the table until ReleaseDC. Its kind makes
// SelectObject refuse it.
HDC GetDC(HWND wnd) {
  if (Injected("gdi::GetDC")) return 0;
  if (wnd != 0 && wnd != kDesktopWindow) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  DeviceContext screen;
  screen.kind = DeviceContext::Kind::Screen;
  return NewDC(t, screen);
}

// The window is ignored; the context's kind decides. Memory and Pixels contexts return 0 and stay
// alive, since they end through DeleteDC.
int ReleaseDC(HWND, HDC dc) {
  if (Injected("gdi::ReleaseDC")) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  const DeviceContext* d = t.FindDC(dc);
  if (!d || d->kind != DeviceContext::Kind::Screen) return 0;
  t.dcs.erase(dc);
  return 1;
}

HBITMAP CreateBitmapFromPixels(int width, int height, const uint32_t* argbTopDown) {
  if (Injected("gdi::CreateBitmapFromPixels")) return 0;
  if (!argbTopDown) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  const HBITMAP h = NewBitmap(t, width, height);
  if (h == 0) return 0;
  Bitmap& bm = *t.FindBitmap(h);
  for (int y = 0; y < height; ++y) {
    const uint32_t* src = argbTopDown + static_cast<size_t>(y) * width;
    // Flips the picture, as bitmap rows are stored bottom-up: with height 3, source row 0 lands in
    // row 2 and source row 2 in row 0.
    uint8_t* row = bm.bits.data() + static_cast<size_t>(height - 1 - y) * bm.stride;
    for (int x = 0; x < width; ++x) {
      // Stores blue, green, red and drops alpha: 0xFF112233 becomes the bytes 33 22 11. Padding at
      // the row's end keeps its zeros.
      row[3 * x + 0] = static_cast<uint8_t>(src[x]);
      row[3 * x + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(src[x] >> 16);
    }
  }
  return h;
}

HDC CreateDCForPixels(PixelView view) {
  if (Injected("gdi::CreateDCForPixels")) return 0;
  // A stride below the width would make neighbouring rows overlap.
  if (!view.pixels || view.width <= 0 || view.height <= 0 || view.stride < view.width) return 0;
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  DeviceContext dc;
  dc.kind = DeviceContext::Kind::Pixels;
  dc.view = view;
  return NewDC(t, dc);
}

int LiveHandleCount() {
  auto& t = TheTable();
  std::lock_guard lock(t.mutex);
  // Contexts not yet released or deleted count too. A fresh table gives 0 + 1 - 1 = 0.
  return static_cast<int>(t.dcs.size() + t.bitmaps.size()) - 1;  // the stock bitmap stays
}

}  // namespace gm::plat::gdi
