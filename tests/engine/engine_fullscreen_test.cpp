// The exclusive full-screen set-up and the display enumerations.
#include "engine/BDirectx.h"
#include "engine_test_support.h"

namespace gm::test {
namespace {

using Steps = std::vector<std::string>;

// The pieces join into one message that is compared exactly, double space included.
const std::string kFullScreenDeviceStep =
    "Creating the Retained Mode device - try a smaller resolution or try setting  "
    "Use3DHardware=false";

// The list is in the order the set-up must report its steps. Only the surface step depends on
// triple, and the spelling of the prefix has to match the logged text.
Steps FullScreenSteps(bool triple) {
  return {"Attemt4: Creating DirectDraw Object Create for given ddrawguid",
          "Attemt4: Setting CooperativeLevel for fullscreen operation",
          triple ? "Attemt4: Creating filipable surface for fullscreen operation Using "
                   "TripleBuffering"
                 : "Attemt4: Creating filipable surface for fullscreen operation",
          "Attemt4: settingup the clipper",
          "Attemt4: getting the fullscreen backbuffer",
          "Attemt4: getting the fullscreen backbuffer description",
          "Attemt4: " + kFullScreenDeviceStep};
}

TEST_F(EngineTest, FullScreenSetUpFlipsAndIgnoresResize) {
  BDirectx& e = MakeEngine(true);
  bool ok = e.InitFullScreen("", "", 0, 0, 0, false);
  // A machine that cannot enter exclusive mode skips the test instead of failing it.
  if (!ok) GTEST_SKIP() << "no exclusive full screen here: " << testing::PrintToString(log.events);
  EXPECT_EQ(log.events, FullScreenSteps(false));
  EXPECT_TRUE(e.IsFullScreen());
  EXPECT_EQ(e.Direct3DGuid(), "IID_IDirect3DRGBDevice");  // an empty identifier: software
  auto device = e.Device();
  log.Clear();
  e.Resize(100, 80);
  EXPECT_TRUE(log.events.empty());
  // In full screen a resize must neither log a step nor replace the device.
  EXPECT_EQ(e.Device(), device);
  e.Render();
  EXPECT_EQ(log.events, Steps{"PostRender"});
  // Any windowed set-up leaves full screen.
  ASSERT_TRUE(e.InitWindowed("", "IID_IDirect3DRGBDevice"));
  EXPECT_FALSE(e.IsFullScreen());
}

TEST_F(EngineTest, FullScreenFailuresNameTheirStep) {
  // The surface text names triple buffering because the set-up below asks for it. Device and
  // viewport creation belong to one step, so both failures carry the same message.
  const std::pair<const char*, std::string> cases[] = {
      {"DirectDrawCreate", "Creating DirectDraw Object Create for given ddrawguid"},
      {"SetCooperativeLevel", "Setting CooperativeLevel for fullscreen operation"},
      {"CreateSurface",
       "Creating filipable surface for fullscreen operation Using TripleBuffering"},
      {"GetAttachedSurface", "getting the fullscreen backbuffer"},
      {"CreateDeviceFromSurface", kFullScreenDeviceStep},
      {"CreateViewport", kFullScreenDeviceStep},
  };
  for (const auto& [op, step] : cases) {
    SCOPED_TRACE(op);
    BDirectx& e = MakeEngine(true);
    // Armed after the engine is made and released at the end of each round, so a round sees just
    // its own failure.
    plat::ScopedFailPoint fail(op);
    EXPECT_FALSE(e.InitFullScreen("", "IID_IDirect3DRGBDevice", 0, 0, 0, true));
    // Exactly one error is expected: the set-up stops at the first step that fails and reports it
    // once.
    EXPECT_EQ(log.Errors(), Steps{"Error in " + step});
    EXPECT_FALSE(e.IsFullScreen());
    // A failed set-up must not keep the objects it had already created.
    EXPECT_FALSE(e.Device() || e.DDraw());
    // The log is shared by the rounds, and old errors would break the next comparison.
    log.Clear();
  }
}

TEST_F(EngineTest, EnumerationsListDisplaysModesAndDevicesOrNothing) {
  // No set-up call follows, so the lists have to work on an engine without a device.
  BDirectx& e = MakeEngine();
  std::vector<plat::DirectX7::Adapter> cards = e.VideoCards();
  ASSERT_FALSE(cards.empty());
  EXPECT_EQ(cards[0].guid, "");
  EXPECT_EQ(e.Devices(""),
            (std::vector<std::string>{"IID_IDirect3DRGBDevice", "IID_IDirect3DHALDevice"}));
  e.DisplayModes("");  // whatever the display offers; it must not fail loudly
  {
    // The inner block ends this failure before the next one is armed. Devices and modes depend on
    // this call, while the card list depends on GetDDEnum.
    plat::ScopedFailPoint fail("DirectDrawCreate");
    EXPECT_TRUE(e.Devices("").empty());
    EXPECT_TRUE(e.DisplayModes("").empty());
  }
  {
    plat::ScopedFailPoint fail("GetDDEnum");
    EXPECT_TRUE(e.VideoCards().empty());
  }
  // A failed enumeration shows only as an empty list; it logs nothing.
  EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace gm::test
