// The game binary started as a player starts it, from a terminal or a launcher.
#include <gtest/gtest.h>

#include "run_process.h"

namespace gm::testing {
namespace {

ProcessResult RunGame(const std::vector<std::string>& args, const EnvChanges& env = {},
                      double limitSeconds = 20) {
  return RunProcess(GHOSTMAZE_BIN, args, env, limitSeconds);
}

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
  for (const std::string arg : {"--bogus", "Map1.mzr", "--app-dir"}) {
    const ProcessResult r = RunGame({arg});
    EXPECT_EQ(r.status, 2) << arg << ": " << r.Describe();
    EXPECT_EQ(r.err.rfind("ghostmaze: ", 0), 0u) << r.Describe();
    EXPECT_NE(r.err.find("Usage: ghostmaze"), std::string::npos) << r.Describe();
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace gm::testing
