// The DirectX root object: its tick counter is the services clock, window rectangles are a
// picture box's place on the screen, and the display list starts with the default display.
#include "platform/dx/dx7.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/forms/forms.h"
#include "platform/services/fakes.h"

namespace gm::plat::test {
namespace {

TEST(DirectX7, TicksAreTheServicesClock) {
  FakeServices fakes;
  DirectX7 dx;
  const int32_t t0 = dx.TickCount();
  fakes.clock.Advance(1234);
  EXPECT_EQ(dx.TickCount() - t0, 1234);
  ScopedFailPoint fail("TickCount");
  EXPECT_THROW(dx.TickCount(), Error);
}

TEST(DirectX7, AWindowRectIsThePictureBoxOnTheScreen) {
  forms::Application::Instance().Init();
  forms::Window window("DxTest", "dx test", 200, 150, true);
  forms::PictureBox& whole = window.AddPictureBox("Whole");
  whole.bounds = {0, 0, 200, 150};
  forms::PictureBox& inset = window.AddPictureBox("Inset");
  inset.bounds = {10, 20, 64, 48};
  window.Load();
  DirectX7 dx;
  Rect outer, inner;
  dx.GetWindowRect(whole.hWnd(), outer);
  dx.GetWindowRect(inset.hWnd(), inner);
  EXPECT_EQ(inner.Width(), 64);
  EXPECT_EQ(inner.Height(), 48);
  EXPECT_EQ(inner.left - outer.left, 10);
  EXPECT_EQ(inner.top - outer.top, 20);
  // The offscreen driver draws at the window's own size: client units are pixels.
  int32_t w = 64, h = 48;
  dx.ClientToPixels(inset.hWnd(), w, h);
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
}

TEST(DirectX7, AHandleThatNamesNoWindowIsAnErrorOrLeftAlone) {
  DirectX7 dx;
  Rect r{1, 2, 3, 4};
  try {
    dx.GetWindowRect(987654, r);
    ADD_FAILURE() << "no error for a handle that names no window";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("987654"), std::string::npos) << e.what();
  }
  EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
  int32_t w = 640, h = 480;
  dx.ClientToPixels(987654, w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

TEST(DirectX7, TheFirstDisplayIsTheDefaultOne) {
  DirectX7 dx;
  const auto adapters = dx.GetDDEnum();
  ASSERT_FALSE(adapters.empty());
  EXPECT_EQ(adapters[0].guid, "");
  EXPECT_EQ(adapters[0].description, "Primary Display Driver");
  for (size_t i = 1; i < adapters.size(); ++i) EXPECT_EQ(adapters[i].guid, std::to_string(i));
  ScopedFailPoint fail("GetDDEnum");
  EXPECT_THROW(dx.GetDDEnum(), Error);
}

}  // namespace
}  // namespace gm::plat::test
