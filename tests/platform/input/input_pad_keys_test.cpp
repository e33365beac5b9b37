// What a pad holds, read as keys: the table, the threshold with its hysteresis, and several
// inputs and pads holding one key.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/input/pad_keys.h"
#include "platform/services/services.h"

namespace gm::plat {
namespace {

using Changes = std::vector<std::pair<int, bool>>;

// Changes records the transitions in the order they were reported, while keys holds the state that
// results, so a test can check both. The tests that walk a table reuse one PadKeys for all rows,
// so each row has to release what it pressed.
class PadKeysTest : public ::testing::Test {
 protected:
  PadKeyChange Record() {
    return [this](int vk, bool down) { changes.emplace_back(vk, down); };
  }
  PadKeys keys;
  Changes changes;
};

TEST_F(PadKeysTest, EachButtonIsItsKeyOrNothing) {
  const std::pair<PadButton, int> table[] = {
      {PadButton::DpadLeft, vk::Left},
      {PadButton::DpadRight, vk::Right},
      {PadButton::DpadUp, vk::Up},
      {PadButton::DpadDown, vk::Down},
      {PadButton::LeftShoulder, vk::PageUp},
      {PadButton::RightShoulder, vk::PageDown},
      {PadButton::A, vk::Space},
      {PadButton::Start, vk::PadStart},  // the menu's click, the pause in play
      {PadButton::Back, vk::Escape},
      {PadButton::B, vk::PadB},  // the menu's Back
      {PadButton::X, 0},
      {PadButton::Y, 0},
      {PadButton::Guide, 0},
      {PadButton::LeftStick, 0},
  };
  for (const auto& [button, key] : table) {
    // Each row ends with a release, which is recorded too; without this the next row would see it
    // ahead of its own press.
    changes.clear();
    keys.SetButton(1, button, true, Record());
    const Changes expected = key ? Changes{{key, true}} : Changes{};
    EXPECT_EQ(changes, expected) << static_cast<int>(button);
    // For rows without a key this asks for key 0, which must not count as held even while the
    // button is down.
    EXPECT_EQ(keys.Holds(key), key != 0);
    keys.SetButton(1, button, false, Record());
    EXPECT_FALSE(keys.Holds(key));
  }
}

TEST_F(PadKeysTest, EachAxisHalfIsItsKeyFromHalfItsTravel) {
  struct Case {
    PadAxis axis;
    int value;
    int key;  // 0: no key
  };
  // A press starts at 16384 in either direction, half of 32768: -16384 gives Left and -16383 gives
  // nothing.
  const Case table[] = {
      {PadAxis::LeftX, -32768, vk::Left},
      {PadAxis::LeftX, 32767, vk::Right},
      {PadAxis::LeftY, -32768, vk::Up},
      {PadAxis::LeftY, 32767, vk::Down},
      {PadAxis::LeftX, -16384, vk::Left},
      {PadAxis::LeftX, -16383, 0},
      {PadAxis::LeftY, 16383, 0},
      {PadAxis::LeftTrigger, 16384, vk::Z},
      {PadAxis::RightTrigger, 32767, vk::X},
      {PadAxis::RightTrigger, 16000, 0},
      {PadAxis::RightX, 32767, 0},
      {PadAxis::RightY, -32768, 0},
  };
  for (const Case& c : table) {
    changes.clear();
    keys.SetAxis(7, c.axis, c.value, Record());
    const Changes expected = c.key ? Changes{{c.key, true}} : Changes{};
    EXPECT_EQ(changes, expected) << static_cast<int>(c.axis) << " at " << c.value;
    // Back to rest before the next row, since a held axis has a lower threshold: with Left still
    // down from -16384, the row at -16383 would go on holding it.
    keys.SetAxis(7, c.axis, 0, Record());
    EXPECT_FALSE(keys.Holds(c.key));
  }
}

TEST_F(PadKeysTest, AHeldStickLetsGoOnlyBelowAThirdAndAFlickAcrossSwapsTheKeys) {
  // 20000 is past half, so Right goes down. A third of the travel is about 10922, so 11000 keeps
  // it and 10000 drops it; 12000 lies between the two thresholds and leaves a released key up.
  keys.SetAxis(1, PadAxis::LeftX, 20000, Record());
  keys.SetAxis(1, PadAxis::LeftX, 11000, Record());  // above a third: still held
  EXPECT_TRUE(keys.Holds(vk::Right));
  keys.SetAxis(1, PadAxis::LeftX, 10000, Record());
  EXPECT_FALSE(keys.Holds(vk::Right));
  keys.SetAxis(1, PadAxis::LeftX, 12000, Record());  // not pressed again under half
  EXPECT_FALSE(keys.Holds(vk::Right));
  changes.clear();
  keys.SetAxis(1, PadAxis::LeftX, 32767, Record());
  keys.SetAxis(1, PadAxis::LeftX, -32768, Record());
  // The old key goes up before the opposite one goes down, so a handler is not told of Left while
  // Right is still down.
  EXPECT_EQ(changes, (Changes{{vk::Right, true}, {vk::Right, false}, {vk::Left, true}}));
}

TEST_F(PadKeysTest, AKeyStaysDownWhileAnyInputOfAnyPadHoldsIt) {
  keys.SetButton(1, PadButton::DpadLeft, true, Record());
  keys.SetAxis(1, PadAxis::LeftX, -32768, Record());
  keys.SetButton(2, PadButton::DpadLeft, true, Record());
  keys.SetButton(2, PadButton::Start, true, Record());
  keys.SetButton(1, PadButton::Start, true, Record());
  // Five presses give two changes: only the first holder of a key reports it down.
  EXPECT_EQ(changes, (Changes{{vk::Left, true}, {vk::PadStart, true}}));
  changes.clear();
  keys.SetButton(1, PadButton::DpadLeft, false, Record());
  // Left has three holders here. Were this second release counted, the stick's return to centre
  // would be the third and would lift the key although pad 2 still holds it.
  keys.SetButton(1, PadButton::DpadLeft, false, Record());  // a repeated release changes nothing
  keys.SetAxis(1, PadAxis::LeftX, 0, Record());
  EXPECT_TRUE(keys.Holds(vk::Left));  // pad 2's d-pad
  EXPECT_TRUE(changes.empty());
  // Pad 2 goes away: Left goes up, Start stays held by pad 1's.
  keys.Forget(2, Record());
  EXPECT_EQ(changes, (Changes{{vk::Left, false}}));
  EXPECT_TRUE(keys.Holds(vk::PadStart));
  keys.Forget(1, Record());
  EXPECT_FALSE(keys.Holds(vk::PadStart));
  EXPECT_FALSE(keys.Holds(0));
  // A code that no input maps to simply reads as not held.
  EXPECT_FALSE(keys.Holds(300));
}

// The lookup is case-sensitive, and buttons and axes have separate names: an axis name finds no
// button and a button name no axis.
TEST(PadNames, AreSdlMappingNames) {
  EXPECT_EQ(PadButtonNamed("dpleft"), PadButton::DpadLeft);
  EXPECT_EQ(PadButtonNamed("rightshoulder"), PadButton::RightShoulder);
  EXPECT_EQ(PadButtonNamed("start"), PadButton::Start);
  EXPECT_FALSE(PadButtonNamed("Start"));
  EXPECT_FALSE(PadButtonNamed("leftx"));
  EXPECT_EQ(PadAxisNamed("lefttrigger"), PadAxis::LeftTrigger);
  EXPECT_EQ(PadAxisNamed("lefty"), PadAxis::LeftY);
  EXPECT_FALSE(PadAxisNamed("a"));
}

}  // namespace
}  // namespace gm::plat
