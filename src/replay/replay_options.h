// The command line of ghostmaze-replay.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace gm::replay {

// A bad command line or script: the driver prints it and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr double kDefaultPassMs = 11;  // every pass of the round loop takes a step
// The game window's own default size (checked against frmMain's in replay_driver.cpp).
inline constexpr int kDefaultWidth = 800, kDefaultHeight = 600;

struct ReplayOptions {
  std::string appDir;  // empty: the built application folder
  int width = kDefaultWidth, height = kDefaultHeight;
  bool sizeGiven = false;  // --size was on the command line: it wins over a remembered size
  std::string configDir;   // --config-dir: play with the settings there; empty: none at all
  uint32_t seed = 1;
  double passMs = kDefaultPassMs;
  std::string outDir = ".";
  bool trace = false;
  bool bench = false;
  bool realTime = false;  // the real clock: script times are real ms, frames paced as in the game
  bool noVsync = false;
  bool help = false;
  std::string scriptPath;
  std::string mapFile;      // --map FILE: as ghostmaze FILE, the menu opens with it chosen
  bool playAtOnce = false;  // --play
  // --maze-seed N: RANDOM MAZE chosen, its first maze from N (without it from --seed's number)
  std::optional<uint32_t> mazeSeed;
  int mazeSize = -1;  // --maze-size SIZE: an index of kRandomMazeSizes; -1 the remembered one
};

// Parses argv[1..argc-1]. Throws UsageError naming the offending argument; --help needs no
// script.
ReplayOptions ParseCommandLine(int argc, const char* const* argv);

// The --help text.
std::string UsageText();

}  // namespace gm::replay
