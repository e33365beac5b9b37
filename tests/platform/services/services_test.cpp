/*
 * Checks the platform services that the game reaches through free functions: key state, random
 * draws, clock, folders and message boxes. Key events go in by scan code or virtual key and come
 * out when a key is polled, and a poll itself changes what the next one reads. The recorded keys
 * and the installed services are shared by the whole process, so tests reset or reinstall them
 * around their work. A FakeServices object replaces the installed services for as long as it
 * lives, which gives tests a clock they move by hand and a record of the boxes shown.
 */
#include "platform/services/services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "platform/services/fakes.h"
#include "platform/services/key_state.h"
#include "platform/services/keymap.h"

namespace gm::plat {
namespace {

TEST(KeyTable, MapsTheGameKeysBothWays) {
  struct Key {
    SDL_Scancode sc;
    int vk;
  };
  const Key keys[] = {{SDL_SCANCODE_LEFT, vk::Left},
                      {SDL_SCANCODE_UP, vk::Up},
                      {SDL_SCANCODE_RIGHT, vk::Right},
                      {SDL_SCANCODE_DOWN, vk::Down},
                      {SDL_SCANCODE_ESCAPE, vk::Escape},
                      {SDL_SCANCODE_SPACE, vk::Space},
                      {SDL_SCANCODE_PAGEUP, vk::PageUp},
                      {SDL_SCANCODE_PAGEDOWN, vk::PageDown},
                      {SDL_SCANCODE_A, vk::A},
                      {SDL_SCANCODE_Z, vk::Z},
                      {SDL_SCANCODE_0, '0'},
                      {SDL_SCANCODE_9, '9'},
                      {SDL_SCANCODE_F1, 112},
                      {SDL_SCANCODE_RETURN, 13}};
  for (const Key& k : keys) {
    EXPECT_EQ(VirtualKeyFromScancode(k.sc), k.vk) << SDL_GetScancodeName(k.sc);
    // The way back is checked by virtual key and not by scan code, since several scan codes may
    // share one virtual key, as the two Shift keys below do.
    EXPECT_EQ(VirtualKeyFromScancode(ScancodeFromVirtualKey(k.vk)), k.vk) << k.vk;
  }
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_LSHIFT), 16);
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_RSHIFT), 16);
  // A key without a mapping gives 0, which therefore cannot stand for a real key.
  EXPECT_EQ(VirtualKeyFromScancode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(KeyState, DownIsBelowMinusOneAndPressesFlipTheToggleBit) {
  // Recorded keys outlive a test, and a toggle bit left by an earlier one would change the exact
  // values expected here.
  ResetRecordedKeys();
  EXPECT_EQ(KeyStateOf(vk::Up), 0);
  RecordKeyEvent(SDL_SCANCODE_UP, true);
  // Down counts as -128 and the toggle bit as 1, so a first press reads -128 + 1 = -127.
  EXPECT_EQ(KeyStateOf(vk::Up), -127);    // down, toggled by this press
  RecordKeyEvent(SDL_SCANCODE_UP, true);  // auto-repeat does not flip again
  EXPECT_EQ(KeyStateOf(vk::Up), -127);
  RecordKeyEvent(SDL_SCANCODE_UP, false);
  EXPECT_EQ(KeyStateOf(vk::Up), 1);  // up: only the toggle bit
  RecordKeyEvent(SDL_SCANCODE_UP, true);
  // The second real press flips the toggle bit back to 0, which leaves -128 alone.
  EXPECT_EQ(KeyStateOf(vk::Up), -128);
  EXPECT_LT(KeyStateOf(vk::Up), -1);
  RecordKeyEvent(SDL_SCANCODE_UP, false);

  RecordKeyEvent(SDL_SCANCODE_RSHIFT, true);
  // One right Shift event shows under the common code 16 and its own code 161, but not under 160.
  EXPECT_LT(KeyStateOf(16), -1);   // Shift
  EXPECT_LT(KeyStateOf(161), -1);  // right Shift
  EXPECT_GE(KeyStateOf(160), -1);  // left Shift is up
  RecordKeyEvent(SDL_SCANCODE_RSHIFT, false);
  EXPECT_GE(KeyStateOf(16), -1);
  ResetRecordedKeys();
}

// A press and a release between two polls of a watched key read as down at the next poll, once;
// a press while nobody polled the key for longer than the tap window is not taken for a press.
TEST(KeyState, ATapBetweenTwoPollsReadsDownOnceAndOnlyWhileTheKeyIsWatched) {
  // The fake clock makes the gaps between polls exact, so the tap window can be tested to the
  // millisecond without waiting.
  FakeServices fakes;
  ResetRecordedKeys();
  // Pairs a key with the way its presses arrive, so keyboard and gamepad input go through the same
  // steps.
  struct Case {
    int vk;
    std::function<void(bool)> press;
  };
  const Case cases[] = {
      {vk::Escape, [](bool down) { RecordKeyEvent(SDL_SCANCODE_ESCAPE, down); }},
      {vk::Space, [](bool down) { RecordKeyEvent(SDL_SCANCODE_SPACE, down); }},
      {vk::Left, [](bool down) { RecordKeyEvent(SDL_SCANCODE_LEFT, down); }},
      {vk::Up, [](bool down) { HoldVirtualKey(vk::Up, KeySource::Gamepad, down); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vk);
    // This poll is what makes the key watched; without it the tap below would count as pressed
    // while nobody was looking.
    EXPECT_GE(KeyStateOf(c.vk), -1);
    fakes.clock.Advance(5);
    c.press(true);
    c.press(false);
    fakes.clock.Advance(5);
    // The key is already up here. The poll reports the stored tap and uses it up, so the next poll
    // reads up.
    EXPECT_LT(KeyStateOf(c.vk), -1) << "tapped since the previous poll";
    EXPECT_GE(KeyStateOf(c.vk), -1) << "one tap counts once";

    // One millisecond past the window since the last poll is enough for the tap to be dropped.
    fakes.clock.Advance(kTapWindowMs + 1);
    c.press(true);
    c.press(false);
    EXPECT_GE(KeyStateOf(c.vk), -1) << "pressed while the key was not being polled";

    c.press(true);
    fakes.clock.Advance(1000);
    EXPECT_LT(KeyStateOf(c.vk), -1) << "held is down however long ago it was pressed";
    // The poll above has already seen this press, so letting go leaves no tap to report.
    c.press(false);
    EXPECT_GE(KeyStateOf(c.vk), -1);
  }
  // Two sources hold one key: it stays down until both let go.
  RecordKeyEvent(SDL_SCANCODE_DOWN, true);
  HoldVirtualKey(vk::Down, KeySource::Gamepad, true);
  // Only the keyboard lets go; the gamepad still holds the key, so it must read down.
  RecordKeyEvent(SDL_SCANCODE_DOWN, false);
  EXPECT_LT(KeyStateOf(vk::Down), -1);
  HoldVirtualKey(vk::Down, KeySource::Gamepad, false);
  EXPECT_GE(KeyStateOf(vk::Down), -1);
  ResetRecordedKeys();
}

TEST(SeededRandom, FollowsTheOldRuntimesGenerator) {
  SeededRandom r(0x50000);
  // The old runtime's first draws from its initial state.
  EXPECT_NEAR(r.Rnd(), 0.7055475f, 1e-6);
  EXPECT_NEAR(r.Rnd(), 0.533424f, 1e-6);
  EXPECT_NEAR(r.Rnd(), 0.5795186f, 1e-6);
  // Draws lie in [0, 1). A draw of exactly 1 would break code that scales it to an index: 1 * 4
  // gives 4, one past the last of four.
  for (int i = 0; i < 10000; ++i) {
    const float x = r.Rnd();
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
  }
}

TEST(SeededRandom, StirringAtTheSameTimeContinuesTheSequence) {
  SeededRandom a(1), b(1);
  a.Randomize(12.5);
  b.Randomize(12.5);
  EXPECT_EQ(a.Rnd(), b.Rnd()) << "same state, same time: same draw";
  // Four ghosts stir with the same clock reading in one tick: four different draws.
  SeededRandom r(1);
  // A set drops equal values, so its size is 4 only if the draws all differ. They can differ
  // because Randomize mixes the time into the current state, which each draw has moved on; a state
  // made from the time alone would repeat one draw.
  std::set<float> draws;
  for (int ghost = 0; ghost < 4; ++ghost) {
    r.Randomize(100.25);
    draws.insert(r.Rnd());
  }
  EXPECT_EQ(draws.size(), 4u);
}

TEST(Services, FakesInstallAndRestore) {
  Clock* realClock = services().clock;
  ASSERT_NE(realClock, nullptr);
  {
    FakeServices fakes("/tmp/game", 7);
    EXPECT_EQ(services().clock, &fakes.clock);
    EXPECT_EQ(AppFolder(), "/tmp/game");
    // The clock advances in milliseconds: TickCount reports 1500 of them, Timer the same span as
    // 1.5 seconds.
    fakes.clock.Advance(1500);
    EXPECT_EQ(TickCount(), 1500u);
    EXPECT_DOUBLE_EQ(Timer(), 1.5);
    fakes.keys.Press(vk::Space);
    EXPECT_LT(GetKeyState(vk::Space), -1);
    EXPECT_EQ(ShowCursor(false), -1);
    services().messages->Show("text", "caption", MessageIcon::Error);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].caption, "caption");
  }
  // Leaving the block destroyed the fakes, which put the earlier clock back.
  EXPECT_EQ(services().clock, realClock);
}

TEST(Services, RealClockNeverGoesBack) {
  InstallDefaultServices();
  double last = Timer();
  const uint32_t t0 = TickCount();
  // The unsigned difference stays right even if the tick count wraps round to 0 during the loop.
  while (TickCount() - t0 < 20) {
    const double now = Timer();
    ASSERT_GE(now, last);
    last = now;
  }
  EXPECT_GT(last, 0.0);
}

TEST(Services, AppFolderComesFromTheEnvironmentAndPathsUseSlashes) {
  const char* before = std::getenv("GHOSTMAZE_APP_DIR");
  // The value is copied because setenv and unsetenv may invalidate the pointer from getenv. After
  // that the pointer serves only to tell whether the variable was set.
  const std::string saved = before ? before : "";
  setenv("GHOSTMAZE_APP_DIR", "/opt/ghostmaze/", 1);
  // The services are installed again after each change of the variable, so that the folder is
  // worked out from the new value.
  InstallDefaultServices();
  EXPECT_EQ(AppFolder(), "/opt/ghostmaze");
  // The folder loses its trailing slash and the path brings its own leading one, so the join has a
  // single slash. A slash at the end of the path is kept.
  EXPECT_EQ(AppPath("\\Maps\\Map1.mzr"), "/opt/ghostmaze/Maps/Map1.mzr");
  EXPECT_EQ(AppPath("\\Maps\\"), "/opt/ghostmaze/Maps/");
  unsetenv("GHOSTMAZE_APP_DIR");
  InstallDefaultServices();
  EXPECT_FALSE(AppFolder().empty());
  EXPECT_NE(AppFolder().back(), '/');
  // A variable that was not set before stays unset. The last install then leaves later tests with
  // the folder they started with.
  if (before) setenv("GHOSTMAZE_APP_DIR", saved.c_str(), 1);
  InstallDefaultServices();
}

// Every box, real or recorded, is also one line on stderr with one prefix (the box's caption is
// its title, not part of the line); without a display nothing blocks.
TEST(Services, EveryMessageBoxIsAlsoPrintedOnStderr) {
  InstallDefaultServices();
  ::testing::internal::CaptureStderr();
  services().messages->Show("Error in Create Device", "Ghost Maze", MessageIcon::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ghostmaze: Error in Create Device\n");

  // The fakes are made after the first capture has been collected, as gtest allows one stderr
  // capture at a time.
  FakeServices fakes;
  ::testing::internal::CaptureStderr();
  services().messages->Show("DirectX7 is not installed", "Error", MessageIcon::Error);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ghostmaze: DirectX7 is not installed\n");
  ASSERT_EQ(fakes.messages.shown.size(), 1u);
  EXPECT_EQ(fakes.messages.shown[0].text, "DirectX7 is not installed");
}

}  // namespace
}  // namespace gm::plat
