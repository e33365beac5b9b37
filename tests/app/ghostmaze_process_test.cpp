// The game binary started as a player starts it, from a terminal or a launcher.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "run_process.h"

namespace gm::testing {
namespace {

ProcessResult RunGame(const std::vector<std::string>& args, const EnvChanges& env = {},
                      double limitSeconds = 20) {
  return RunProcess(GHOSTMAZE_BIN, args, env, limitSeconds);
}

// The offscreen video driver and the null sound driver, with the given changes on top.
EnvChanges Headless(EnvChanges more = {}) {
  more.emplace("SDL_VIDEODRIVER", "offscreen");
  more.emplace("ALSOFT_DRIVERS", "null");
  return more;
}

// A fresh folder of the test's own under the temporary folder, removed again at its end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : root_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

 private:
  std::filesystem::path root_;
};

TEST(GhostmazeCommandLine, HelpAndVersionPrintAndExitWithoutStartingTheGame) {
  const ProcessResult help = RunGame({"--help"});
  EXPECT_EQ(help.status, 0) << help.Describe();
  EXPECT_EQ(help.out.rfind("Usage: ghostmaze", 0), 0u) << help.Describe();
  EXPECT_NE(help.out.find("--app-dir DIR"), std::string::npos) << help.Describe();
  EXPECT_EQ(help.err, "");

  const ProcessResult version = RunGame({"--version"});
  EXPECT_EQ(version.status, 0) << version.Describe();
  EXPECT_EQ(version.out, std::string("ghostmaze ") + GHOSTMAZE_VERSION + "\n");
}

TEST(GhostmazeCommandLine, AnUnknownOptionPrintsTheUsageOnStderrAndExitsWith2) {
  for (const std::string arg : {"--bogus", "-x", "--app-dir"}) {
    const ProcessResult r = RunGame({arg});
    EXPECT_EQ(r.status, 2) << arg << ": " << r.Describe();
    EXPECT_EQ(r.err.rfind("ghostmaze: ", 0), 0u) << r.Describe();
    EXPECT_NE(r.err.find("Usage: ghostmaze"), std::string::npos) << r.Describe();
    EXPECT_EQ(r.out, "");
  }
}

size_t LinesOf(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// With no display reachable SDL would quietly take a driver that shows nothing: the game says so
// in one line naming the display it could not open, and stops at once (it used to spin unseen for
// ever). It never suggests a headless driver: the player would see nothing.
TEST(GhostmazeStartUp, NoDisplayIsOneLineNamingTheDisplayAndStatusOne) {
  struct Case {
    const char* display;  // nullptr: unset
    std::string says;
  };
  // Display :119 is one of this suite's own numbers, with no server on it.
  const Case cases[] = {
      {nullptr,
       "No display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL: "},
      {":119", "No display to show the game on: the X display :119 (DISPLAY) could not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    EnvChanges env = {{"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    env["DISPLAY"] = c.display ? std::optional<std::string>(c.display) : std::nullopt;
    const ProcessResult r = RunGame({}, env);
    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.status, 1) << r.Describe();
    const size_t line = r.err.find("ghostmaze: ");
    ASSERT_NE(line, std::string::npos) << r.Describe();
    // The one line is ours; the X library may print its own complaint before it.
    const std::string ours = r.err.substr(line);
    EXPECT_EQ(LinesOf(ours), 1u) << r.Describe();
    EXPECT_EQ(ours.rfind("ghostmaze: " + c.says, 0), 0u) << r.Describe();
    EXPECT_EQ(ours.find("offscreen"), std::string::npos) << r.Describe();
  }
}

// An unusable application folder stops the game before the splash, in one message naming the
// folder, how it was chosen and how to choose another. A headless driver asked for by name
// (dummy here) passes the display check.
TEST(GhostmazeStartUp, AnUnusableApplicationFolderIsNamedWithHowItWasChosen) {
  namespace fs = std::filesystem;
  const ScratchFolder root("ghostmaze-appdir");
  fs::create_directories(root.Path("only-maps/Maps"));
  std::ofstream(root.Path("a-file")) << "not a folder";
  // A copy of the game as an install lays it out, with no data folder beside it.
  fs::create_directories(root.Path("prefix/bin"));
  fs::copy_file(GHOSTMAZE_BIN, root.Path("prefix/bin/ghostmaze"));

  struct Case {
    std::string program;
    std::vector<std::string> args;
    EnvChanges env;
    std::string says;
  };
  const std::string nowhere = root.Path("nowhere");
  const Case cases[] = {
      {GHOSTMAZE_BIN,
       {},
       {{"GHOSTMAZE_APP_DIR", nowhere}},
       nowhere + " (chosen by GHOSTMAZE_APP_DIR) does not exist"},
      {GHOSTMAZE_BIN,
       {"--app-dir", root.Path("a-file")},
       {},
       root.Path("a-file") + " (chosen by --app-dir) is not a folder"},
      {GHOSTMAZE_BIN,
       {"--app-dir=" + root.Path("only-maps")},
       {},
       root.Path("only-maps") + " (chosen by --app-dir) has no Graphics/ and Audio/ folders"},
      {root.Path("prefix/bin/ghostmaze"),
       {},
       {{"GHOSTMAZE_APP_DIR", std::nullopt}},
       root.Path("prefix") + "/share/ghostmaze (chosen by the install prefix) does not exist"},
  };
  for (const Case& c : cases) {
    EnvChanges env = c.env;
    env["SDL_VIDEODRIVER"] = "dummy";
    const ProcessResult r = RunProcess(c.program, c.args, env, 20);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(r.status, 1) << r.Describe();
    EXPECT_EQ(LinesOf(r.err), 1u) << r.Describe();
    EXPECT_EQ(r.err.rfind("ghostmaze: The game's data folder ", 0), 0u) << r.Describe();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.Describe();
    EXPECT_NE(r.err.find("with --app-dir DIR or GHOSTMAZE_APP_DIR=DIR."), std::string::npos)
        << r.Describe();
  }
}

// A map file named on the command line is played with --play at once; a bad one fails with the
// loader's own message, status 1, as a bad map from the maps folder does. Bytes in its name that
// would steer the terminal (ESC [ 2 J, a window-title sequence) reach stderr as escapes.
TEST(GhostmazeMapFile, ABadMapFromTheCommandLineFailsWithTheLoadersMessage) {
  struct Case {
    std::string fileName;
    std::string says;  // the name as stderr shows it, then the loader's message
  };
  const Case cases[] = {
      {"Sent Maze.mzr", "Sent Maze.mzr: the map size -3 x 2 is negative."},
      {"\x1b[2J\x1b]0;owned\x07.mzr",
       "\\x1b[2J\\x1b]0;owned\\x07.mzr: the map size -3 x 2 is negative."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const ScratchFolder root("ghostmaze-mapfile");
    const std::string bad = root.Path(c.fileName);
    std::ofstream(bad) << "0,-3,2,1,1,0,0,0,0,0,0,0,0\n";
    const ProcessResult r =
        RunGame({"--skip-splash", "--config-dir", root.Path("config"), "--play", bad},
                Headless({{"XDG_DATA_HOME", root.Path("data")}}));
    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.status, 1) << r.Describe();
    EXPECT_NE(r.err.find("Map file " + root.Path("") + c.says), std::string::npos) << r.Describe();
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no raw ESC";
  }
}

// A relative HOME is no place for settings: the line says so (not that HOME is unset).
TEST(GhostmazeSettings, ARelativeHomeIsCalledRelative) {
  const ProcessResult r =
      RunProcess("/usr/bin/timeout", {"--preserve-status", "-s", "TERM", "2", GHOSTMAZE_BIN},
                 Headless({{"HOME", "relhome"}, {"XDG_CONFIG_HOME", ""}}), 8);
  EXPECT_EQ(r.status, 0) << r.Describe();
  EXPECT_NE(r.err.find("no settings folder (HOME=\"relhome\" is a relative path); nothing is "
                       "remembered"),
            std::string::npos)
      << r.Describe();
}

// SIGTERM, SIGINT and SIGHUP (a closed terminal) from outside end the game at once, status 0, in
// the splash's waits and in the menu: both sleep in the event wait, which a signal's quit event
// ends. Left alone, the splash alone would outlast the time limit.
TEST(GhostmazeSignals, TermIntAndHupEndTheGameAndSaveInTheSplashAndTheMenu) {
  const ScratchFolder scratch("ghostmaze-signal");
  const std::string config = scratch.Path("config");
  struct Case {
    const char* signal;
    const char* skipSplash;
  };
  for (const Case& c : {Case{"TERM", ""}, Case{"INT", ""}, Case{"TERM", "--skip-splash"},
                        Case{"HUP", ""}, Case{"HUP", "--skip-splash"}}) {
    SCOPED_TRACE(std::string(c.signal) + " " + c.skipSplash);
    std::filesystem::remove_all(config);
    // timeout sends the signal after 2 s and hands back the game's own exit status.
    std::vector<std::string> args = {"--preserve-status", "-s",           c.signal, "2",
                                     GHOSTMAZE_BIN,       "--config-dir", config};
    if (*c.skipSplash) args.push_back(c.skipSplash);
    const ProcessResult r = RunProcess("/usr/bin/timeout", args, Headless(), 8);
    EXPECT_FALSE(r.timedOut) << r.Describe();
    EXPECT_EQ(r.status, 0) << r.Describe();
    // The same way out as any other end: the settings are saved.
    EXPECT_TRUE(std::filesystem::exists(config + "/settings.ini")) << r.Describe();
  }
}

}  // namespace
}  // namespace gm::testing
