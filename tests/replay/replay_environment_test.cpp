// Files the environment names for the libraries (fontconfig's configuration, SDL's pad mappings)
// are checked before the libraries read them: a device, a pipe nobody writes to or a file that
// gives nothing is told in one line and played around, and a game with no font at all stops
// saying so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "replay_run.h"

namespace gm::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuShot = "at 10300 shot menu m.png\nat 10400 end\n";

TEST(ReplayEnvironment, FilesTheEnvironmentNamesAreCheckedBeforeTheLibrariesReadThem) {
  const std::string dir = FreshFolder("environment-files");
  const std::string fifo = dir + "/pipe", empty = dir + "/empty.conf",
                    noFonts = dir + "/no-fonts.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(empty).close();  // fontconfig says so itself, and uses its built-in defaults
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  std::ofstream(dir + "/menu.txt") << kMenuShot;
  const std::string script = dir + "/menu.txt";
  const ReplayResult plain = RunReplay("environment-plain", {script});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string menu = ReadFile(plain.outDir + "/m.png");
  ASSERT_FALSE(menu.empty());
  struct Case {
    const char* name;
    const char* variable;
    std::string value;
    std::string says;
  };
  const Case cases[] = {
      {"fonts zero", "FONTCONFIG_FILE", "/dev/zero",
       "FONTCONFIG_FILE=/dev/zero: /dev/zero is a device, not a file; the system's font "
       "configuration is used instead"},
      {"fonts pipe", "FONTCONFIG_FILE", fifo, "is a pipe (FIFO), not a file; the system's font"},
      {"fonts empty", "FONTCONFIG_FILE", empty, ""},
      {"fonts none", "FONTCONFIG_FILE", noFonts,
       "FONTCONFIG_FILE=" + noFonts + ": it gives no font; the system's font"},
      {"pads pipe", "SDL_GAMECONTROLLERCONFIG_FILE", fifo,
       "is a pipe (FIFO), not a file; the pads use SDL's own mappings"},
      {"pads zero", "SDL_GAMECONTROLLERCONFIG_FILE", "/dev/zero", "/dev/zero is a device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult r =
        RunReplay("environment-case", {script}, {{c.variable, c.value}}, MemoryCap(4000000));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(r.outDir + "/m.png"), menu) << "the menu's text is all there";
  }
}

TEST(ReplayEnvironment, WithNoFontAtAllTheGameStopsSayingSo) {
  const ReplayResult r = RunReplay("environment-no-font", {ScriptPath("play_default.txt")},
                                   {{"FONTCONFIG_PATH", "/nonexistent"}, {"FONTCONFIG_FILE", ""}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("No font to write the game's text with"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gm::testing
