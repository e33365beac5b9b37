// The game's command line: a table of options (command_line.cpp) read into one struct.
// Adding an option is one row in the table and, when it carries a setting, one field here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace gm::app {

struct CommandLine {
  enum class Action { Play, ShowHelp, ShowVersion, BadUsage };
  Action action = Action::Play;
  std::string problem;                // BadUsage: what was wrong, e.g. "unknown option --fast"
  std::optional<std::string> appDir;  // --app-dir DIR
  std::string configDir;              // --config-dir DIR; empty: the usual settings folder
  bool skipSplash = false;            // --skip-splash
  bool noVsync = false;               // --no-vsync
  std::string mapFile;                // MAP.mzr: a map file anywhere, chosen in the menu
  bool playAtOnce = false;            // --play: start the round without waiting in the menu
  std::optional<uint32_t> seed;       // --seed N: RANDOM MAZE chosen, its first maze from N
  std::optional<int> mazeSize;        // --maze-size SIZE: RANDOM MAZE's size, an index
};

// Reads argv[1..argc-1]. Options with a value take it as the next argument or after '='
// (--app-dir DIR, --app-dir=DIR). The first --help or --version wins over what follows. One
// argument that is not an option names a map file (a file manager opens maps this way); "--"
// ends the options, so a map named "-x.mzr" can be given too.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text printed by --help and, on stderr, after a bad command line.
std::string UsageText(const std::string& program);

// The text printed by --version.
std::string VersionText();

}  // namespace gm::app
