/*
 * Turns the program's arguments into a CommandLine and builds the usage and version texts. One
 * table of options drives both parsing and help: the parser looks a name up there, checks whether
 * a value is due and lets the entry's function write it into the result. Errors are not thrown but
 * come back as a line whose action is BadUsage, with the reason in its problem text.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <span>

#include "level/random_maze_size.h"

#ifndef GHOSTMAZE_VERSION
#define GHOSTMAZE_VERSION "unknown"
#endif

namespace gm::app {

namespace {

using Action = CommandLine::Action;

// The argument field also decides parsing: nullptr means a value is refused, anything else means
// one is required. Since apply is a plain function pointer, the table's lambdas cannot capture
// anything.
struct Option {
  const char* name;      // "--app-dir"
  const char* argument;  // the value's placeholder in the usage ("DIR"), or nullptr for none
  const char* help;
  void (*apply)(CommandLine& line, const std::string& value);
};

// Starts from a fresh CommandLine, so whatever was parsed before the error is dropped.
CommandLine Bad(std::string problem) {
  CommandLine c;
  c.action = Action::BadUsage;
  c.problem = std::move(problem);
  return c;
}

// Every option the game knows, in the order the usage lists them.
constexpr Option kOptions[] = {
    {"--app-dir", "DIR", "read maps, graphics and sounds from DIR (as GHOSTMAZE_APP_DIR does)",
     [](CommandLine& c, const std::string& v) { c.appDir = v; }},
    {"--config-dir", "DIR", "keep the settings in DIR (default ~/.config/ghostmaze)",
     [](CommandLine& c, const std::string& v) { c.configDir = v; }},
    {"--skip-splash", nullptr, "go straight to the menu, without the ten-second splash",
     [](CommandLine& c, const std::string&) { c.skipSplash = true; }},
    {"--no-vsync", nullptr,
     "draw frames as fast as the machine can (no vsync, no frame cap), for benchmarks; the "
     "game's speed stays the same",
     [](CommandLine& c, const std::string&) { c.noVsync = true; }},
    {"--seed", "N",
     "choose RANDOM MAZE, its first maze carved from seed N (0 to 4294967295): the seed the map "
     "screen shows plays that maze again",
     [](CommandLine& c, const std::string& v) {
       // Parsing into 64 bits lets 4294967296 be read and then refused by the range check. The end
       // check refuses trailing text such as "12x", and from_chars itself takes no plus sign or
       // leading space.
       uint64_t n = 0;
       const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
       if (ec != std::errc() || end != v.data() + v.size() || n > 0xFFFFFFFFu)
         c = Bad("--seed " + v + ": expected a whole number 0 to 4294967295");
       else
         c.seed = static_cast<uint32_t>(n);
     }},
    {"--maze-size", "SIZE", "RANDOM MAZE's size: SMALL, MEDIUM or LARGE",
     [](CommandLine& c, const std::string& v) {
       // The optional is tested, not the number in it, so a size of 0 would still count as found.
       if (const std::optional<int> size = RandomMazeSizeNamed(v))
         c.mazeSize = *size;
       else
         c = Bad("--maze-size " + v + ": expected SMALL, MEDIUM or LARGE");
     }},
    {"--play", nullptr, "start the round at once with the chosen map, without the menu",
     [](CommandLine& c, const std::string&) { c.playAtOnce = true; }},
    {"--help", nullptr, "print this help and exit",
     [](CommandLine& c, const std::string&) { c.action = Action::ShowHelp; }},
    {"--version", nullptr, "print the version and exit",
     [](CommandLine& c, const std::string&) { c.action = Action::ShowVersion; }},
};

const Option* FindOption(const std::string& name) {
  for (const Option& o : kOptions)
    if (name == o.name) return &o;
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  const std::span<const char* const> args(argv + 1, argc > 1 ? argc - 1 : 0);
  bool optionsEnded = false;
  // Parsing stops once an option changes the action, so "--help --bogus" shows the help while
  // "--bogus --help" is bad usage.
  for (size_t i = 0; i < args.size() && line.action == Action::Play; ++i) {
    const std::string arg = args[i];
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // A lone "-" counts as an option here and is refused as unknown; after "--" even "-a.mzr" is
    // taken as the map file.
    if (optionsEnded || !arg.starts_with("-")) {
      if (!line.mapFile.empty())
        return Bad("one map file only (" + line.mapFile + " and " + arg + ")");
      if (arg.empty()) return Bad("the map file's name is empty");
      line.mapFile = arg;
      continue;
    }
    // Only the first "=" splits, so "--app-dir=a=b" gives the value "a=b". Without one, substr
    // gets npos and keeps the whole argument.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const Option* option = arg.starts_with("--") ? FindOption(name) : nullptr;
    if (!option) return Bad("unknown option " + name);
    std::string value;
    if (option->argument) {
      if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
      } else if (i + 1 < args.size()) {
        // The next argument is taken whatever it looks like, even one starting with a dash, and
        // the increment keeps the loop from reading it again.
        value = args[++i];
      } else {
        return Bad(name + " needs a value (" + option->argument + ")");
      }
      if (value.empty()) return Bad(name + " needs a value (" + option->argument + ")");
    } else if (equals != std::string::npos) {
      return Bad(name + " takes no value");
    }
    option->apply(line, value);
  }
  return line;
}

std::string UsageText(const std::string& program) {
  std::string text = "Usage: " + program + " [OPTION]... [MAP.mzr]\n" +
                     "A first-person maze with coins and four wandering ghosts.\n" +
                     "MAP.mzr: a map file anywhere; the menu opens with it chosen.\n\nOptions:\n";
  for (const Option& o : kOptions) {
    std::string left =
        std::string("  ") + o.name + (o.argument ? std::string(" ") + o.argument : "");
    // Pads to column 22, or further for a long name, so at least two spaces precede the help text.
    left.resize(std::max<size_t>(left.size() + 2, 22), ' ');
    text += left + o.help + "\n";
  }
  text +=
      "\nEnvironment:\n"
      "  GHOSTMAZE_APP_DIR   the folder holding Maps/, Graphics/ and Audio/\n";
  return text;
}

std::string VersionText() {
  return std::string("ghostmaze ") + GHOSTMAZE_VERSION + "\n";
}

}  // namespace gm::app
