// The settings file end to end: the replay with --config-dir reads it as the game does (the menu
// opens with the remembered choices, the splash may be skipped, the window takes its size) and
// writes the choices back at the end; a bad or stale file is reported and played around; and
// without --config-dir the replay touches no settings at all.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/image/image.h"
#include "replay_run.h"

namespace gm::testing {
namespace {

namespace fs = std::filesystem;

// Runs the same script from two starting points and looks for the expected lines in the file
// written at the end. The wall texture goes from its default 2 to 3, but a remembered 15, the
// highest number accepted, stays 15; the floor goes from 9 to 10, and the check box flips from
// whatever it was.
TEST(ReplaySettings, TheMenusChoicesAndTheWindowAreRememberedAtTheEnd) {
  // The script steps to the next map and texture and flips the check box: from the defaults,
  // and from remembered choices, where the chooser and the check box start.
  struct Case {
    const char* name;
    const char* before;  // the settings file before the run, or nullptr for none
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"defaults",
       nullptr,
       {"map = Quick.mzr", "wall_texture = 3", "floor_texture = 4", "transparent_ghosts = false",
        "skip_splash = false", "width = 800", "height = 600", "full_screen = true"}},
      {"remembered",
       "[game]\nmap = Hall.mzr\nwall_texture = 15\nfloor_texture = 9\n"
       "transparent_ghosts = false\n",
       {"map = Labyrinth.mzr", "wall_texture = 15", "floor_texture = 10",
        "transparent_ghosts = true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that the second does not start from the file the first one wrote.
    const fs::path config = FreshFolder(std::string("settings-choose-config-") + c.name);
    // With nullptr the folder stays empty and the replay starts from its defaults.
    if (c.before) WriteFile(config / "settings.ini", c.before);
    const ReplayResult r =
        RunReplay(std::string("settings-choose-") + c.name,
                  {"--config-dir", config.string(), ScriptPath("settings_choose.txt")});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    ASSERT_EQ(r.Of("round").size(), 1u) << r.Log();
    const std::string text = ReadFile(config / "settings.ini");
    // The line end is part of the search, so that "wall_texture = 1" could not pass on a file that
    // holds "wall_texture = 15".
    for (const std::string& line : c.after)
      EXPECT_NE(text.find(line + "\n"), std::string::npos) << line << "\n" << text;
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(config)) ++files;
    EXPECT_EQ(files, 1) << "no temporary file is left";
  }
}

// The three endings share one script text up to the choices and differ only in the last lines, so
// a difference in what is saved comes from the way of leaving.
TEST(ReplaySettings, AGameThatEndsAtTheMenuKeepsWhatWasChosenThere) {
  // Choices made, Back, then the game ends without a round: each way of leaving saves them, and
  // a stale map line is replaced so its warning is not repeated at the next start.
  const std::string chosen = ReadFile(ScriptPath("settings_quit_at_menu.txt"));
  struct Ending {
    const char* name;
    const char* lines;
  };
  const Ending endings[] = {
      {"quit", "at 10700 click Label5\n"},
      {"esc", "at 10700 key Esc down\nat 10750 key Esc up\n"},
      {"close", "at 10700 close menu\n"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    const fs::path config = FreshFolder(std::string("settings-menu-end-config-") + e.name);
    WriteFile(config / "settings.ini", "[game]\nmap = Gone.mzr\n");
    // The script lies beside the config folder, not in it. That parent folder is shared by the
    // tests of this process, so the name carries the ending.
    const fs::path script = config.parent_path() / (std::string("menu-end-") + e.name + ".txt");
    // The ending is appended as it is, so the shared script has to end with a line break and its
    // steps have to come before 10700.
    WriteFile(script, chosen + e.lines);
    const ReplayResult r = RunReplay(std::string("settings-menu-end-") + e.name,
                                     {"--config-dir", config.string(), script.string()});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    // Without a round, the saved choices can only come from leaving the menu, not from starting to
    // play.
    EXPECT_TRUE(r.Of("round").empty()) << r.Log();
    EXPECT_NE(r.err.find("Gone.mzr, is no longer in"), std::string::npos) << r.err;
    const std::string text = ReadFile(config / "settings.ini");
    // The missing map falls back to Map1.mzr, and the chooser steps on from there to Quick.mzr, as
    // it does from the defaults.
    for (const char* line :
         {"map = Quick.mzr", "wall_texture = 3", "floor_texture = 4", "transparent_ghosts = false"})
      EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
  }
}

// The run ends at 500 ms, while the splash still shows and before the menu could take a choice.
// Both remembered values differ from the defaults, so a file overwritten with defaults would fail
// here.
TEST(ReplaySettings, EndingInTheSplashLeavesTheChoicesAlone) {
  const fs::path config = FreshFolder("settings-splash-end-config");
  const std::string before = "[game]\nmap = Hall.mzr\nwall_texture = 15\n";
  WriteFile(config / "settings.ini", before);
  const fs::path script = config.parent_path() / "splash-end.txt";
  WriteFile(script, "at 500 end\n");
  const ReplayResult r =
      RunReplay("settings-splash-end", {"--config-dir", config.string(), script.string()});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  const std::string text = ReadFile(config / "settings.ini");
  for (const char* line : {"map = Hall.mzr", "wall_texture = 15"})
    EXPECT_NE(text.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << text;
}

// Each remembered value differs from its default, and wall 5 and floor 7 differ from each other,
// so that neither a setting ignored nor the two textures swapped goes unnoticed.
TEST(ReplaySettings, TheRememberedChoicesAreWhereTheGameStarts) {
  const fs::path config = FreshFolder("settings-play-config");
  WriteFile(config / "settings.ini",
            "[game]\nmap = Hall.mzr\nwall_texture = 5\nfloor_texture = 7\n"
            "transparent_ghosts = false\nskip_splash = true\nfuture_option = 3\n"
            "[window]\nwidth = 1024\nheight = 768\n");
  const ReplayResult r = RunReplay(
      "settings-play", {"--config-dir", config.string(), ScriptPath("settings_play.txt")});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  // The whole error output must be empty, so a warning about future_option, or about any of the
  // known keys, fails the test.
  EXPECT_EQ(r.err, "") << "an unknown key is no problem";
  const auto rounds = r.Of("round");
  ASSERT_EQ(rounds.size(), 1u) << r.Log();
  EXPECT_LT(rounds[0].t, 1000) << "no splash";
  EXPECT_EQ(rounds[0].Str("map"), "Hall.mzr");
  EXPECT_EQ(rounds[0].Num("wall"), 5);
  EXPECT_EQ(rounds[0].Num("floor"), 7);
  EXPECT_EQ(rounds[0].Num("transparent"), 0);
  // The picture the script takes has the window's size, which shows that the size was applied and
  // not just read.
  const plat::Image shot = plat::LoadImageFile(r.outDir + "/start.png");
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
}

// Both sizes pass the reader, 16384 being its upper limit, so it is the check against the display
// that has to cut them. One buffer of 16384 x 16384 at four bytes a pixel would take 1 GiB.
TEST(ReplaySettings, ARememberedSizeLargerThanTheScreenIsCutToItAndMended) {
  // The headless display is 1024 x 768; the reader takes sides up to 16384.
  for (const char* side : {"8192", "16384"}) {
    SCOPED_TRACE(side);
    const fs::path config = FreshFolder(std::string("settings-huge-config-") + side);
    WriteFile(config / "settings.ini",
              std::string("[game]\nskip_splash = true\n[window]\nwidth = ") + side +
                  "\nheight = " + side + "\n");
    // The empty braces stand for no extra environment variables; they are there to reach the setUp
    // argument. Under the address sanitizer MemoryCap gives no limit, and the checks on the
    // message, picture and file do the work alone.
    const ReplayResult r =
        RunReplay(std::string("settings-huge-") + side,
                  {"--config-dir", config.string(), ScriptPath("settings_play.txt")}, {},
                  MemoryCap(4000000));  // the unmended size needed gigabytes
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    EXPECT_NE(r.err.find(std::string("the remembered window size ") + side + " x " + side +
                         " does not fit (the display's usable area is 1024 x 768); the window "
                         "opens at 1024 x 768"),
              std::string::npos)
        << r.err;
    const plat::Image shot = plat::LoadImageFile(r.outDir + "/start.png");
    EXPECT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.height, 768);
    const std::string text = ReadFile(config / "settings.ini");
    // Searched as one piece, so both sides must be mended and stand next to each other, width
    // first.
    EXPECT_NE(text.find("width = 1024\nheight = 768\n"), std::string::npos) << text;
  }
}

// The stale file is readable with two bad values, and each gets its own message while the run goes
// on with Map1.mzr and wall 2. The damaged file is refused whole, so it must also survive under
// another name.
TEST(ReplaySettings, StaleOrBadSettingsFallBackWithALineEach) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because the damaged content has zero bytes in it. Its
    // explicit length keeps them; without it the text would end at the first one. The literal is
    // split after \x7f since the E that follows would be read as another hex digit.
    std::string file;
    std::vector<std::string> said;
    bool movedAside = false;
  };
  const Case cases[] = {
      {"stale",
       "[game]\nmap = Gone.mzr\nwall_texture = 99\nskip_splash = true\n",
       {"Gone.mzr, is no longer in", "wall_texture = 99: expected a texture number 1 to 15"}},
      {"damaged",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\0",
                   12),
       {"damaged"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path config = FreshFolder(std::string("settings-bad-config-") + c.name);
    WriteFile(config / "settings.ini", c.file);
    const ReplayResult r =
        RunReplay(std::string("settings-bad-") + c.name,
                  {"--config-dir", config.string(), ScriptPath("play_default.txt")});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << r.err;
    const auto rounds = r.Of("round");
    ASSERT_FALSE(rounds.empty()) << r.Log();
    EXPECT_EQ(rounds[0].Str("map"), "Map1.mzr");
    EXPECT_EQ(rounds[0].Num("wall"), 2);
    // Played around, then replaced by a good file; a file refused whole is kept beside it.
    EXPECT_NE(ReadFile(config / "settings.ini").find("map = Map1.mzr"), std::string::npos);
    if (c.movedAside) {
      // Compared byte for byte, zero bytes included, so the player's file is kept exactly as it
      // was.
      EXPECT_EQ(ReadFile(config / "settings.ini.bad"), c.file);
      EXPECT_NE(r.err.find("it is moved aside to settings.ini.bad"), std::string::npos) << r.err;
    }
  }
}

// Puts something that is not a regular file where settings.ini belongs. The run must still play to
// its end, say that it saves nothing, and leave the thing in place as the kind it was.
TEST(ReplaySettings, AFileThatIsThereButCannotBeReadIsLeftAlone) {
  for (const char* kind : {"folder", "pipe"}) {
    SCOPED_TRACE(kind);
    const fs::path config = FreshFolder(std::string("settings-unreadable-config-") + kind);
    const fs::path file = config / "settings.ini";
    if (std::string(kind) == "folder") {
      // The folder is given content, so that removing it as if it were an empty one would fail.
      // The count below does not descend into it and still finds one entry.
      fs::create_directories(file / "inside");
    } else {
      // Opening a pipe to read normally waits until someone opens it to write, and nobody does
      // here. A replay that waited would be stopped by RunReplay's time limit, and the status
      // check would fail.
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    const ReplayResult r =
        RunReplay(std::string("settings-unreadable-") + kind,
                  {"--config-dir", config.string(), ScriptPath("settings_choose.txt")});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    EXPECT_NE(r.err.find("this run's choices are not saved"), std::string::npos) << r.err;
    // Each pair of checks holds for both kinds: the entry is a folder exactly when one was made,
    // and a pipe exactly when one was made.
    EXPECT_EQ(fs::is_directory(file), std::string(kind) == "folder");
    EXPECT_EQ(fs::is_fifo(file), std::string(kind) == "pipe");
    int files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(config)) ++files;
    EXPECT_EQ(files, 1) << "nothing is written beside it";
  }
}

// The file has a byte order mark, a comment, \r\n line ends, a key and a section the game does not
// know, and no height. After the run those parts must still be there, with the changed map and the
// added lines in the same line ends.
TEST(ReplaySettings, ARewriteKeepsTheFilesOwnLinesEndsAndLink) {
  const fs::path root = FreshFolder("settings-rewrite-files");
  const std::string own =
      "\xEF\xBB\xBF# mine\r\n[game]\r\ncolour = purple\r\nmap = Hall.mzr\r\n\r\n"
      "[window]\r\nwidth = 1024\r\n[other program]\r\nspeed = 11\r\n";
  WriteFile(root / "dotfiles" / "ghostmaze.ini", own);
  fs::create_directories(root / "config");
  // A relative link target is resolved from the link's own folder, so from config it leads up to
  // root and down into dotfiles.
  fs::create_symlink("../dotfiles/ghostmaze.ini", root / "config" / "settings.ini");
  const ReplayResult r = RunReplay("settings-rewrite", {"--config-dir", (root / "config").string(),
                                                        ScriptPath("settings_choose.txt")});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  // Writing a new file over settings.ini would replace the link and leave the real file old, so
  // the link is checked here and the text is read from its target.
  EXPECT_TRUE(fs::is_symlink(root / "config" / "settings.ini"));
  const std::string text = ReadFile(root / "dotfiles" / "ghostmaze.ini");
  // The second window line shows that the missing height goes into its own section, right after
  // width, and not to the end of the file. [keys] was not in the file and is added.
  for (const char* kept :
       {"\xEF\xBB\xBF# mine\r\n[game]\r\ncolour = purple\r\n", "map = Labyrinth.mzr\r\n",
        "[window]\r\nwidth = 1024\r\nheight = 600\r\n", "[other program]\r\nspeed = 11\r\n",
        "[keys]\r\n"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
}

TEST(ReplaySettings, MapNamesWithABackslashOrOddBytesArePlayedRememberedAndLogged) {
  struct Case {
    std::string name;     // the map file's, without .mzr
    std::string written;  // as the settings file holds it
    std::string logged;   // as events.jsonl holds it
  };
  const Case cases[] = {{"back\\slash", "back\\\\slash", "back\\\\slash"},
                        {"\xff\xfe\x80", "\\xff\\xfe\\x80", "\\ufffd\\ufffd\\ufffd"},
                        {" lead", "\\x20lead", " lead"},
                        {".hidden", ".hidden", ".hidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // The folder names repeat from case to case, which works because FreshFolder empties them, so
    // no map or settings of an earlier case are left.
    TempAppFolder app("settings-names-app");
    app.AddMap(MapPath("two_coins.mzr"), c.name);
    const fs::path config = FreshFolder("settings-names-config");
    // Remembered by an earlier run; this one changes the textures, so the file is written anew.
    WriteFile(config / "settings.ini",
              "[game]\nskip_splash = true\nwall_texture = 9\nmap = " + c.written + ".mzr\n");
    const ReplayResult r =
        RunReplay("settings-names", {"--app-dir", app.Path(), "--config-dir", config.string(),
                                     ScriptPath("settings_play.txt")});
    ASSERT_EQ(r.status, 0) << r.Log() << r.err;
    // No message means that the written form was read back and matched a file in the maps folder.
    EXPECT_EQ(r.err, "");
    const auto rounds = r.Of("round");
    ASSERT_EQ(rounds.size(), 1u) << r.Log();
    EXPECT_NE(rounds[0].line.find("\"map\": \"" + c.logged + ".mzr\""), std::string::npos)
        << rounds[0].line;
    EXPECT_EQ(rounds[0].Num("wall"), 9);
    const std::string text = ReadFile(config / "settings.ini");
    EXPECT_NE(text.find("map = " + c.written + ".mzr\n"), std::string::npos) << text;
  }
}

// Both places where a settings file is usually looked up, XDG_CONFIG_HOME and .config under HOME,
// hold wall texture 9. Reading either would show as 9 in the round instead of the default 2.
TEST(ReplaySettings, WithoutConfigDirNoSettingsAreReadOrWritten) {
  const fs::path home = FreshFolder("settings-hermetic-home");
  WriteFile(home / ".config" / "ghostmaze" / "settings.ini", "[game]\nwall_texture = 9\n");
  WriteFile(home / "xdg" / "ghostmaze" / "settings.ini", "[game]\nwall_texture = 9\n");
  const ReplayResult r =
      RunReplay("settings-hermetic", {ScriptPath("play_default.txt")},
                {{"HOME", home.string()}, {"XDG_CONFIG_HOME", (home / "xdg").string()}});
  ASSERT_EQ(r.status, 0) << r.Log() << r.err;
  const auto rounds = r.Of("round");
  ASSERT_FALSE(rounds.empty());
  EXPECT_EQ(rounds[0].Num("wall"), 2) << "the player's settings are not read";
  // Compared whole, since a rewrite that kept the texture but added other keys would also count as
  // touching the player's file.
  EXPECT_EQ(ReadFile(home / "xdg" / "ghostmaze" / "settings.ini"), "[game]\nwall_texture = 9\n");
  EXPECT_EQ(ReadFile(home / ".config" / "ghostmaze" / "settings.ini"),
            "[game]\nwall_texture = 9\n");
}

}  // namespace
}  // namespace gm::testing
