// End to end with hostile data files and lost output: the game ends with its message (or, for
// a decoration picture, goes on and says why on stderr); it never hangs, and the replay never
// leaves a cut-off file or exits 0 when its output is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "replay_run.h"

namespace fs = std::filesystem;

namespace gm::testing {
namespace {

enum class Kind { Pipe, Folder };

void MakeNonFile(const std::string& path, Kind kind) {
  if (kind == Kind::Pipe)
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  else
    fs::create_directories(path);
}

TEST(ReplayHostile, APipeOrFolderInPlaceOfADataFileEndsWithItsMessage) {
  struct Case {
    const char* file;
    Kind kind;
    const char* says;
  };
  const Case cases[] = {
      {"Maps/Map1.mzr", Kind::Pipe, "Map1.mzr is a pipe (FIFO), not a file"},
      {"Maps/Map1.mzr", Kind::Folder, "Map1.mzr is a folder, not a file"},
      {"Ghost.x", Kind::Folder, "Ghost.x is a folder, not a file"},
      {"Graphics/wall2.bmp", Kind::Pipe, "wall2.bmp is a pipe (FIFO), not a file"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = "nonfile-" + std::to_string(run++);
    TempAppFolder app(name + "-app");
    MakeNonFile(app.Replace(c.file), c.kind);
    const ReplayResult r =
        RunReplay(name, {"--app-dir", app.Path(), ScriptPath("play_default.txt")});
    EXPECT_EQ(r.status, 1) << r.Log();
    const auto messages = r.Of("message");
    ASSERT_EQ(messages.size(), 1u) << r.Log();
    EXPECT_NE(messages[0].Str("text").find(c.says), std::string::npos) << messages[0].line;
    EXPECT_TRUE(r.Of("round").empty()) << r.Log();
  }
}

// A well-formed WAV the game cannot play: 24-bit mono PCM at 22,050 Hz, two silent frames.
std::string Pcm24MonoWave() {
  std::string w;
  const auto put = [&w](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) w.push_back(static_cast<char>(v >> (8 * i)));
  };
  w += "RIFF";
  put(36 + 6, 4);
  w += "WAVEfmt ";
  put(16, 4);
  put(1, 2);          // PCM
  put(1, 2);          // mono
  put(22050, 4);      // frames a second
  put(22050 * 3, 4);  // bytes a second
  put(3, 2);          // bytes a frame
  put(24, 2);         // bits a sample
  w += "data";
  put(6, 4);
  w.append(6, '\0');
  return w;
}

TEST(ReplayHostile, ASoundThatCannotBeReadKeepsTheBoxTextAndTellsWhyOnStderr) {
  struct Case {
    const char* file;
    std::string bytes;  // empty: a pipe
    const char* reason;
  };
  const std::string pcm24 = Pcm24MonoWave();
  const Case cases[] = {
      {"Audio/Ding.wav", pcm24, "unsupported WAV format (24-bit PCM)"},
      {"Audio/Intro.wav", "", "Intro.wav is a pipe (FIFO), not a file"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = "sound-" + std::to_string(run++);
    TempAppFolder app(name + "-app");
    const std::string path = app.Replace(c.file);
    if (c.bytes.empty())
      MakeNonFile(path, Kind::Pipe);
    else
      std::ofstream(path, std::ios::binary) << c.bytes;
    const ReplayResult r =
        RunReplay(name, {"--app-dir", app.Path(), ScriptPath("play_default.txt")});
    EXPECT_EQ(r.status, 1) << r.Log();
    const auto messages = r.Of("message");
    ASSERT_EQ(messages.size(), 1u) << r.Log();
    EXPECT_EQ(messages[0].Str("text"), "Error in Creating 2DSoundBufferFromfile " + path);
    const size_t box = r.err.find("Error in Creating 2DSoundBufferFromfile");
    const size_t reason = r.err.find(c.reason);
    ASSERT_NE(box, std::string::npos) << r.err;
    ASSERT_NE(reason, std::string::npos) << r.err;
    EXPECT_LT(box, reason) << r.err;
  }
}

TEST(ReplayHostile, DamagedMenuPicturesAreToldAndTheGamePlays) {
  TempAppFolder app("decoration-app");
  MakeNonFile(app.Replace("Graphics/ui/title.bmp"), Kind::Pipe);
  MakeNonFile(app.Replace("Graphics/ui/thumb2.bmp"), Kind::Folder);
  // 25 bytes of a BMP whose cut-off header claims 65531 x 65532.
  std::ofstream(app.Replace("Graphics/ui/pointer.bmp"), std::ios::binary)
      << std::string("BM\x19\0\0\0\0\0\0\0\x1a\0\0\0\x0c\0\0\0\xfb\xff\xfc\xff\x01\0\x08", 25);
  // A 2 x 2 BMP of an unknown coding (99), which a decoder would take for raw pixels.
  std::string icon("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0\x63",
                   31);
  icon.resize(70, '\0');
  std::ofstream(app.Replace("Graphics/ui/icon.bmp"), std::ios::binary) << icon;
  const ReplayResult r =
      RunReplay("decoration", {"--app-dir", app.Path(), ScriptPath("play_default.txt")});
  EXPECT_EQ(r.status, 0) << r.Log();
  EXPECT_EQ(r.Of("round").size(), 1u) << r.Log();
  for (const char* says : {"title.bmp is a pipe (FIFO), not a file", "thumb2.bmp is a folder",
                           "pointer.bmp: the file is too short for its 12-byte BMP header",
                           "icon.bmp: unknown BMP compression 99 (the window keeps the desktop's"})
    EXPECT_NE(r.err.find(says), std::string::npos) << says << "\n" << r.err;
}

TEST(ReplayHostile, FileBytesInMessagesKeepTheLogValidJson) {
  TempAppFolder app("bytes-app");
  std::ofstream(app.Replace("Ghost.x"), std::ios::binary)
      << std::string("xof 0302\xff\xfe\x1b\x80 0032\n", 18);
  const ReplayResult r =
      RunReplay("bytes", {"--app-dir", app.Path(), ScriptPath("play_default.txt")});
  EXPECT_EQ(r.status, 1) << r.Log();
  const auto messages = r.Of("message");
  ASSERT_EQ(messages.size(), 1u) << r.Log();
  // JSON escapes the backslash of the message's own escapes.
  EXPECT_NE(messages[0].line.find("unknown .x format \\\"\\\\xff\\\\xfe\\\\x1b\\\\x80\\\""),
            std::string::npos)
      << messages[0].line;
  for (const Event& e : r.events)
    for (const char c : e.line) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << e.line;
}

TEST(ReplayHostile, AMapWithoutCoinsIsCompleteEveryRound) {
  TempAppFolder app("no-coins-app");
  app.UseMapAsMap1(MapPath("no_coins.mzr"));
  const ReplayResult r =
      RunReplay("no-coins", {"--app-dir", app.Path(), ScriptPath("no_coins.txt")});
  ASSERT_EQ(r.status, 0) << r.Log();
  // Each round is complete at once; held Space restarts once per turn of event processing (it
  // once restarted for good inside one frame), and the script's end still comes.
  std::string order;
  for (const Event& e : r.events)
    if (e.ev == "round" || e.ev == "complete" || e.ev == "restart")
      order += e.ev == "round" ? "R" : e.ev == "complete" ? "C" : "+";
  ASSERT_GE(order.size(), 5u) << r.Log();
  EXPECT_EQ(order.substr(0, 5), "RC+RC") << order;
  for (size_t i = 0; i + 3 <= order.size(); i += 3) EXPECT_EQ(order.substr(i, 2), "RC") << order;
  EXPECT_EQ(order.back(), 'C') << order;
  EXPECT_EQ(r.events.back().Str("reason"), "script");
  EXPECT_EQ(r.Of("round").front().Num("coins"), 0);
}

// The file-size limit of the shell stands in for a full disk: writes past it fail.
const char* const kSmallDisk = "trap '' XFSZ; ulimit -f 16;";

TEST(ReplayHostile, ALostLogOrScreenshotExitsOneAndLeavesNoCutOffFile) {
  // The trace makes the log too large for the "disk": it is lost, and said so.
  ReplayResult r = RunReplay("lost-log", {"--trace", ScriptPath("walk_map1.txt")}, {}, kSmallDisk);
  EXPECT_EQ(r.status, 1) << r.Log();
  EXPECT_NE(r.err.find("output lost: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("events.jsonl: cannot write the file"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(r.outDir + "/events.jsonl"));

  // Without the trace the log fits, the screenshot does not.
  r = RunReplay("lost-shot", {ScriptPath("walk_map1.txt")}, {}, kSmallDisk);
  EXPECT_EQ(r.status, 1) << r.Log();
  EXPECT_NE(r.err.find("screenshot lost: "), std::string::npos) << r.err;
  ASSERT_FALSE(r.events.empty()) << r.err;
  EXPECT_EQ(r.events.back().ev, "end");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(r.outDir)) files.push_back(e.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"events.jsonl"});
}

// The script is the user's command input: a device or a pipe nobody writes to is refused with
// its reason (never read for good), while a script through a pipe (the shell's <(...)) plays.
TEST(ReplayHostile, TheScriptIsReadThroughTheDataFileGate) {
  const std::string dir = FreshFolder("script-gate-files");
  const std::string fifo = dir + "/no-writer.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* name;
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"zero", "/dev/zero", "/dev/zero is a device, not a file (cannot read the script)"},
      {"no writer", fifo, "no-writer.txt: nothing came through the pipe for 10000 ms"},
      {"folder", dir, "is a folder, not a file (cannot read the script)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReplayResult r =
        RunReplay(std::string("script-gate-") + c.name, {c.path}, {}, MemoryCap(2000000));
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A script through a pipe plays as from a file.
  const ReplayResult piped = RunReplay("script-gate-pipe", {"/dev/stdin"}, {},
                                       "printf 'at 500 shot game a.png\nat 600 end\n' |");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_TRUE(fs::exists(piped.outDir + "/a.png")) << piped.Log();
}

// A run that could not do all it was told exits 1: a command with nothing to act on, or settings
// that could not be written.
TEST(ReplayHostile, ASkippedCommandOrALostSettingsFileExitsOne) {
  ReplayResult r = RunReplay("skipped-click", {ScriptPath("settings_play.txt")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("no menu window; click Label4 is skipped"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 script command was skipped"), std::string::npos) << r.err;

  const std::string dir = FreshFolder("lost-settings-files");
  std::ofstream(dir + "/in-the-way") << "a file where the settings folder should be";
  r = RunReplay("lost-settings",
                {"--config-dir", dir + "/in-the-way/config", ScriptPath("play_default.txt")});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("output lost: the settings in --config-dir"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace gm::testing
