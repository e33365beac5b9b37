// The settings file: lenient reading (unknown keys ignored, bad values back to their defaults
// with a report, damaged files ignored), the folder it lives in, and atomic writing: a writer
// killed at any moment leaves the old file or the new one, never a broken one.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "app/settings_text.h"
#include "platform/core/failpoint.h"
#include "platform/core/printable.h"
#include "platform/services/services.h"

namespace gm::app {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() /
                       ("ghostmaze_settings_test_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void WriteText(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

Settings Chosen() {
  Settings s;
  s.map = "Quick.mzr";
  s.wallTexture = 15;
  s.floorTexture = 1;
  s.transparentGhosts = false;
  s.skipSplash = true;
  s.windowWidth = 1280;
  s.windowHeight = 720;
  s.fullScreen = true;
  s.vsync = false;
  s.mouseLook = true;
  s.mouseSensitivity = 37;
  s.mouseInvertY = true;
  s.pauseOnFocusLoss = false;
  s.volume = 0;
  s.keys.Bind(Action::Forward, {plat::vk::Up, plat::vk::W});
  s.keys.Bind(Action::Pause, {0, 0});
  s.keys.Bind(Action::Back, {188, plat::vk::Shift});  // comma and either Shift: not SDL's names
  return s;
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
  for (const Settings& s : {Settings{}, Chosen()}) {
    std::vector<std::string> problems;
    EXPECT_EQ(ParseSettings(FormatSettings(s), problems), s);
    EXPECT_TRUE(problems.empty());
  }
}

// A value is written so that the reader gets it back whole: blanks it would trim at the ends,
// control bytes, DEL and bytes outside UTF-8 as escapes, readable UTF-8 as it is.
TEST(Settings, ValuesAreEscapedOnlyWhereTheReaderNeedsIt) {
  const std::pair<std::string, std::string> cases[] = {
      {"Hall.mzr", "Hall.mzr"},
      {" a b ", "\\x20a b\\x20"},
      {"tab\there", "tab\\x09here"},
      {"back\\slash\r\n", "back\\\\slash\\r\\n"},
      {"M\xc3\xbasica \xc2\x85", "M\xc3\xbasica \xc2\x85"},  // a C1 control is UTF-8 and stays
      {"\x7f\xff\xc3", "\\x7f\\xff\\xc3"},
  };
  for (const auto& [raw, written] : cases) {
    EXPECT_EQ(EscapeValue(raw), written) << written;
    EXPECT_EQ(UnescapeValue(written), raw) << written;
  }
}

TEST(Settings, ReadingIsLenient) {
  struct Case {
    const char* text;
    Settings expected;
    size_t problems;
  };
  Settings quick;
  quick.map = "Quick.mzr";
  Settings wall7;
  wall7.wallTexture = 7;
  Settings big;
  big.windowWidth = 1920;
  big.windowHeight = 1080;
  Settings noGhosts;
  noGhosts.transparentGhosts = false;
  const Case cases[] = {
      {"", {}, 0},
      {"# only a comment\n; another\n\n", {}, 0},
      {"[game]\nmap = Quick.mzr\n", quick, 0},
      {"[game]\r\n  map=Quick.mzr  \r\n", quick, 0},                 // CR LF, blanks
      {"[game]\ncolour = purple\n[sound]\nreverb = 11\n", {}, 0},    // unknown: ignored
      {"map = Quick.mzr\n", {}, 0},                                  // outside its section
      {"[window]\nmap = Quick.mzr\n", {}, 0},                        // in another section
      {"[game]\nwall_texture = 7\nfloor_texture = 16\n", wall7, 1},  // out of range
      {"[game]\nwall_texture = 0\n", {}, 1},                         //
      {"[game]\nwall_texture = 7x\n", {}, 1},                        // not a number
      {"[game]\nwall_texture = 99999999999999999999\n", {}, 1},      // overflow
      {"[game]\nmap = ../../etc/passwd.mzr\n", {}, 1},               // not a file name
      {"[game]\nmap = Quick.txt\n", {}, 1},                          //
      {"[game]\ntransparent_ghosts = no\n", noGhosts, 0},            //
      {"[game]\ntransparent_ghosts = maybe\n", {}, 1},               //
      {"[window]\nwidth = 1920\nheight = 1080\n", big, 0},           //
      {"[window]\nwidth = 10\nheight = 100000\n", {}, 2},            // too small, too big
      {"[window\nwidth = 1920\n", {}, 1},                            // a broken heading
      {"[game]\nthis line has no equals sign\nmap = Quick.mzr\n", quick, 1},
      {"[game]\nmap = ../..\\etc/passwd.mzr\n", {}, 1},  // a folder even after the escapes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    EXPECT_EQ(ParseSettings(c.text, problems), c.expected);
    EXPECT_EQ(problems.size(), c.problems);
  }
  // A NUL inside the text (a C string cannot carry it) costs its own line only.
  std::vector<std::string> problems;
  EXPECT_EQ(ParseSettings(std::string("[game]\nmap = Quick.mzr\n\0\0\0", 26), problems), quick);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "line 3: \"\\x00\\x00\\x00\" holds a NUL byte; ignored");
  // A bad value names the line, the value and the default it falls back to.
  problems.clear();
  ParseSettings("[game]\n\nfloor_texture = 40\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "line 3: floor_texture = 40: expected a texture number 1 to 15; using 3");
}

TEST(Settings, AnyLineEndAndAByteOrderMarkReadAlike) {
  Settings expected;
  expected.map = "Quick.mzr";
  expected.wallTexture = 7;
  expected.windowWidth = 1920;
  const std::string lines[] = {"[game]", "map = Quick.mzr", "wall_texture = 7", "[window]",
                               "width = 1920"};
  for (const char* bom : {"", "\xEF\xBB\xBF"}) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
      std::string text = bom;
      for (const std::string& l : lines) text += l + end;
      SCOPED_TRACE(Printable(text));
      std::vector<std::string> problems;
      EXPECT_EQ(ParseSettings(text, problems), expected);
      EXPECT_TRUE(problems.empty()) << problems.front();
      // And a rewrite keeps the file's own line ends and mark.
      const std::string rewritten = UpdateSettingsText(text, expected);
      EXPECT_EQ(rewritten.rfind(bom, 0), 0u);
      EXPECT_NE(rewritten.find(std::string("[game]") + end + "map = Quick.mzr" + end),
                std::string::npos)
          << Printable(rewritten, 400);
    }
  }
}

// Every name the map chooser can list (a file name ending in .mzr, any case) is written so that
// it reads back as itself: none makes the next start refuse the file.
TEST(Settings, EveryMapNameTheChooserListsReadsBackAsWritten) {
  const std::string names[] = {"\xff\xfe\x80.mzr",
                               "new\nline.mzr",
                               "car\rriage.mzr",
                               "back\\slash.mzr",
                               "\\x41.mzr",
                               " leading space.mzr",
                               "trailing space .mzr",
                               ".hidden.mzr",
                               "tab\there.mzr",
                               "esc\x1b[31mred.mzr",
                               "UPPER.MZR",
                               "\xc3\x9c"
                               "ber.mzr",
                               "# not a comment.mzr",
                               "[heading].mzr",
                               "a = b.mzr",
                               ".mzr"};
  for (const std::string& name : names) {
    SCOPED_TRACE(Printable(name));
    Settings s;
    s.map = name;
    for (const std::string& text :
         {FormatSettings(s), UpdateSettingsText("[game]\nmap = Map1.mzr\n", s)}) {
      std::vector<std::string> problems;
      EXPECT_EQ(ParseSettings(text, problems).map, name) << Printable(text, 400);
      EXPECT_TRUE(problems.empty()) << problems.front();
      EXPECT_TRUE(IsSettingsText(text));
    }
  }
  // Readable names stay readable in the file.
  Settings s;
  s.map =
      "\xc3\x9c"
      "ber Maze.mzr";
  EXPECT_NE(FormatSettings(s).find("map = \xc3\x9c"
                                   "ber Maze.mzr\n"),
            std::string::npos);
}

TEST(Settings, ARewriteKeepsWhatTheGameDoesNotUnderstand) {
  const std::string original =
      "# my settings, by hand\n"
      "[game]\n"
      "map = Hall.mzr   ; the big one\n"
      "colour = purple\n"
      "wall_texture = 99\n"
      "this line is no setting\n"
      "\n"
      "[window]\n"
      "width = 1024\n"
      "\n"
      "; tweaks for another program\n"
      "[other program]\n"
      "speed = 11\n";
  const Settings chosen = Chosen();
  const std::string text = UpdateSettingsText(original, chosen);
  std::vector<std::string> problems;
  EXPECT_EQ(ParseSettings(text, problems), chosen) << text;
  EXPECT_EQ(problems.size(), 1u) << "the line that is no setting stays, and is said again";
  // What the game does not know stays where it was, in its order.
  size_t at = 0;
  for (const char* kept :
       {"# my settings, by hand\n", "[game]\n", "colour = purple\n", "this line is no setting\n",
        "[window]\n", "; tweaks for another program\n", "[other program]\n", "speed = 11\n"}) {
    const size_t found = text.find(kept, at);
    EXPECT_NE(found, std::string::npos) << kept << " in\n" << text;
    if (found != std::string::npos) at = found;
  }
  // Known keys take their values; missing ones join their own section, before the next one.
  EXPECT_NE(text.find("map = Quick.mzr\n"), std::string::npos) << text;
  EXPECT_NE(text.find("wall_texture = 15\n"), std::string::npos) << text;
  const size_t height = text.find("height = 720\n"), other = text.find("[other program]");
  EXPECT_LT(text.find("width = 1280\n"), height) << text;
  EXPECT_LT(height, other) << text;
  EXPECT_GT(text.find("[controls]"), other) << "a section the file lacked comes at the end";
  // A file written whole by the game rewrites to itself when nothing changed.
  EXPECT_EQ(UpdateSettingsText(FormatSettings(chosen), chosen), FormatSettings(chosen));
}

TEST(Settings, MouseVolumeAndPauseChoicesFallBackLikeTheOthers) {
  struct Case {
    const char* text;
    bool mouseLook;
    int sensitivity, volume;
    bool invertY, pauseOnFocusLoss;
    size_t problems;
  };
  const Case cases[] = {
      {"", false, 10, 100, false, true, 0},  // the defaults play as the game always did
      {"[controls]\nmouse_look = on\nmouse_sensitivity = 100\nmouse_invert_y = yes\n"
       "pause_on_focus_loss = off\n[sound]\nvolume = 0\n",
       true, 100, 0, true, false, 0},
      {"[controls]\nmouse_sensitivity = 0\n[sound]\nvolume = 101\n", false, 10, 100, false, true,
       2},
      {"[controls]\nmouse_look = sometimes\n[sound]\nvolume = -1\n", false, 10, 100, false, true,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    const Settings s = ParseSettings(c.text, problems);
    EXPECT_EQ(s.mouseLook, c.mouseLook);
    EXPECT_EQ(s.mouseSensitivity, c.sensitivity);
    EXPECT_EQ(s.volume, c.volume);
    EXPECT_EQ(s.mouseInvertY, c.invertY);
    EXPECT_EQ(s.pauseOnFocusLoss, c.pauseOnFocusLoss);
    EXPECT_EQ(problems.size(), c.problems);
  }
}

// The [keys] section: SDL key names, one or two an action; a name nobody knows or a key given to
// two actions falls back with a line, the rest of the table stands.
TEST(Settings, KeysAreReadByNameAndFallBackLikeTheOthers) {
  namespace vk = plat::vk;
  struct Case {
    const char* text;
    Action action;
    ActionKeys keys;
    size_t problems;
  };
  const Case cases[] = {
      {"", Action::Forward, {vk::Up, 0}, 0},
      {"[keys]\nforward = Up, W\n", Action::Forward, {vk::Up, vk::W}, 0},
      {"[keys]\nforward = up ,  w \n", Action::Forward, {vk::Up, vk::W}, 0},  // any case, blanks
      {"[keys]\nforward = W\n", Action::GhostBack, {0, 0}, 0},  // the yellow ghost's W goes quietly
      {"[keys]\nforward = Up, Warp\n", Action::Forward, {vk::Up, 0}, 1},   // unknown name
      {"[keys]\nforward = Up, W, S\n", Action::Forward, {vk::Up, 0}, 1},   // three keys
      {"[keys]\nforward = W\npause = W\n", Action::Pause, {vk::P, 0}, 1},  // W bound twice
      {"[keys]\nforward = W\npause = W\n", Action::Forward, {vk::W, 0}, 1},
      {"[keys]\nturn_left = Space\n", Action::Restart, {0, 0}, 1},  // restart lost its only key
      {"[keys]\nrestart =\n", Action::Restart, {0, 0}, 0},          // emptied on purpose
      {"[keys]\nteleport = T\n", Action::Forward, {vk::Up, 0}, 0},  // unknown action: ignored
      {"[keys]\npause = Left Shift\n", Action::Pause, {160, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> problems;
    const Settings s = ParseSettings(c.text, problems);
    EXPECT_EQ(s.keys.KeysOf(c.action), c.keys);
    EXPECT_EQ(problems.size(), c.problems);
    for (const std::string& p : problems)
      EXPECT_TRUE(p.rfind("[keys] ", 0) == 0 || p.rfind("line ", 0) == 0) << p;
  }
  // The WASD example of the README: no line, and the file written back reads the same.
  std::vector<std::string> problems;
  const Settings wasd = ParseSettings(
      "[keys]\nforward = Up, W\nback = Down, S\nturn_left = Left, A\nturn_right = Right, D\n",
      problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(wasd.keys.ActionOf(vk::W), Action::Forward);
  EXPECT_EQ(wasd.keys.ActionOf('D'), Action::TurnRight);
  EXPECT_EQ(ParseSettings(FormatSettings(wasd), problems), wasd);
  EXPECT_TRUE(problems.empty());
  // A bad name says which line, which name, and what is used instead.
  problems.clear();
  ParseSettings("[keys]\nforward = Warp\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0], "line 2: forward = Warp: no key is named \"Warp\"; using Up");
  // Its bytes are quoted as every problem line quotes the file: escaped, and cut when long.
  problems.clear();
  ParseSettings("[keys]\nforward = \x1b[2J\xc3\xa9\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(
      problems[0],
      "line 2: forward = \\x1b[2J\\xc3\\xa9: no key is named \"\\x1b[2J\\xc3\\xa9\"; using Up");
  problems.clear();
  ParseSettings("[keys]\nforward = " + std::string(5000, 'Z') + "\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_LT(problems[0].size(), 300u) << problems[0];
  problems.clear();
  ParseSettings("[keys]\nforward = W\npause = W\n", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0],
            "[keys] pause: W is already the key of forward; pause keeps its default keys");
}

TEST(Settings, TheFolderFollowsTheCommandLineThenXdgThenHome) {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg", 1);
  setenv("HOME", "/home/player", 1);
  EXPECT_EQ(SettingsFolder("/somewhere/else"), "/somewhere/else");
  EXPECT_EQ(SettingsFolder(""), "/tmp/xdg/ghostmaze");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(SettingsFolder(""), "/home/player/.config/ghostmaze");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFolder(""), "/home/player/.config/ghostmaze");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFolder(""), "");
  if (xdg) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST(Settings, FilesThatCannotBeReadGiveTheDefaultsAndSaySo) {
  const fs::path dir = FreshFolder("read");
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettingsFile((dir / "settings.ini").string(), problems), Settings{});
  EXPECT_TRUE(problems.empty()) << "no file yet is no problem";

  fs::create_directories(dir / "folder.ini");
  EXPECT_EQ(ReadSettingsFile((dir / "folder.ini").string(), problems), Settings{});
  EXPECT_EQ(problems.size(), 1u);

  // A pipe in the file's place is refused at once: reading it would wait for a writer forever.
  problems.clear();
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
  EXPECT_EQ(ReadSettingsFile((dir / "pipe.ini").string(), problems), Settings{});
  EXPECT_EQ(problems.size(), 1u);

  // Long comments are a player's own business; a file of megabytes is no settings file.
  problems.clear();
  Settings quick;
  quick.map = "Quick.mzr";
  WriteText(dir / "long.ini", "# " + std::string(200 * 1024, 'x') + "\n[game]\nmap = Quick.mzr\n");
  EXPECT_EQ(ReadSettingsFile((dir / "long.ini").string(), problems), quick);
  EXPECT_TRUE(problems.empty()) << problems.front();
  WriteText(dir / "huge.ini", "[game]\nmap = Quick.mzr\n" + std::string(2 << 20, 'x'));
  EXPECT_EQ(ReadSettings((dir / "huge.ini").string(), problems).state,
            SettingsFile::State::Refused);
  EXPECT_EQ(problems.size(), 1u);
  fs::remove_all(dir);
}

TEST(Settings, OnlyAFileOfNoSettingIsRefusedWholeAndAnUnreadableOneIsLeftAlone) {
  const fs::path dir = FreshFolder("states");
  struct Case {
    const char* name;
    std::string text;
    SettingsFile::State state;
  };
  const Case cases[] = {
      {"one NUL", std::string("[game]\nmap = Quick.mzr\n\0\n", 24), SettingsFile::State::Read},
      {"bytes that are no UTF-8 in a comment", "# caf\xe9\n[game]\nmap = Quick.mzr\n",
       SettingsFile::State::Read},
      {"a program",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\0",
                   12),
       SettingsFile::State::Refused},
      {"only comments", "# nothing yet\n", SettingsFile::State::Read},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(dir / "settings.ini", c.text);
    std::vector<std::string> problems;
    const SettingsFile file = ReadSettings((dir / "settings.ini").string(), problems);
    EXPECT_EQ(file.state, c.state);
    if (c.state == SettingsFile::State::Read) {
      EXPECT_EQ(file.text, c.text);
    }
  }
  // A folder or a pipe in the file's place is there but cannot be read.
  fs::remove(dir / "settings.ini");
  fs::create_directories(dir / "settings.ini");
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettings((dir / "settings.ini").string(), problems).state,
            SettingsFile::State::Unreadable);
  ASSERT_EQ(::mkfifo((dir / "pipe.ini").c_str(), 0600), 0);
  EXPECT_EQ(ReadSettings((dir / "pipe.ini").string(), problems).state,
            SettingsFile::State::Unreadable);

  // Moving aside keeps the refused bytes beside the new file.
  WriteText(dir / "refused.ini",
            "\x7f"
            "ELF");
  std::string why;
  ASSERT_TRUE(MoveAside((dir / "refused.ini").string(), why)) << why;
  EXPECT_FALSE(fs::exists(dir / "refused.ini"));
  EXPECT_EQ(ReadText(dir / "refused.ini.bad"),
            "\x7f"
            "ELF");
  fs::remove_all(dir);
}

TEST(Settings, WritingThroughALinkReplacesItsTargetAndKeepsTheLink) {
  const fs::path dir = FreshFolder("link");
  fs::create_directories(dir / "dotfiles");
  fs::create_directories(dir / "config");
  WriteText(dir / "dotfiles" / "ghostmaze.ini", "[game]\nmap = Hall.mzr\n");
  fs::create_symlink("../dotfiles/ghostmaze.ini", dir / "config" / "settings.ini");
  std::string why;
  ASSERT_TRUE(WriteSettingsFile((dir / "config" / "settings.ini").string(), Chosen(), why)) << why;
  EXPECT_TRUE(fs::is_symlink(dir / "config" / "settings.ini"));
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettingsFile((dir / "dotfiles" / "ghostmaze.ini").string(), problems), Chosen());
  // A link whose target is not there yet: the target is made.
  fs::create_symlink("../dotfiles/new.ini", dir / "config" / "dangling.ini");
  ASSERT_TRUE(WriteSettingsFile((dir / "config" / "dangling.ini").string(), Chosen(), why)) << why;
  EXPECT_TRUE(fs::is_symlink(dir / "config" / "dangling.ini"));
  EXPECT_EQ(ReadSettingsFile((dir / "dotfiles" / "new.ini").string(), problems), Chosen());
  fs::remove_all(dir);
}

TEST(Settings, WritingMakesTheFolderAndLeavesNoTemporaryFile) {
  const fs::path dir = FreshFolder("write");
  const fs::path path = dir / "deep" / "er" / "settings.ini";
  std::string why;
  ASSERT_TRUE(WriteSettingsFile(path.string(), Chosen(), why)) << why;
  ASSERT_TRUE(WriteSettingsFile(path.string(), Settings{}, why)) << why;
  std::vector<std::string> problems;
  EXPECT_EQ(ReadSettingsFile(path.string(), problems), Settings{});
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(path.parent_path())) ++files;
  EXPECT_EQ(files, 1);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  // A folder that cannot be made (a file is in the way): a reason, and nothing is written.
  WriteText(dir / "plain", "x");
  EXPECT_FALSE(WriteSettingsFile((dir / "plain" / "settings.ini").string(), Settings{}, why));
  EXPECT_NE(why.find("cannot make the folder"), std::string::npos) << why;
  fs::remove_all(dir);
}

// A write that fails at any step says which in the settings' own words, and the old file stays.
TEST(Settings, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const fs::path dir = FreshFolder("fail");
  const std::string path = (dir / "settings.ini").string();
  const std::pair<const char*, std::string> cases[] = {
      {"OutputFile::Create", "cannot make a temporary file beside it: "},
      {"OutputFile::Write", "cannot write it: "},
      {"OutputFile::Replace", "cannot put it in place: "},
  };
  std::string why;
  ASSERT_TRUE(WriteSettingsFile(path, Chosen(), why)) << why;
  for (const auto& [point, reason] : cases) {
    plat::ScopedFailPoint fail(point);
    EXPECT_FALSE(WriteSettingsFile(path, Settings{}, why)) << point;
    EXPECT_EQ(why, reason + std::strerror(EIO));
    std::vector<std::string> problems;
    EXPECT_EQ(ReadSettingsFile(path, problems), Chosen()) << point;
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++files;
    EXPECT_EQ(files, 1) << point;
  }
  fs::remove_all(dir);
}

// A child writes the two versions in turn as fast as it can and is killed at a random moment;
// whatever it was doing, the file reads back whole, as one version or the other.
TEST(Settings, AWriterKilledMidWriteLeavesTheOldOrTheNewFile) {
  const fs::path dir = FreshFolder("kill");
  const std::string path = (dir / "settings.ini").string();
  // Neither version is the defaults, which an empty or cut file would read as.
  Settings a;
  a.map = "Hall.mzr";
  a.windowHeight = 768;
  const Settings b = Chosen();
  std::string why;
  ASSERT_TRUE(WriteSettingsFile(path, a, why)) << why;
  std::mt19937 rng(12345);
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 100; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (long i = 0;; ++i) {
        std::string ignored;
        WriteSettingsFile(path, i % 2 ? a : b, ignored);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100 + rng() % 3000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<std::string> problems;
    const Settings read = ReadSettingsFile(path, problems);
    ASSERT_TRUE(problems.empty()) << "round " << round << ": " << problems.front();
    ASSERT_TRUE(read == a || read == b) << "round " << round;
    (read == a ? sawA : sawB)++;
  }
  EXPECT_GT(sawA + sawB, 0);
  // What the killed writers left behind is only their private temporary files, never the file.
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "settings.ini" || name.rfind("settings.ini.", 0) == 0) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gm::app
