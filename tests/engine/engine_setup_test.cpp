// Construction and the windowed set-up: defaults, the scene that outlives every set-up, the
// step texts and events of each failure, and the device identifiers.
#include "engine/BDirectx.h"
#include "engine_test_support.h"
#include "platform/ddraw/ddraw.h"

namespace gm::test {
namespace {

using Steps = std::vector<std::string>;

// Takes the first list by value, so the caller's own list stays as it was and can be joined again,
// as the test without a back buffer does with its step list.
Steps Concat(Steps a, const Steps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Builds the engine directly, because MakeEngine would set the window handle and both switches and
// so hide the defaults.
TEST_F(EngineTest, ConstructionBuildsTheSceneAndNoDisplay) {
  BDirectx fresh(&log);
  EXPECT_FALSE(fresh.UseBackBuffer());
  EXPECT_TRUE(fresh.Use3DHardware());
  EXPECT_FALSE(fresh.IsFullScreen());
  EXPECT_EQ(fresh.FPS(), 0.0f);
  EXPECT_TRUE(log.events.empty());
  // Asserted rather than expected, since the checks below dereference these objects.
  ASSERT_TRUE(fresh.D3DRM() && fresh.SceneFrame() && fresh.CameraFrame() && fresh.DirLightFrame() &&
              fresh.DirLight() && fresh.AmbientLight());
  EXPECT_FALSE(fresh.DDraw() || fresh.Device() || fresh.Viewport() || fresh.BackBuffer());

  EXPECT_EQ(fresh.CameraFrame()->GetParent(), fresh.SceneFrame());
  EXPECT_EQ(fresh.DirLightFrame()->GetParent(), fresh.SceneFrame());
  EXPECT_EQ(fresh.CameraFrame()->GetPosition(nullptr), (Vector{0, 0, -10}));
  EXPECT_EQ(fresh.DirLightFrame()->GetPosition(nullptr), (Vector{5, 5, -5}));
  // The light looks from (5, 5, -5) toward the origin.
  plat::Vec3 dir, up;
  fresh.DirLightFrame()->GetOrientation(fresh.SceneFrame().get(), dir, up);
  // From (5, 5, -5) to the origin is (-5, -5, 5), whose length is sqrt(75) = 8.660, and 5 / 8.660
  // = 0.57735.
  EXPECT_NEAR(dir.x, -0.57735f, 1e-4);
  EXPECT_NEAR(dir.y, -0.57735f, 1e-4);
  EXPECT_NEAR(dir.z, 0.57735f, 1e-4);
  EXPECT_EQ(fresh.DirLight()->GetType(), plat::LightType::Directional);
  EXPECT_EQ(fresh.DirLight()->GetColor(), (plat::ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(fresh.AmbientLight()->GetType(), plat::LightType::Ambient);
  EXPECT_NEAR(fresh.AmbientLight()->GetColor().r, 0.2f, 1e-6);
  // The directional light hangs on its own frame, which gives it its direction; the ambient light
  // needs none and hangs on the scene itself.
  EXPECT_EQ(fresh.DirLightFrame()->Lights().at(0), fresh.DirLight());
  EXPECT_EQ(fresh.SceneFrame()->Lights().at(0), fresh.AmbientLight());
}

TEST_F(EngineTest, SceneFailureAtConstructionRaisesDirecXNotInstalled) {
  for (const char* op : {"Direct3DRMCreate", "CreateFrame", "CreateLightRGB"}) {
    SCOPED_TRACE(op);
    log.Clear();
    // Armed before the constructor runs, because the scene is made there. The guard ends with each
    // pass, so the failures do not add up.
    plat::ScopedFailPoint fail(op);
    BDirectx e(&log);
    EXPECT_EQ(log.events, Steps{"DirecXNotInstalled"});
  }
}

TEST_F(EngineTest, SoftwareSetUpWithBackBufferAnnouncesEveryStep) {
  BDirectx& e = MakeEngine(true);
  ASSERT_TRUE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
  // The whole log is compared, so an extra, missing or reordered event fails too: the six common
  // steps, then these two, and no Error4.
  EXPECT_EQ(log.events,
            Concat(WindowedSteps(), {"Attemt4: " + kBackBufferStep, "Attemt4: " + kDeviceStep}));
  EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");
  EXPECT_EQ(e.DirectDrawGuid(), "");
  ASSERT_TRUE(e.BackBuffer() && e.Device() && e.Viewport() && e.DDraw());
  // System memory for the software device, at the window's size.
  plat::SurfaceDesc d = e.BackBuffer()->GetSurfaceDesc();
  // The expected bits are 0x2000, 0x800 and 0x40. The mask also takes in 0x4000, the video memory
  // bit, which must be clear.
  EXPECT_EQ(d.caps & 0x6840, 0x2840);
  EXPECT_EQ(d.width, kWidth);
  EXPECT_EQ(d.height, kHeight);
  EXPECT_EQ(e.Device()->GetQuality(), 137);
  EXPECT_EQ(e.Viewport()->GetCamera(), e.CameraFrame());
}

TEST_F(EngineTest, StartWindowedTriesHardwareFirstThenSoftware) {
  BDirectx& e = MakeEngine(true);
  ASSERT_TRUE(e.StartWindowed());
  // A refused back buffer is reported twice, once by the device step and once by the set-up around
  // it. The device step is never announced, because the attempt ends before it.
  Steps hardwareFails =
      Concat(WindowedSteps(), {"Attemt4: " + kBackBufferStep, "Error4: Error in " + kBackBufferStep,
                               "Error4: Error in " + kBackBufferStep});
  // The step texts do not name the device, so this list also describes a hardware attempt that
  // succeeds at once.
  Steps software =
      Concat(WindowedSteps(), {"Attemt4: " + kBackBufferStep, "Attemt4: " + kDeviceStep});
  if (plat::IsSoftwareRenderer()) {
    // A video-memory back buffer is refused under a software renderer.
    EXPECT_EQ(log.events, Concat(hardwareFails, software));
    EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");
  } else {
    EXPECT_EQ(log.events, software);
    EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DHALDevice");
  }
  EXPECT_TRUE(e.Device() && e.Viewport() && e.BackBuffer());
}

TEST_F(EngineTest, WithoutBackBufferTheDeviceDrawsIntoTheWindow) {
  BDirectx& e = MakeEngine(false);
  ASSERT_TRUE(e.StartWindowed());
  // One step replaces the back buffer and device steps. Its text differs from kDeviceStep only in
  // the capital C, so the two constants cannot be swapped.
  Steps steps = Concat(WindowedSteps(), {"Attemt4: " + kClipperDeviceStep});
  if (plat::IsSoftwareRenderer()) {
    // The platform offers no hardware device at all under a software renderer.
    Steps hardware = Concat(steps, Steps(2, "Error4: Error in " + kClipperDeviceStep));
    EXPECT_EQ(log.events, Concat(hardware, steps));
    EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");
  } else {
    EXPECT_EQ(log.events, steps);
    EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DHALDevice");
  }
  EXPECT_FALSE(e.BackBuffer());
  // With no back buffer to take a size from, the device must match the window.
  EXPECT_EQ(e.Device()->GetWidth(), kWidth);
  EXPECT_EQ(e.Device()->GetHeight(), kHeight);
}

// Each failing platform operation, and the Error4 texts that a set-up then raises.
struct SetUpFailure {
  const char* operation;
  // Calls let through before the failure. With CreateSurface, 0 fails the screen surface and 1
  // lets that pass and fails the back buffer.
  int afterCalls;
  // Picks the path through the device step: CreateDeviceFromClipper is reached only when this is
  // false.
  bool backBuffer;
  // Texts as Errors() returns them, without the "Error4: " prefix.
  std::vector<std::string> errors;
};

TEST_F(EngineTest, EachSetUpFailureReportsTheStepBegunLast) {
  auto once = [](const std::string& s) { return Steps{"Error in " + s}; };
  auto twice = [](const std::string& s) { return Steps(2, "Error in " + s); };
  // An error names the last announced step, not the operation that failed. GetWindowRect fails
  // inside the device step before that has announced anything, so the clipper text still stands.
  const SetUpFailure cases[] = {
      {"DirectDrawCreate", 0, true, once("creating requested DirectDraw object from ddrawguid")},
      {"SetCooperativeLevel", 0, true, once("Setting The CooperativeLevel")},
      {"CreateSurface", 0, true, once("Creating screen surface from DirectDraw")},
      {"CreateClipper", 0, true, once("setting the clipper")},
      {"SetClipper", 0, true, once("setting the clipper")},
      // Failures inside the device step are reported there and again by the set-up.
      {"GetWindowRect", 0, true, twice("setting the clipper")},
      {"CreateSurface", 1, true, twice(kBackBufferStep)},
      {"CreateDeviceFromSurface", 0, true, twice(kDeviceStep)},
      {"CreateViewport", 0, true, twice(kDeviceStep)},
      {"CreateDeviceFromClipper", 0, false, twice(kClipperDeviceStep)},
      {"CreateViewport", 0, false, twice(kClipperDeviceStep)},
      // The quality is set after the last step began.
      {"SetQuality", 0, true, once(kDeviceStep)},
  };
  for (const SetUpFailure& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " after " + std::to_string(c.afterCalls));
    BDirectx& e = MakeEngine(c.backBuffer);
    log.Clear();
    // Armed after MakeEngine, so afterCalls counts only calls made by the set-up.
    plat::ScopedFailPoint fail(c.operation, c.afterCalls);
    EXPECT_FALSE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
    EXPECT_EQ(log.Errors(), c.errors);
    // Whatever the set-up had already made must be released, however late it failed.
    EXPECT_FALSE(e.DDraw() || e.Device() || e.Viewport() || e.BackBuffer());
    log.Clear();
    // Not even PostRender may be raised without a device.
    e.Render();  // released: nothing happens
    EXPECT_TRUE(log.events.empty());
  }
}

TEST_F(EngineTest, AFailedSetUpLeavesTheEngineReadyForAnother) {
  BDirectx& e = MakeEngine(true);
  {
    // The failure has no limit on its count, so it also stops the software attempt that follows
    // the hardware one. The block disarms it before the second set-up.
    plat::ScopedFailPoint fail("CreateDeviceFromSurface");
    EXPECT_FALSE(e.StartWindowed());
  }
  log.Clear();
  EXPECT_TRUE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(EngineTest, SoftwareOnlyAndEmptyIdentifierUseTheSoftwareDevice) {
  BDirectx& e = MakeEngine(true, false);
  EXPECT_FALSE(e.Use3DHardware());
  // The switch overrides the identifier: hardware is asked for, and Direct3DGuid reports the
  // software device used instead.
  ASSERT_TRUE(e.InitWindowed("", "IID_IDirect3DHALDevice"));
  EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");
  EXPECT_TRUE(log.Errors().empty());  // system memory: no refusal even under llvmpipe
  // Of the two memory bits, system (0x800) must be set and video (0x4000) clear.
  EXPECT_EQ(e.BackBuffer()->GetSurfaceDesc().caps & 0x4800, 0x800);

  // Hardware is allowed again, so the empty identifier alone leads to the software device below.
  e.Use3DHardware(true);
  ASSERT_TRUE(e.InitWindowed("", ""));
  EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");
}

TEST_F(EngineTest, HardwareIdentifierInAnyCaseAsksForVideoMemory) {
  for (const char* guid : {"IID_IDirect3DHALDevice", "iid_idirect3dhaldevice"}) {
    SCOPED_TRACE(guid);
    BDirectx& e = MakeEngine(true);
    bool ok = e.InitWindowed("", guid);
    // Checked before the outcome, because the identifier is kept with its spelling even when the
    // set-up fails.
    EXPECT_EQ(e.Direct3DGuid(), guid);
    if (plat::IsSoftwareRenderer()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(log.Errors(), Steps(2, "Error in " + kBackBufferStep));
    } else {
      ASSERT_TRUE(ok);
      EXPECT_EQ(e.BackBuffer()->GetSurfaceDesc().caps & 0x4800, 0x4000);
    }
  }
}

TEST_F(EngineTest, SceneObjectsSurviveEverySetUp) {
  BDirectx& e = MakeEngine(true);
  auto scene = e.SceneFrame(), camera = e.CameraFrame(), lightFrame = e.DirLightFrame();
  auto light = e.DirLight(), ambient = e.AmbientLight();
  auto rm = e.D3DRM();
  // The results of these set-ups are not checked, since only the scene matters here. The last one
  // must succeed, though, because its viewport is dereferenced at the end.
  e.StartWindowed();
  auto firstDevice = e.Device();
  e.InitWindowed("", "IID_IDirect3DRGBDevice");
  e.Resize(0, 0);
  {
    plat::ScopedFailPoint fail("CreateSurface");
    e.InitWindowed("", "IID_IDirect3DRGBDevice");
  }
  e.StartWindowed();
  // Shows that the display side really was rebuilt; otherwise the unchanged scene objects would
  // prove little.
  EXPECT_NE(e.Device(), firstDevice);
  EXPECT_EQ(e.SceneFrame(), scene);
  EXPECT_EQ(e.CameraFrame(), camera);
  EXPECT_EQ(e.DirLightFrame(), lightFrame);
  EXPECT_EQ(e.DirLight(), light);
  EXPECT_EQ(e.AmbientLight(), ambient);
  EXPECT_EQ(e.D3DRM(), rm);
  // The new viewport must be tied to the old camera, or a camera moved by the game would no longer
  // steer the view.
  EXPECT_EQ(e.Viewport()->GetCamera(), camera);
}

TEST_F(EngineTest, SwitchesTakeEffectAtTheNextSetUp) {
  BDirectx& e = MakeEngine(false);
  ASSERT_TRUE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
  e.UseBackBuffer(true);
  // The switch alone builds nothing; the buffer appears only after the second InitWindowed.
  EXPECT_FALSE(e.BackBuffer());
  ASSERT_TRUE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
  EXPECT_TRUE(e.BackBuffer());
}

TEST_F(EngineTest, WithoutAWindowHandleTheSetUpFailsCleanly) {
  BDirectx& e = MakeEngine(true);
  // Replaces the valid handle that MakeEngine has just set.
  e.hWnd(0);
  EXPECT_FALSE(e.StartWindowed());
  // Only asks for some error, leaving open which step notices the missing window.
  EXPECT_FALSE(log.Errors().empty());
  EXPECT_FALSE(e.Device());
}

TEST_F(EngineTest, WithoutAnEventSinkFailuresAreSilent) {
  // Built by hand, because MakeEngine always passes the log as the sink.
  BDirectx e(nullptr);
  e.hWnd(Hwnd());
  e.UseBackBuffer(true);
  // A late failure, so step announcements and both error reports are passed through with no sink
  // to receive them.
  plat::ScopedFailPoint fail("CreateViewport");
  EXPECT_FALSE(e.StartWindowed());
}

}  // namespace
}  // namespace gm::test
