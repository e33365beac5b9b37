/*
 * Turns the command line into a ReplayOptions and supplies the help text that describes it. The
 * parser makes one pass over the arguments, and each option's value is checked and stored before
 * the next argument is looked at. Bad input leaves by a thrown UsageError whose message names the
 * problem, so a caller gets either a complete set of options or none. No file or folder is opened
 * here: paths are stored as typed. Option names, limits and some defaults are written out again in
 * the help text, so a change to one belongs in both.
 */
#include "replay/replay_options.h"

#include <cstdio>

#include "level/random_maze_size.h"
#include "replay/replay_numbers.h"

namespace gm::replay {

namespace {

// Largest side in pixels; both the check in ParseSize and the --size error message use it.
constexpr int kMaxSide = 4096;
// A pass of a millisecond makes the splash's ten seconds ten thousand passes (seconds of real
// time); shorter ones would keep a run in the splash for minutes.
constexpr double kMinPassMs = 1, kMaxPassMs = 60000;

// WxH with both sides in 1..kMaxSide.
bool ParseSize(const std::string& text, int& w, int& h) {
  // The first x splits the text: "800x600" gives "800" and "600". With "8x6x4" the second part is
  // "6x4", which is not a whole number, so the text is refused.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long long a = 0, b = 0;
  if (!ParseWhole(text.substr(0, x), a) || !ParseWhole(text.substr(x + 1), b)) return false;
  // The range is tested while the sides are still long long, because a cast to int first could
  // turn a huge number into a small one that passes. w and h are written after every test, so a
  // refused text leaves the caller's size as it was.
  if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

// Starts at 1 because argv[0] is the program's name. Options may stand before or after the script,
// and an option given twice keeps its last value.
ReplayOptions ParseCommandLine(int argc, const char* const* argv) {
  ReplayOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the option's value and moves i past it, so a branch must call it
    // once and keep the result. The value is taken whatever it looks like: "--out --trace" makes
    // "--trace" the folder and leaves tracing off.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later on the line still throws even when help
      // was asked for.
      o.help = true;
    } else if (arg == "--app-dir") {
      o.appDir = value();
      // An empty argument, as a shell passes for "", is present in argv and gets through value(),
      // so it needs its own test.
      if (o.appDir.empty()) throw UsageError("--app-dir needs a folder");
    } else if (arg == "--size") {
      const std::string v = value();
      if (!ParseSize(v, o.width, o.height))
        throw UsageError("--size " + v + ": expected WxH, each side 1 to " +
                         std::to_string(kMaxSide));
      o.sizeGiven = true;
    } else if (arg == "--config-dir") {
      o.configDir = value();
      if (o.configDir.empty()) throw UsageError("--config-dir needs a folder");
    } else if (arg == "--seed") {
      const std::string v = value();
      long long n = 0;
      // The limits are those of uint32_t and are tested before the cast, which would wrap:
      // 4294967296 would become 0 and -1 would become 4294967295.
      if (!ParseWhole(v, n) || n < 0 || n > 0xFFFFFFFFll)
        throw UsageError("--seed " + v + ": expected a whole number 0 to 4294967295");
      o.seed = static_cast<uint32_t>(n);
    } else if (arg == "--pass-ms") {
      const std::string v = value();
      double ms = 0;
      // Written as !(ms >= kMinPassMs) rather than ms < kMinPassMs so that a NaN would be refused
      // too, since every ordered comparison with NaN is false. The message below spells out the
      // limits as text, so it must change along with the two constants.
      if (!ParseNumber(v, ms) || !(ms >= kMinPassMs) || ms > kMaxPassMs)
        throw UsageError("--pass-ms " + v + ": expected a number from 1 to 60000");
      o.passMs = ms;
    } else if (arg == "--out") {
      o.outDir = value();
      if (o.outDir.empty()) throw UsageError("--out needs a folder");
    } else if (arg == "--trace") {
      o.trace = true;
    } else if (arg == "--bench") {
      o.bench = true;
    } else if (arg == "--real-time") {
      o.realTime = true;
    } else if (arg == "--no-vsync") {
      o.noVsync = true;
    } else if (arg == "--map") {
      o.mapFile = value();
      if (o.mapFile.empty()) throw UsageError("--map needs a file");
    } else if (arg == "--play") {
      o.playAtOnce = true;
    } else if (arg == "--maze-seed") {
      const std::string v = value();
      long long n = 0;
      if (!ParseWhole(v, n) || n < 0 || n > 0xFFFFFFFFll)
        throw UsageError("--maze-seed " + v + ": expected a whole number 0 to 4294967295");
      o.mazeSeed = static_cast<uint32_t>(n);
    } else if (arg == "--maze-size") {
      const std::string v = value();
      const std::optional<int> size = RandomMazeSizeNamed(v);
      // Tests whether a size was found, not the number inside, so a found size numbered 0 is
      // accepted.
      if (!size) throw UsageError("--maze-size " + v + ": expected SMALL, MEDIUM or LARGE");
      o.mazeSize = *size;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError("unknown option " + arg);
    } else if (o.scriptPath.empty()) {
      o.scriptPath = arg;
    } else {
      throw UsageError("one script only (" + o.scriptPath + " and " + arg + ")");
    }
  }
  // Checked after the loop because the script may be the last argument; --help alone is enough
  // without one.
  if (!o.help && o.scriptPath.empty()) throw UsageError("no script given");
  return o;
}

std::string UsageText() {
  char passMs[32];
  // %g drops trailing zeros, so a default of 12.50 would read "12.5"; it also rounds to six
  // significant digits, and the longest such text fits easily in 32 characters.
  std::snprintf(passMs, sizeof passMs, "%g", kDefaultPassMs);
  // The first run of literals is made a std::string because + cannot join two character arrays;
  // passMs and the rest are then appended to it.
  return std::string(
             "usage: ghostmaze-replay [--app-dir DIR] [--size WxH] [--seed N] [--pass-ms X]\n"
             "                        [--out DIR] [--trace] [--bench] [--real-time] [--no-vsync]\n"
             "                        [--config-dir DIR] [--map FILE] [--play]\n"
             "                        [--maze-seed N] [--maze-size SIZE] SCRIPT\n"
             "Plays the game headless on a virtual clock, driven by SCRIPT.\n"
             "  --app-dir DIR  the application folder (default: the built one)\n"
             "  --size WxH     the game window's client size (default 800x600)\n"
             "  --seed N       the random seed (default 1)\n"
             "  --pass-ms X    virtual milliseconds per event processing (default ") +
         passMs +
         ", 1 to 60000)\n"
         "  --out DIR      where screenshots and events.jsonl go (default: .)\n"
         "  --config-dir DIR  read DIR/settings.ini at the start and write it at the end, as\n"
         "                 the game does, with DIR/Maps as the player's own maps folder\n"
         "                 (without it the replay touches no settings and no player maps)\n"
         "  --map FILE     a map file from anywhere, chosen in the menu (as ghostmaze FILE)\n"
         "  --play         PLAY as soon as the menu is up (as ghostmaze --play)\n"
         "  --maze-seed N  choose RANDOM MAZE, its first maze from seed N (as ghostmaze\n"
         "                 --seed N); without it random mazes start from --seed's number\n"
         "  --maze-size SIZE  RANDOM MAZE's size: SMALL, MEDIUM or LARGE\n"
         "  --trace        also log every steering step and ghost tick\n"
         "  --bench        print frames, steps, real seconds and frames per second\n"
         "  --real-time    play on the real clock: script times are real ms, passes take\n"
         "                 what they take and frames are paced as in the game (--pass-ms is\n"
         "                 ignored); --bench then also gives each phase's CPU load\n"
         "  --no-vsync     no vsync and no frame cap, as ghostmaze --no-vsync\n"
         "SCRIPT: one command a line, T in virtual ms (the splash takes the first 10000):\n"
         "  at T key NAME down|up    NAME: Left Right Up Down PageUp PageDown Z X Q W A S\n"
         "                           Space Esc F11 (F11 switches full screen) Tab Enter\n"
         "                           Shift, or any key as SDL names it (P M D Escape ...)\n"
         "  at T pad BUTTON down|up  BUTTON: a b x y back start leftshoulder rightshoulder\n"
         "                           dpup dpdown dpleft dpright (and guide, the sticks')\n"
         "  at T pad AXIS VALUE      AXIS: leftx lefty rightx righty (-1 to 1),\n"
         "                           lefttrigger righttrigger (0 to 1)\n"
         "  at T pad connect|disconnect  (a pad command plugs the virtual pad in if needed)\n"
         "  at T move menu X Y       at T click menu X Y       at T click NAME\n"
         "  at T shot game FILE.png  at T shot menu FILE.png\n"
         "  at T resize W H          at T close game|menu      at T end\n"
         "  at T signal TERM|INT|HUP  at T minimize game        at T restore game\n"
         "  at T drop game|menu FILE  a file manager drops FILE (from the script's folder)\n"
         "  at T focus lost|gained   (the desktop takes the keyboard away or gives it back)\n"
         "  at T pause               (the pause key: pauses a live round or resumes it)\n"
         "  at T mouse move DX DY    (mouse travel, turning the view with mouse_look on)\n"
         "click NAME clicks a menu control by its name: Label6 SELECT THE MAP, Label4 PLAY,\n"
         "Label5 QUIT, Label7 Back, OptionsCommand OPTIONS and its rows (FullScreenRow,\n"
         "VolumeUp, KeysRow, OptionsBack, ...), Key_forward and the other actions' rows\n"
         "(a key pressed next is that action's key), KeysBack.\n"
         "Keys, close, signal, minimize, restore, focus and the mouse reach the game at the\n"
         "moment it asks for\n"
         "the keys, even in a loop that processes no events; the other commands wait for\n"
         "event processing.\n"
         "A script without an end ends the game 1000 virtual ms after its last command.\n"
         "events.jsonl and screenshots appear whole or not at all (written beside their name\n"
         "and renamed); the log of a run that dies is left in .events.jsonl.XXXXXX.\n"
         "Exit status: 0 game ended (Esc, close, QUIT, signal, script), 1 error report or lost\n"
         "output (a full disk), 2 bad command line or script.\n";
}

}  // namespace gm::replay
