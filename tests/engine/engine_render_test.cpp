// One frame after another: nothing before set-up, the overlay event, the copy to the window,
// the frame rate every thirty frames (on the virtual clock), and resizing.
#include <tuple>

#include "engine/BDirectx.h"
#include "engine_test_support.h"

namespace gm::test {
namespace {

void RenderFrames(BDirectx& e, int n) {
  for (int i = 0; i < n; ++i) e.Render();
}

TEST_F(EngineTest, RenderBeforeSetUpDoesNothingAndCountsNothing) {
  BDirectx& e = MakeEngine(true, false);
  RenderFrames(e, 50);
  EXPECT_TRUE(log.events.empty());
  ASSERT_TRUE(e.StartWindowed());
  log.Clear();
  fakes.clock.Advance(1000);
  RenderFrames(e, 29);  // had the 50 counted, a rate would have appeared by now
  EXPECT_EQ(e.FPS(), 0.0f);
  EXPECT_EQ(log.Count("PostRender"), 29);
  e.Render();
  EXPECT_EQ(e.FPS(), 30.0f);  // 30 frames against the first reading, 1000 ms
}

TEST_F(EngineTest, FrameRateChangesEveryThirtiethFrame) {
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  fakes.clock.Advance(1000);
  RenderFrames(e, 30);
  ASSERT_EQ(e.FPS(), 30.0f);
  for (int i = 0; i < 29; ++i) {
    fakes.clock.Advance(20);
    e.Render();
    EXPECT_EQ(e.FPS(), 30.0f);
  }
  fakes.clock.Advance(20);  // 30 frames in 600 ms
  e.Render();
  EXPECT_EQ(e.FPS(), 50.0f);
}

TEST_F(EngineTest, ThirtyFramesWithinOneTickKeepTheRateAndRestartTheCount) {
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  fakes.clock.Advance(500);
  RenderFrames(e, 30);
  ASSERT_EQ(e.FPS(), 60.0f);
  RenderFrames(e, 30);  // no time passed
  EXPECT_EQ(e.FPS(), 60.0f);
  fakes.clock.Advance(250);
  RenderFrames(e, 29);
  EXPECT_EQ(e.FPS(), 60.0f);
  e.Render();  // the count restarted at the zero interval, so this is the 30th
  EXPECT_EQ(e.FPS(), 120.0f);
}

TEST_F(EngineTest, AFrameThatFailsBeforeItsEndIsNotCounted) {
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  fakes.clock.Advance(1000);
  RenderFrames(e, 30);
  ASSERT_EQ(e.FPS(), 30.0f);
  log.Clear();
  {
    plat::ScopedFailPoint fail("Blt");  // after the overlay, before the count
    RenderFrames(e, 10);
  }
  EXPECT_EQ(log.Count("PostRender"), 10);
  EXPECT_TRUE(log.Errors().empty());  // a failing frame is not reported
  fakes.clock.Advance(2000);
  RenderFrames(e, 29);
  EXPECT_EQ(e.FPS(), 30.0f);
  e.Render();
  EXPECT_EQ(e.FPS(), 15.0f);
}

// The colour at client pixel (x, y) of the window, as 0xRRGGBB.
uint32_t WindowPixel(int x, int y) {
  std::vector<uint32_t> px = EngineTest::Win().ReadPixels();
  return px.at(static_cast<size_t>(y) * EngineTest::kWidth + x) & 0xFFFFFF;
}
bool Near(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8) return false;
  return true;
}

TEST_F(EngineTest, TheBackBufferLandsOnThePictureBoxRectangle) {
  Box().bounds = {20, 10, 100, 80};
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  EXPECT_EQ(e.BackBuffer()->GetSurfaceDesc().width, 100);
  e.SceneFrame()->SetSceneBackground(0xFF0000);
  bool overlaid = false;
  log.onPostRender = [&] { overlaid = e.BackBuffer() != nullptr; };
  e.Render();
  EXPECT_TRUE(overlaid);
  EXPECT_TRUE(Near(WindowPixel(70, 50), 0xFF0000)) << std::hex << WindowPixel(70, 50);
  EXPECT_TRUE(Near(WindowPixel(21, 11), 0xFF0000)) << std::hex << WindowPixel(21, 11);
  EXPECT_FALSE(Near(WindowPixel(10, 5), 0xFF0000)) << std::hex << WindowPixel(10, 5);
  EXPECT_FALSE(Near(WindowPixel(130, 100), 0xFF0000)) << std::hex << WindowPixel(130, 100);
  // Moved without a resize: the very next frame lands at the new place.
  Box().bounds = {50, 30, 100, 80};
  e.Render();
  EXPECT_TRUE(Near(WindowPixel(145, 105), 0xFF0000)) << std::hex << WindowPixel(145, 105);
}

TEST_F(EngineTest, ResizeGivesNewObjectsWithEverySavedSetting) {
  for (bool hardware : {true, false}) {
    SCOPED_TRACE(hardware ? "hardware first" : "software only");
    BDirectx& e = MakeEngine(true, hardware);
    ASSERT_TRUE(e.StartWindowed());
    plat::Device& d = *e.Device();
    d.SetDither(1);
    d.SetName("walls");
    d.SetQuality(0x59);
    d.SetRenderMode(3);
    d.SetShades(16);
    d.SetTextureQuality(5);
    plat::Viewport& v = *e.Viewport();
    v.SetBack(3000);
    v.SetField(0.8f);
    v.SetFront(2);
    v.SetName("eye");
    v.SetProjection(1);
    v.SetPlane(-1, 1.5f, -0.5f, 0.75f);
    v.SetUniformScaling(0);
    auto oldDevice = e.Device();
    auto oldViewport = e.Viewport();
    auto oldBack = e.BackBuffer();
    // What the old objects report (the plane and the field describe one frustum).
    auto settings = [](const plat::Device& d, const plat::Viewport& v) {
      float l, r, b, t;
      v.GetPlane(l, r, b, t);
      return std::make_tuple(d.GetDither(), d.GetName(), d.GetQuality(), d.GetRenderMode(),
                             d.GetShades(), d.GetTextureQuality(), v.GetBack(), v.GetField(),
                             v.GetFront(), v.GetName(), v.GetProjection(), l, r, b, t,
                             v.GetUniformScaling());
    };
    auto before = settings(*oldDevice, *oldViewport);
    EXPECT_EQ(std::get<1>(before), "walls");
    EXPECT_EQ(std::get<6>(before), 3000);

    Box().bounds = {0, 0, 100, 80};
    log.Clear();
    e.Resize(1, 1);  // the arguments are not used: the window's rectangle decides
    ASSERT_TRUE(e.Device() && e.Viewport());
    EXPECT_NE(e.Device(), oldDevice);
    EXPECT_NE(e.Viewport(), oldViewport);
    EXPECT_NE(e.BackBuffer(), oldBack);
    EXPECT_EQ(e.BackBuffer()->GetSurfaceDesc().width, 100);
    EXPECT_EQ(e.BackBuffer()->GetSurfaceDesc().height, 80);
    EXPECT_EQ(settings(*e.Device(), *e.Viewport()), before);
    EXPECT_EQ(e.Viewport()->GetCamera(), e.CameraFrame());
    // Software only goes straight to the software device.
    EXPECT_EQ(log.Count("Attemt4: make sure we have com out of fullscreen mode"),
              hardware && plat::IsSoftwareRenderer() ? 2 : 1);
    EXPECT_EQ(e.Direct3DGuid(), hardware && !plat::IsSoftwareRenderer() ? "IID_IDirect3DHALDevice"
                                                                        : "IID_IDirect3DRGBDevice");
    Box().bounds = {0, 0, kWidth, kHeight};
  }
}

TEST_F(EngineTest, ResizeBeforeSetUpChangesNothing) {
  BDirectx& e = MakeEngine(true);
  e.Resize(100, 80);
  EXPECT_TRUE(log.events.empty());
  EXPECT_FALSE(e.DDraw() || e.Device());
}

TEST_F(EngineTest, ResizeThatCannotRebuildLeavesTheEngineReleased) {
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  log.Clear();
  {
    plat::ScopedFailPoint fail("DirectDrawCreate");
    e.Resize(100, 80);
  }
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "Error in creating requested DirectDraw object from ddrawguid"});
  EXPECT_FALSE(e.Device());
  log.Clear();
  e.Render();
  e.Resize(100, 80);  // not initialised any more: nothing
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace gm::test
