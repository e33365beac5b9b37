// The OPTIONS screen end to end: what the player chooses there (and the key given on the keys
// screen) is in the settings file when the game ends, the next start shows it as chosen, and the
// volume is heard at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/image/image.h"
#include "replay_run.h"

namespace gm::testing {
namespace {

namespace fs = std::filesystem;

TEST(ReplayOptions, TheChoicesAreSavedAndTheNextStartShowsThem) {
  const fs::path config = FreshFolder("options-choose-config");
  const ReplayResult r = RunReplay(
      "options-choose", {"--config-dir", config.string(), ScriptPath("options_choose.txt")});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.Of("round").empty()) << "the game ended at the menu";
  const std::string text = ReadFile(config / "settings.ini");
  for (const char* line :
       {"full_screen = true", "vsync = false", "mouse_look = true", "mouse_sensitivity = 15",
        "volume = 80", "pause_on_focus_loss = false", "skip_splash = true", "show_times = true",
        // W went to forward, away from the yellow ghost; pause's wait was left with Esc.
        "forward = W", "ghost_back =", "pause = P"})
    EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;

  // The next start: no splash, and the options screen as the first run left it (the same row
  // hovered last, flipped twice).
  const fs::path again = config.parent_path() / "options-again.txt";
  WriteFile(again,
            "at 300 click OptionsCommand\nat 400 click ShowTimesRow\nat 500 click ShowTimesRow\n"
            "at 600 shot menu options.png\nat 700 click OptionsBack\nat 800 click Label5\n");
  const ReplayResult next =
      RunReplay("options-again", {"--config-dir", config.string(), again.string()});
  ASSERT_EQ(next.status, 0) << next.Log() << next.err;
  const plat::Image first = plat::LoadImageFile(r.outDir + "/options_after.png");
  const plat::Image shown = plat::LoadImageFile(next.outDir + "/options.png");
  EXPECT_EQ(shown.argb, first.argb);
  EXPECT_EQ(ReadFile(config / "settings.ini"), text) << "nothing changed, nothing rewritten";
}

TEST(ReplayOptions, TheVolumeChosenIsHeardAtOnce) {
  // The same choices, then PLAY: every effect of the round at 80 percent.
  std::string script = ReadFile(ScriptPath("options_choose.txt"));
  script.replace(script.rfind("click Label5"), std::string("click Label5").size(), "click Label4");
  script += "at 12500 end\n";
  const fs::path folder = FreshFolder("options-play-script");
  WriteFile(folder / "options-play.txt", script);
  const ReplayResult r = RunReplay("options-play", {(folder / "options-play.txt").string()});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  ASSERT_EQ(r.Of("round").size(), 1u) << r.Log();
  const auto sounds = r.Of("sound");
  ASSERT_FALSE(sounds.empty()) << r.Log();
  for (const Event& e : sounds) EXPECT_FLOAT_EQ(float(e.Num("gain")), 0.8f) << e.line;
}

TEST(ReplayOptions, APadWorksTheOptionsScreen) {
  // The d-pad down to OPTIONS, A; down to the volume's "<", A; down to KEYS..., A. There the
  // pointer lies on the yellow ghost's first row: A waits for its key, B leaves it as it was
  // (were B no way out, the game would not quit), B, B back to the first screen, Back quits.
  std::string script = "at 10010 pad connect\n";
  double t = 10100;
  const auto press = [&](const char* button, int times = 1) {
    for (int i = 0; i < times; ++i, t += 100)
      script += "at " + std::to_string(int(t)) + " pad " + button + " down\nat " +
                std::to_string(int(t) + 50) + " pad " + button + " up\n";
  };
  press("dpdown", 4);
  press("a");
  press("dpdown", 6);
  press("a");
  press("dpdown", 5);
  press("a");
  press("a");
  press("b");
  press("b");
  press("b");
  press("back");
  const fs::path folder = FreshFolder("options-pad-script");
  WriteFile(folder / "options-pad.txt", script);
  const fs::path config = FreshFolder("options-pad-config");
  const ReplayResult r = RunReplay(
      "options-pad", {"--config-dir", config.string(), (folder / "options-pad.txt").string()});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  EXPECT_EQ(r.events.back().Str("reason"), "quit") << r.Log();
  const std::string text = ReadFile(config / "settings.ini");
  EXPECT_NE(text.find("volume = 90\n"), std::string::npos) << text;
  EXPECT_NE(text.find("ghost_forward = Q\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace gm::testing
