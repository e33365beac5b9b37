// The binding table: each key does one action, the player's latest choice wins, and key names
// are SDL's both ways except where SDL's would not read back as the same key.
#include "game/key_bindings.h"

#include <gtest/gtest.h>

#include "platform/services/keymap.h"
#include "platform/services/services.h"

namespace gm {
namespace {

namespace vk = plat::vk;

TEST(KeyBindings, TheDefaultsAreTheKeysTheGameAlwaysRead) {
  const KeyBindings keys;
  const std::pair<int, Action> table[] = {
      {vk::Left, Action::TurnLeft}, {vk::Right, Action::TurnRight}, {vk::Up, Action::Forward},
      {vk::Down, Action::Back},     {vk::PageUp, Action::LookDown}, {vk::PageDown, Action::LookUp},
      {vk::Z, Action::EyeUp},       {vk::X, Action::EyeDown},       {vk::Q, Action::GhostForward},
      {vk::W, Action::GhostBack},   {vk::A, Action::GhostTurnLeft}, {vk::S, Action::GhostTurnRight},
      {vk::Space, Action::Restart}, {vk::Escape, Action::Quit},     {vk::F11, Action::FullScreen},
      {vk::P, Action::Pause},       {vk::M, Action::Mute},
  };
  for (const auto& [key, action] : table) {
    SCOPED_TRACE(InfoOf(action).name);
    EXPECT_EQ(keys.ActionOf(key), action);
    EXPECT_EQ(keys.KeysOf(action), (ActionKeys{key, 0}));
    EXPECT_EQ(ActionNamed(InfoOf(action).name), action);
  }
  EXPECT_EQ(keys.ActionOf('D'), std::nullopt);
  EXPECT_EQ(ActionNamed("teleport"), std::nullopt);
}

TEST(KeyBindings, BindingAKeyTakesItFromTheActionThatHadIt) {
  KeyBindings keys;
  keys.Bind(Action::Forward, {vk::Up, vk::W});
  EXPECT_EQ(keys.ActionOf(vk::W), Action::Forward);
  EXPECT_EQ(keys.KeysOf(Action::GhostBack), (ActionKeys{0, 0}));
  keys.Bind(Action::Pause, {vk::W, vk::W});  // the same key twice is one key
  EXPECT_EQ(keys.KeysOf(Action::Pause), (ActionKeys{vk::W, 0}));
  EXPECT_EQ(keys.KeysOf(Action::Forward), (ActionKeys{vk::Up, 0}));  // packed to the front
  keys.Bind(Action::Pause, {0, vk::P});
  EXPECT_EQ(keys.KeysOf(Action::Pause), (ActionKeys{vk::P, 0}));
  EXPECT_EQ(keys.ActionOf(vk::W), std::nullopt);
}

TEST(KeyBindings, NamesAreSdlsBothWays) {
  struct Case {
    std::string text;
    ActionKeys keys;
    const char* written;  // nullptr: refused
  };
  const Case cases[] = {
      {"Up, W", {vk::Up, vk::W}, "Up, W"},
      {" up,w ", {vk::Up, vk::W}, "Up, W"},
      {"Left Shift", {160, 0}, "Left Shift"},
      {"Escape", {vk::Escape, 0}, "Escape"},
      {"Keypad 8", {104, 0}, "Keypad 8"},
      {"", {0, 0}, ""},
      {"W, W", {vk::W, 0}, "W"},
      {"comma, W", {188, vk::W}, "Comma, W"},  // SDL's "," is where the list splits
      {"Shift", {vk::Shift, 0}, "Shift"},      // either side's; SDL would say "Left Shift"
      {"ctrl, ALT", {vk::Control, vk::Alt}, "Ctrl, Alt"},
      {"Right Alt", {165, 0}, "Right Alt"},
      {"Up,", {}, nullptr},                   // an empty name
      {",", {}, nullptr},                     // two empty names, not the comma key
      {std::string("W\0X", 3), {}, nullptr},  // not "W": SDL would stop at the NUL
      {"Up, W, S", {}, nullptr},              // more than two
      {"Hyperspace", {}, nullptr},            // SDL has no such key
      {"Mute", {}, nullptr},                  // SDL has it, the game reads no such key
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ActionKeys keys{};
    std::string why;
    ASSERT_EQ(ParseActionKeys(c.text, keys, why), c.written != nullptr) << why;
    if (!c.written) {
      EXPECT_FALSE(why.empty());
      continue;
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(FormatActionKeys(keys), c.written);
  }
}

TEST(KeyBindings, EveryKeyWithANameReadsBackAsItself) {
  // Every code the key layer answers to: the generic ones key presses give (what the OPTIONS
  // screen binds) and the sided modifiers that only names give. Alone and in either place of two.
  for (int code = 1; code < 256; ++code) {
    if (plat::ScancodesOfVirtualKey(code).empty()) continue;
    SCOPED_TRACE(code);
    if (KeyName(code).empty()) {  // cannot be written, so the OPTIONS screen does not take it
      EXPECT_EQ(code, 226) << "only the extra key beside Left Shift has no SDL name";
      continue;
    }
    const int other = code == vk::Up ? vk::Down : vk::Up;
    for (const ActionKeys written :
         {ActionKeys{code, 0}, ActionKeys{code, other}, ActionKeys{other, code}}) {
      const std::string text = FormatActionKeys(written);
      ActionKeys read{};
      std::string why;
      EXPECT_TRUE(ParseActionKeys(text, read, why)) << text << ": " << why;
      EXPECT_EQ(read, written) << text;
    }
  }
}

}  // namespace
}  // namespace gm
