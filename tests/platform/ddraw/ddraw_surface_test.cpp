// Display surfaces: video memory only on hardware, stretched copies onto the window, a back
// buffer drawn in the window, surface descriptions, failure injection and bad requests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/gdi/gdi.h"
#include "support/render_fixture.h"

namespace gm::plat::test {
namespace {

TEST(DdrawSurface, VideoMemoryFailsUnderASoftwareRendererSystemMemoryWorks) {
  Display d(32, 32);
  SurfaceDesc video{7, dd::CAPS_OFFSCREENPLAIN | dd::CAPS_3DDEVICE | dd::CAPS_VIDEOMEMORY, 32, 32,
                    0};
  SurfaceDesc system{7, dd::CAPS_OFFSCREENPLAIN | dd::CAPS_3DDEVICE | dd::CAPS_SYSTEMMEMORY, 32, 32,
                     0};
  if (!IsSoftwareRenderer()) GTEST_SKIP() << "hardware renderer: video memory is available";
  EXPECT_THROW(d.dd->CreateSurface(video), Error);
  SurfaceDesc plainVideo{7, dd::CAPS_OFFSCREENPLAIN | dd::CAPS_VIDEOMEMORY, 32, 32, 0};
  EXPECT_THROW(d.dd->CreateSurface(plainVideo), Error);
  SurfacePtr s = d.dd->CreateSurface(system);
  EXPECT_EQ(s->GetSurfaceDesc().width, 32);
  EXPECT_THROW(d.d3drm->CreateDeviceFromSurface("IID_IDirect3DHALDevice", d.dd, s, 0), Error);
  EXPECT_NO_THROW(d.d3drm->CreateDeviceFromSurface("IID_IDirect3DRGBDevice", d.dd, s, 0));
}

TEST(DdrawSurface, BackBufferIsStretchedToAWindowOfAnotherSize) {
  Display d(128, 96, 64, 64);
  d.scene->SetSceneBackground(0x0000FF);
  // Red over the lower left quarter of the view.
  d.AddFrameWith(d.Square(-100, 0, 10, 1, 0, 0));
  auto bb = d.Frame();
  EXPECT_TRUE(Near(d.At(bb, 5, 60), 0xFF0000));
  EXPECT_TRUE(Near(d.At(bb, 40, 60), 0x0000FF));
  d.Present();
  auto px = d.primary->ReadPixels();
  ASSERT_EQ(px.size(), 128u * 96u);
  EXPECT_TRUE(Near(px[80 * 128 + 10], 0xFF0000));
  EXPECT_TRUE(Near(px[80 * 128 + 60], 0xFF0000));  // 60 > 32: stretched, not copied 1:1
  EXPECT_TRUE(Near(px[80 * 128 + 70], 0x0000FF));
  EXPECT_TRUE(Near(px[40 * 128 + 10], 0x0000FF));   // 40 < 48: the upper half is stretched too
  EXPECT_TRUE(Near(px[95 * 128 + 127], 0x0000FF));  // the bottom right corner is covered
}

// A back buffer of the window's size is drawn straight into the window, the overlay after the
// scene; the present shows both. Once its picture is read back it draws off-screen again.
TEST(DdrawSurface, AWindowSizedBackBufferIsDrawnInTheWindowUntilItIsReadBack) {
  Display d(64, 48);
  d.scene->SetSceneBackground(0x0000FF);
  d.AddFrameWith(d.Square(-100, 0, 10, 1, 0, 0));  // red over the lower left quarter
  auto drawFrame = [&] {
    d.viewport->Clear(rm::CLEAR_TARGET | rm::CLEAR_ZBUFFER);
    d.viewport->Render(d.scene);
    d.device->Update();
    d.back->SetForeColor(0xFFFF00);
    d.back->DrawText(40, 2, "OK", false);
  };
  auto yellowIn = [](const std::vector<uint32_t>& px) {
    return std::count_if(px.begin(), px.end(), [](uint32_t p) { return Near(p, 0xFFFF00, 40); });
  };
  drawFrame();
  auto window = d.window->ReadPixels();  // before the present: the window's buffer has it all
  EXPECT_TRUE(Near(window[40 * 64 + 5], 0xFF0000));
  EXPECT_TRUE(Near(window[10 * 64 + 5], 0x0000FF));
  EXPECT_GT(yellowIn(window), 5);
  d.Present();
  auto shown = d.primary->ReadPixels();
  EXPECT_TRUE(Near(shown[40 * 64 + 5], 0xFF0000));
  EXPECT_GT(yellowIn(shown), 5);

  // After that read-back: off-screen, the window keeps the old picture until the present.
  d.scene->SetSceneBackground(0x00FF00);
  drawFrame();
  EXPECT_TRUE(Near(d.window->ReadPixels()[10 * 64 + 5], 0x0000FF));
  d.Present();
  EXPECT_TRUE(Near(d.primary->ReadPixels()[10 * 64 + 5], 0x00FF00));
  auto back = d.back->ReadPixels();
  EXPECT_TRUE(Near(back[10 * 64 + 5], 0x00FF00));
  EXPECT_TRUE(Near(back[40 * 64 + 5], 0xFF0000));
  EXPECT_GT(yellowIn(back), 5);
}

// The player's desktop full screen belongs to the window: a display object's normal level (every
// windowed set-up, so every resize of the game) leaves it on, and the exclusive mode gives the
// window back as it found it. The normal level once switched the window straight back.
TEST(DdrawSurface, TheNormalLevelLeavesTheWindowsFullScreenAsTheWindowChoseIt) {
  Display d(64, 48);
  SDL_Window* native = d.window->NativeWindow();
  auto desktopFullScreen = [native] {
    return (SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
  };
  d.window->SetFullScreen(true);
  ASSERT_TRUE(desktopFullScreen());
  for (int pass = 0; pass < 2; ++pass) {
    DirectDrawPtr next = DirectDrawCreate("");
    next->SetCooperativeLevel(d.hwnd, dd::SCL_NORMAL);
    EXPECT_TRUE(desktopFullScreen()) << "a windowed set-up on a full-screen window";
    next->RestoreDisplayMode();
    next->SetCooperativeLevel(0, dd::SCL_NORMAL);
    EXPECT_TRUE(desktopFullScreen()) << "leaving a windowed set-up";
  }
  d.window->SetFullScreen(false);
  ASSERT_FALSE(desktopFullScreen());
  DirectDrawPtr exclusive = DirectDrawCreate("");
  exclusive->SetCooperativeLevel(d.hwnd, dd::SCL_FULLSCREEN | dd::SCL_EXCLUSIVE);
  EXPECT_TRUE(desktopFullScreen()) << "the exclusive mode covers the display";
  exclusive->SetCooperativeLevel(0, dd::SCL_NORMAL);
  EXPECT_FALSE(desktopFullScreen()) << "and gives back the window it found";
}

TEST(DdrawSurface, DescriptionsAndBadRequests) {
  Display d(40, 30);
  EXPECT_EQ(d.back->GetSurfaceDesc().width, 40);
  EXPECT_EQ(d.back->GetSurfaceDesc().height, 30);
  EXPECT_EQ(d.primary->GetSurfaceDesc().width, 40);
  EXPECT_FALSE(d.back->IsLost());
  EXPECT_NO_THROW(d.back->Restore());
  EXPECT_THROW(d.dd->CreateSurface({7, dd::CAPS_OFFSCREENPLAIN, 0, 10, 0}), Error);
  EXPECT_THROW(d.dd->CreateSurface({7, dd::CAPS_OFFSCREENPLAIN, 100000, 10, 0}), Error);
  EXPECT_THROW(d.primary->Blt(Rect{}, d.back, Rect{0, 0, 41, 30}, 0), Error);
  EXPECT_THROW(d.primary->Flip(nullptr, dd::FLIP_WAIT), Error);  // no chain when windowed
  EXPECT_THROW(d.dd->CreateSurfaceFromFile("/nonexistent/none.bmp", {7, 0x840, 8, 8, 0}), Error);
  {
    ScopedFailPoint fail("Blt");
    EXPECT_THROW(d.primary->Blt(Rect{}, d.back, Rect{}, 0), Error);
  }
  {
    ScopedFailPoint fail("CreateSurface");
    EXPECT_THROW(d.dd->CreateSurface({7, 0x2840, 8, 8, 0}), Error);
  }
  DirectDrawPtr unbound = DirectDrawCreate("");
  EXPECT_THROW(unbound->CreateSurface({dd::SD_CAPS, dd::CAPS_PRIMARYSURFACE, 0, 0, 0}), Error);
  EXPECT_THROW(DirectDrawCreate("99"), Error);
}

TEST(DdrawSurface, FlippingChainPresentsItsBackBuffer) {
  Display d(48, 32);
  SurfaceDesc chain{dd::SD_CAPS | dd::SD_BACKBUFFERCOUNT,
                    dd::CAPS_PRIMARYSURFACE | dd::CAPS_FLIP | dd::CAPS_COMPLEX | dd::CAPS_3DDEVICE,
                    0, 0, 2};
  SurfacePtr front = d.dd->CreateSurface(chain);
  SurfacePtr bb = front->GetAttachedSurface(dd::CAPS_BACKBUFFER);
  EXPECT_EQ(bb->GetSurfaceDesc().width, 48);
  DevicePtr dev = d.d3drm->CreateDeviceFromSurface("", d.dd, bb, 0);
  ViewportPtr vp = d.d3drm->CreateViewport(dev, d.camera, 0, 0, 48, 32);
  d.scene->SetSceneBackground(0x00FF00);
  vp->Clear(rm::CLEAR_TARGET | rm::CLEAR_ZBUFFER);
  vp->Render(d.scene);
  front->Flip(nullptr, dd::FLIP_WAIT);
  auto px = front->ReadPixels();
  EXPECT_TRUE(Near(px[16 * 48 + 24], 0x00FF00));
  EXPECT_THROW(d.dd->CreateSurface({0x21, chain.caps, 0, 0, 3}), Error);
}

}  // namespace
}  // namespace gm::plat::test

namespace gm::plat::test {
namespace {

// The bitmap class copies onto surfaces through a device context over their pixels.
TEST(DdrawSurface, BlockCopiesThroughADeviceContextLandOnTheSurface) {
  Display d(16, 16);
  const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  gdi::HBITMAP bmp = gdi::CreateBitmapFromPixels(2, 2, pixels);
  gdi::HDC src = gdi::CreateCompatibleDC(0);
  gdi::HGDIOBJ old = gdi::SelectObject(src, bmp);
  for (int32_t caps : {dd::CAPS_OFFSCREENPLAIN | dd::CAPS_SYSTEMMEMORY,
                       dd::CAPS_OFFSCREENPLAIN | dd::CAPS_3DDEVICE | dd::CAPS_SYSTEMMEMORY}) {
    SurfacePtr s = d.dd->CreateSurface({7, caps, 8, 8, 0});
    HDC dc = s->GetDC();
    ASSERT_NE(dc, 0);
    EXPECT_THROW(s->GetDC(), Error);  // one context at a time
    EXPECT_TRUE(gdi::BitBlt(dc, 3, 4, 2, 2, src, 0, 0, gdi::SRCCOPY));
    s->ReleaseDC(dc);
    auto px = s->ReadPixels();
    EXPECT_TRUE(Near(px[4 * 8 + 3], 0xFF0000)) << caps;
    EXPECT_TRUE(Near(px[4 * 8 + 4], 0x00FF00)) << caps;
    EXPECT_TRUE(Near(px[5 * 8 + 3], 0x0000FF)) << caps;
    EXPECT_TRUE(Near(px[5 * 8 + 4], 0xFFFFFF)) << caps;
    EXPECT_THROW(s->ReleaseDC(dc), Error);
  }
  gdi::SelectObject(src, old);
  gdi::DeleteDC(src);
  gdi::DeleteObject(bmp);
}

}  // namespace
}  // namespace gm::plat::test
