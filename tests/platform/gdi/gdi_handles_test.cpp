// Handle tables of the mini-GDI: creation, selection rules, deletion, refused sizes.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/failpoint.h"
#include "platform/gdi/gdi.h"

namespace gm::plat::gdi {
namespace {

// Sets only the size and leaves every other field at the header's default. The table of refused
// headers below depends on those defaults being accepted, since its rows spoil one thing at a
// time.
BITMAPINFOHEADER Info24(int32_t w, int32_t h) {
  BITMAPINFOHEADER info;
  info.biWidth = w;
  info.biHeight = h;
  return info;
}

TEST(GdiHandles, LifecycleAndSelectionRules) {
  const int baseline = LiveHandleCount();
  const HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0);
  const BITMAPINFOHEADER info = Info24(5, 3);
  void* bits = nullptr;
  const HBITMAP bm = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bm, 0);
  ASSERT_NE(bits, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(bits);
  // Five pixels of 3 bytes make 15, padded to a multiple of four: 16 bytes a row, 48 for the three
  // rows.
  for (int i = 0; i < 16 * 3; ++i) ASSERT_EQ(bytes[i], 0) << i;  // zero-filled, rows of 16
  // The context and the bitmap add one each; the stock bitmap already selected in the context adds
  // nothing.
  EXPECT_EQ(LiveHandleCount(), baseline + 2);

  BITMAP record;
  ASSERT_EQ(GetObjectA(bm, sizeof record, &record), 24);
  EXPECT_EQ(record.bmWidth, 5);
  EXPECT_EQ(record.bmHeight, 3);
  EXPECT_EQ(record.bmWidthBytes, 16);
  EXPECT_EQ(record.bmPlanes, 1);
  EXPECT_EQ(record.bmBitsPixel, 24);
  // A buffer one byte short gets 0, not a partial record, while a null buffer asks for the size
  // needed.
  EXPECT_EQ(GetObjectA(bm, 23, &record), 0);
  EXPECT_EQ(GetObjectA(bm, 0, nullptr), 24);
  EXPECT_EQ(GetObjectA(dc, sizeof record, &record), 0);  // a DC is no bitmap

  // The returned handle must be kept: selecting it again is how the test frees bm from dc.
  const HGDIOBJ stock = SelectObject(dc, bm);
  EXPECT_NE(stock, 0);
  EXPECT_FALSE(DeleteObject(bm));  // selected: still in use
  const HDC other = CreateCompatibleDC(dc);
  ASSERT_NE(other, 0);
  EXPECT_EQ(SelectObject(other, bm), 0);  // one context at a time
  EXPECT_EQ(SelectObject(dc, stock), bm);
  EXPECT_TRUE(DeleteObject(stock));  // stock objects stay
  // The new context hands back the same stock handle that dc did, so the contexts share one stock
  // bitmap, still valid after the DeleteObject above.
  EXPECT_EQ(SelectObject(other, bm), stock);
  EXPECT_TRUE(DeleteDC(other));  // the bitmap survives, no longer selected
  EXPECT_TRUE(DeleteObject(bm));
  EXPECT_FALSE(DeleteObject(bm));
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(LiveHandleCount(), baseline);
}

TEST(GdiHandles, ScreenContextIsBorrowedAndReleased) {
  const int baseline = LiveHandleCount();
  const HWND desktop = GetDesktopWindow();
  ASSERT_NE(desktop, 0);
  const HDC screen = GetDC(desktop);
  ASSERT_NE(screen, 0);
  EXPECT_EQ(GetDC(desktop + 1), 0);  // no other windows here
  const HDC mem = CreateCompatibleDC(screen);
  EXPECT_NE(mem, 0);
  const BITMAPINFOHEADER info = Info24(1, 1);
  void* bits = nullptr;
  // A screen context will do as the reference for a new bitmap, though it refuses to have one
  // selected.
  const HBITMAP bm = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_NE(bm, 0);
  EXPECT_EQ(SelectObject(screen, bm), 0);  // nothing is selected into a screen context
  EXPECT_TRUE(DeleteObject(bm));
  // A context from GetDC goes back through ReleaseDC, which succeeds once; the refused DeleteDC
  // must leave it releasable.
  EXPECT_FALSE(DeleteDC(screen));
  EXPECT_EQ(ReleaseDC(desktop, screen), 1);
  EXPECT_EQ(ReleaseDC(desktop, screen), 0);
  EXPECT_TRUE(DeleteDC(mem));
  EXPECT_EQ(LiveHandleCount(), baseline);
}

TEST(GdiHandles, UnknownHandlesFail) {
  EXPECT_EQ(CreateCompatibleDC(0x7FFFFFF0), 0);
  EXPECT_FALSE(DeleteDC(0));
  EXPECT_FALSE(DeleteObject(0));
  EXPECT_EQ(SelectObject(0, 0), 0);
  uint32_t px = 0;
  // A one-pixel context over px gives each blit below one valid side, so the failure can only come
  // from the other handle.
  const HDC view = CreateDCForPixels({&px, 1, 1, 1});
  EXPECT_FALSE(BitBlt(0, 0, 0, 1, 1, view, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(view, 0, 0, 1, 1, 0x7FFFFFF0, 0, 0, SRCCOPY));
  EXPECT_TRUE(DeleteDC(view));
}

TEST(GdiHandles, RefusedDibSectionsAllocateNothing) {
  const int baseline = LiveHandleCount();
  struct Bad {
    const char* what;
    BITMAPINFOHEADER info;
    uint32_t usage = DIB_RGB_COLORS;
  };
  // Starts from a 4 x 4 header that would be accepted and changes one field, so a refusal points
  // to that field.
  auto with = [](auto change) {
    BITMAPINFOHEADER i = Info24(4, 4);
    change(i);
    return i;
  };
  // The sizes fail in different ways. 70000 x 70000 needs 14.7 billion bytes, which a 32-bit
  // product would wrap; 0x7FFFFFFF squared times 3 is about 1.38e19, past signed 64 bits; 16384 x
  // 16384 fits in 32 bits and is refused for its size alone.
  const Bad cases[] = {
      {"zero width", Info24(0, 4)},
      {"zero height", Info24(4, 0)},
      {"negative width", Info24(-4, 4)},
      {"top-down", Info24(4, -4)},
      {"beyond 32 bits", Info24(70000, 70000)},
      {"beyond 32 bits in 64", Info24(0x7FFFFFFF, 0x7FFFFFFF)},
      {"absurd (768 MiB)", Info24(16384, 16384)},
      {"32 bits per pixel", with([](auto& i) { i.biBitCount = 32; })},
      {"compressed", with([](auto& i) { i.biCompression = 1; })},
      {"two planes", with([](auto& i) { i.biPlanes = 2; })},
      {"short header", with([](auto& i) { i.biSize = 12; })},
      {"palette colours", Info24(4, 4), 1},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts non-null so the check below proves that a refused call clears the pointer; it is
    // never dereferenced.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(0, &c.info, c.usage, &bits, nullptr, 0), 0);
    EXPECT_EQ(bits, nullptr);
  }
  const BITMAPINFOHEADER ok = Info24(4, 4);
  void* bits = nullptr;
  int section = 0;
  // The header is good from here on, so each refusal comes from the section, the null header or
  // the unknown context.
  EXPECT_EQ(CreateDIBSection(0, &ok, DIB_RGB_COLORS, &bits, &section, 0), 0);
  EXPECT_EQ(CreateDIBSection(0, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), 0);
  EXPECT_EQ(CreateDIBSection(0x7FFFFFF0, &ok, DIB_RGB_COLORS, &bits, nullptr, 0), 0);
  uint32_t px = 0;
  // px is a single pixel, so the size has to be refused before the source is read.
  EXPECT_EQ(CreateBitmapFromPixels(70000, 70000, &px), 0);
  EXPECT_EQ(CreateBitmapFromPixels(0, 1, &px), 0);
  EXPECT_EQ(CreateBitmapFromPixels(1, 1, nullptr), 0);
  EXPECT_EQ(CreateDCForPixels({nullptr, 1, 1, 1}), 0);
  EXPECT_EQ(CreateDCForPixels({&px, 2, 1, 1}), 0);  // stride shorter than a row
  EXPECT_EQ(CreateDCForPixels({&px, 0, 1, 1}), 0);
  EXPECT_EQ(LiveHandleCount(), baseline);
}

TEST(GdiHandles, InjectedFailuresReturnZero) {
  const BITMAPINFOHEADER info = Info24(2, 2);
  void* bits = nullptr;
  {
    ScopedFailPoint f("gdi::CreateCompatibleDC");
    EXPECT_EQ(CreateCompatibleDC(0), 0);
  }
  {
    ScopedFailPoint f("gdi::CreateDIBSection");
    EXPECT_EQ(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0), 0);
  }
  const HBITMAP bm = CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_NE(bm, 0);
  {
    // The failed deletion must leave the bitmap alive: once the scope ends the fail point is gone,
    // and the same handle deletes normally.
    ScopedFailPoint f("gdi::DeleteObject");
    EXPECT_FALSE(DeleteObject(bm));
  }
  EXPECT_TRUE(DeleteObject(bm));
}

}  // namespace
}  // namespace gm::plat::gdi
