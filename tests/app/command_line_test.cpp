/*
 * Checks how the game's arguments are parsed and what the usage text says, without starting the
 * game. The tests go through Parse, which builds an argument list and hands it to
 * ParseCommandLine, then look at the fields of the returned CommandLine. The first test is a table
 * of cases; the others cover the settings folder, the switches, the map file and the usage text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace gm::app {
namespace {

using Action = CommandLine::Action;

// Puts a program name in front, as argv[0] is in main, so tests list just the real arguments. The
// list is not closed by a null pointer, so the parser has to go by the count.
CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "ghostmaze");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// One row of the table: the arguments and what parsing them should give.
struct Case {
  std::vector<const char*> args;
  Action action;
  const char* appDir;   // nullptr: not given
  const char* problem;  // a part of the problem text, for BadUsage
};

TEST(CommandLine, ReadsEachOptionAndRejectsWhatItDoesNotKnow) {
  // An option's value may be the next argument or follow '=', and when an option is repeated the
  // last value wins.
  const Case cases[] = {
      {{}, Action::Play, nullptr, nullptr},
      {{"--help"}, Action::ShowHelp, nullptr, nullptr},
      {{"--version"}, Action::ShowVersion, nullptr, nullptr},
      {{"--app-dir", "/opt/maze"}, Action::Play, "/opt/maze", nullptr},
      {{"--app-dir=/opt/maze"}, Action::Play, "/opt/maze", nullptr},
      {{"--app-dir", "a", "--app-dir", "b"}, Action::Play, "b", nullptr},
      // What follows --help is not read, so a typo after it does not hide the help.
      {{"--help", "--bogus"}, Action::ShowHelp, nullptr, nullptr},
      {{"--bogus"}, Action::BadUsage, nullptr, "unknown option --bogus"},
      {{"--bogus=1"}, Action::BadUsage, nullptr, "unknown option --bogus"},
      {{"-h"}, Action::BadUsage, nullptr, "unknown option -h"},
      {{"Map1.mzr", "Hall.mzr"}, Action::BadUsage, nullptr, "one map file only"},
      {{"--app-dir"}, Action::BadUsage, nullptr, "--app-dir needs a value (DIR)"},
      {{"--app-dir="}, Action::BadUsage, nullptr, "--app-dir needs a value"},
      {{"--help=yes"}, Action::BadUsage, nullptr, "--help takes no value"},
      // A value that looks like an option is still the value: folders may start with '-'.
      {{"--app-dir", "--help"}, Action::Play, "--help", nullptr},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Joins the arguments for the trace, so a failure shows which row it came from.
    for (const char* a : c.args) shown += std::string(a) + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.appDir.has_value(), c.appDir != nullptr);
    // Dereferencing needs both sides present; a mismatch has already been reported by the check
    // above.
    if (c.appDir && line.appDir) {
      EXPECT_EQ(*line.appDir, c.appDir);
    }
    if (c.problem) {
      // Looks for a part of the text, so the rest of the message may change freely.
      EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    }
  }
}

TEST(CommandLine, SettingsFolderAndSkippingTheSplash) {
  // With no arguments the folder is empty and the switches are off.
  EXPECT_EQ(Parse({}).configDir, "");
  EXPECT_FALSE(Parse({}).skipSplash);
  const CommandLine line = Parse({"--config-dir", "/tmp/cfg", "--skip-splash"});
  EXPECT_EQ(line.action, Action::Play);
  EXPECT_EQ(line.configDir, "/tmp/cfg");
  EXPECT_TRUE(line.skipSplash);
  EXPECT_EQ(Parse({"--config-dir=/x"}).configDir, "/x");
  // The value is missing because the argument list ends here.
  EXPECT_EQ(Parse({"--config-dir"}).action, Action::BadUsage);
  // A switch takes no value, so even "yes" is an error.
  EXPECT_EQ(Parse({"--skip-splash=yes"}).action, Action::BadUsage);
  EXPECT_FALSE(Parse({}).noVsync);
  EXPECT_TRUE(Parse({"--no-vsync"}).noVsync);
  EXPECT_EQ(Parse({"--no-vsync=1"}).action, Action::BadUsage);
}

TEST(CommandLine, AMapFileAnywhereAndPlayingAtOnce) {
  EXPECT_EQ(Parse({}).mapFile, "");
  EXPECT_FALSE(Parse({}).playAtOnce);
  const CommandLine line = Parse({"/home/me/Sent Maze.mzr", "--play"});
  EXPECT_EQ(line.action, Action::Play);
  // The space needs no care: the path arrives as a single argument.
  EXPECT_EQ(line.mapFile, "/home/me/Sent Maze.mzr");
  EXPECT_TRUE(line.playAtOnce);
  // After "--" a name that starts with '-' is the map, not an option.
  EXPECT_EQ(Parse({"--", "-odd.mzr"}).mapFile, "-odd.mzr");
  // The same name without "--" is read as an option and refused.
  EXPECT_EQ(Parse({"-odd.mzr"}).action, Action::BadUsage);
  EXPECT_EQ(Parse({"--play=1"}).action, Action::BadUsage);
}

TEST(CommandLine, UsageListsEveryOptionAndTheEnvironment) {
  const std::string usage = UsageText("ghostmaze");
  // rfind with position 0 can match only at the start, so this checks that the usage text begins
  // with the line.
  EXPECT_EQ(usage.rfind("Usage: ghostmaze [OPTION]... [MAP.mzr]\n", 0), 0u) << usage;
  for (const char* name : {"--app-dir DIR", "--config-dir DIR", "--skip-splash", "--no-vsync",
                           "--play", "--help", "--version", "GHOSTMAZE_APP_DIR"})
    EXPECT_NE(usage.find(name), std::string::npos) << name << " in\n" << usage;
}

}  // namespace
}  // namespace gm::app
