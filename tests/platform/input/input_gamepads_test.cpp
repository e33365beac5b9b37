// A game controller in the event loop, end to end on SDL's virtual controller: it is picked up
// when plugged in, its keys reach the key query and the key handlers of the window with the
// keyboard, and pulling it out lets them go.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/input/gamepads.h"
#include "platform/input/virtual_pad.h"
#include "platform/services/fakes.h"
#include "platform/services/key_state.h"
#include "platform/services/services.h"

namespace gm::plat {
namespace {

using Keys = std::vector<std::pair<int, bool>>;

class GamepadTest : public ::testing::Test {
 protected:
  GamepadTest() : window("pads", "pads", 64, 48) {
    ResetRecordedKeys();
    window.onKeyDown = [this](int vk, int) { keys.emplace_back(vk, true); };
    window.onKeyUp = [this](int vk, int) { keys.emplace_back(vk, false); };
    window.Show();
  }
  void Process() {
    for (int i = 0; i < 3; ++i) forms::DoEvents();
  }
  ~GamepadTest() override { ResetRecordedKeys(); }
  // The real key-state query (the fakes' scripted keys stand in for it elsewhere).
  bool Down(int vk) { return KeyStateOf(vk) < -1; }

  FakeServices fakes;
  forms::Window window;
  Keys keys;
};

TEST_F(GamepadTest, APadIsPickedUpItsKeysActAndPullingItOutLetsThemGo) {
  VirtualPad pad;
  Process();
  EXPECT_EQ(Gamepads::Instance().Count(), 1);
  EXPECT_TRUE(keys.empty());  // plugging in presses nothing, triggers included

  pad.SetButton(PadButton::DpadLeft, true);
  pad.SetAxis(PadAxis::LeftY, -0.9);
  pad.SetAxis(PadAxis::RightTrigger, 1);
  pad.SetAxis(PadAxis::LeftX, 0.3);  // inside the dead zone
  Process();
  EXPECT_TRUE(Down(vk::Left));
  EXPECT_TRUE(Down(vk::Up));
  EXPECT_TRUE(Down(vk::X));
  EXPECT_FALSE(Down(vk::Right));
  EXPECT_FALSE(Down(vk::Z));
  ASSERT_EQ(keys.size(), 3u);
  keys.clear();

  // The keyboard and the pad together: either holds the key.
  window.InjectKey(vk::Left, true);
  pad.SetButton(PadButton::DpadLeft, false);
  Process();
  EXPECT_TRUE(Down(vk::Left));
  window.InjectKey(vk::Left, false);
  Process();
  EXPECT_FALSE(Down(vk::Left));

  keys.clear();
  pad.Unplug();
  Process();
  EXPECT_EQ(Gamepads::Instance().Count(), 0);
  EXPECT_FALSE(Down(vk::Up));
  EXPECT_FALSE(Down(vk::X));
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (Keys{{vk::Up, false}, {vk::X, false}}));
}

// Start is a key of its own (the menu clicks with it; the game pauses with it in play).
TEST_F(GamepadTest, StartAndAReachTheKeyHandlersAsStartAndSpace) {
  VirtualPad pad;
  Process();
  pad.SetButton(PadButton::Start, true);
  Process();
  pad.SetButton(PadButton::Start, false);
  Process();
  pad.SetButton(PadButton::A, true);
  Process();
  EXPECT_TRUE(Down(vk::Space));
  EXPECT_EQ(keys, (Keys{{vk::PadStart, true}, {vk::PadStart, false}, {vk::Space, true}}));
}

TEST_F(GamepadTest, AButtonHeldWhileThePadIsPluggedInCountsFromThen) {
  {
    VirtualPad first;  // plugged in and out again without a word
    Process();
  }
  VirtualPad pad;
  pad.SetButton(PadButton::RightShoulder, true);
  Process();
  EXPECT_TRUE(Down(vk::PageDown));
  EXPECT_EQ(keys, (Keys{{vk::PageDown, true}}));
}

}  // namespace
}  // namespace gm::plat
