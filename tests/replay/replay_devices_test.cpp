// The whole game on machines that lack a sound device, or lose it while playing.
#include <gtest/gtest.h>

#include <fstream>

#include "replay_run.h"

namespace gm::testing {
namespace {

constexpr const char* kWarningStart = "ghostmaze: no sound device (";
constexpr const char* kWarningEnd = "); playing without sound\n";

size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

std::vector<std::string> SoundsPlayed(const ReplayResult& r) {
  std::vector<std::string> names;
  for (const Event& e : r.Of("sound")) names.push_back(e.Str("name"));
  return names;
}

TEST(ReplayDevices, NoSoundDevicePlaysTheWholeGameSilentlyWithOneWarning) {
  const ReplayResult r =
      RunReplay("nosound", {ScriptPath("walk_map1.txt")}, {{"ALSOFT_DRIVERS", "bogus"}});
  ASSERT_EQ(r.status, 0) << r.Log();
  EXPECT_TRUE(r.Of("message").empty()) << r.Log();
  EXPECT_EQ(r.events.back().Str("reason"), "script");
  EXPECT_EQ(CountOf(r.err, kWarningStart), 1u) << r.err;
  EXPECT_NE(r.err.find(std::string(kWarningStart) +
                       "OpenAL Soft opened no device with ALSOFT_DRIVERS=bogus" + kWarningEnd),
            std::string::npos)
      << r.err;
  // The effects are still started, with nobody to hear them.
  const std::vector<std::string> sounds = SoundsPlayed(r);
  ASSERT_FALSE(sounds.empty()) << r.Log();
  EXPECT_EQ(sounds.front(), "Intro");
  EXPECT_EQ(CountOf(r.Log(), "\"name\": \"Ding\""), r.Of("coin").size());
}

// Without a sound device the effect files are still read and checked: a missing one ends the
// start-up with the engine's message, before the menu.
TEST(ReplayDevices, NoSoundDeviceStillNeedsEveryEffectFile) {
  TempAppFolder app("nosound-app");
  app.Drop("Audio/Ding.wav");
  const ReplayResult r =
      RunReplay("nosound-ding", {"--app-dir", app.Path(), ScriptPath("walk_map1.txt")},
                {{"ALSOFT_DRIVERS", "bogus"}});
  EXPECT_EQ(r.status, 1) << r.Log();
  const auto messages = r.Of("message");
  ASSERT_EQ(messages.size(), 1u) << r.Log();
  EXPECT_EQ(messages[0].Str("text"),
            "Error in Creating 2DSoundBufferFromfile " + app.Path() + "/Audio/Ding.wav");
  EXPECT_TRUE(r.Of("menu").empty());
  EXPECT_TRUE(r.Of("round").empty());
}

// The wave driver writes to a full disk, so the device is lost as soon as it mixes: the game
// plays on and says so once.
TEST(ReplayDevices, ALostSoundDeviceLetsTheGamePlayOnWithOneWarning) {
  const std::string conf = FreshFolder("lost-conf") + "/alsoft.conf";
  std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=/dev/full\n";
  const ReplayResult r = RunReplay("lost", {ScriptPath("walk_map1.txt")},
                                   {{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf}});
  ASSERT_EQ(r.status, 0) << r.Log();
  EXPECT_EQ(r.events.back().Str("reason"), "script");
  EXPECT_EQ(CountOf(r.err, kWarningStart), 1u) << r.err;
  EXPECT_NE(r.err.find(std::string(kWarningStart) + "the sound device was lost" + kWarningEnd),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(r.Of("coin").empty()) << r.Log();
}

}  // namespace
}  // namespace gm::testing
