// The settings the game remembers between runs, in an INI file of its own:
// $XDG_CONFIG_HOME/ghostmaze/settings.ini (default ~/.config/ghostmaze/settings.ini).
// Reading is lenient: lines may end in LF, CR LF or CR, a byte-order mark is skipped, unknown
// sections and keys are ignored, and a line or value that cannot be used is reported and keeps
// its default; nothing here is ever fatal. Rewriting keeps what the game does not understand
// (comments, unknown keys and sections, lines it refused) and writes through a link to its
// target. Writing is atomic: a temporary file in the same folder, flushed to disk, then renamed
// over the old one, so a crash or a power cut leaves the old file or the new one.
#pragma once

#include <string>
#include <vector>

#include "game/key_bindings.h"
#include "game/player_options.h"

namespace gm::app {

struct Settings {
  static constexpr int kTextureCount = 15;
  static constexpr int kMinSide = 160, kMaxSide = 16384;

  std::string map = "Map1.mzr";  // a file name in the maps folder
  int wallTexture = 2, floorTexture = 3;
  bool transparentGhosts = true;
  bool skipSplash = false;
  int windowWidth = 800, windowHeight = 600;  // the windowed client size
  bool fullScreen = false;
  bool vsync = true;
  // How the game is played and heard (game/player_options.h has their meaning and limits).
  bool mouseLook = false;
  int mouseSensitivity = PlayerOptions{}.mouseSensitivity;
  bool mouseInvertY = false;
  bool pauseOnFocusLoss = true;
  int volume = PlayerOptions{}.volume;
  bool randomMazes = false;              // RANDOM MAZE in the map chooser
  std::string randomMazeSize = "SMALL";  // SMALL, MEDIUM or LARGE
  bool showTimes = false;                // best times on the complete and map screens
  // The [keys] section: each action's keys by SDL name ("forward = Up, W").
  KeyBindings keys;

  bool operator==(const Settings&) const = default;
};

// Reads settings from text; each problem adds one line to problems ("line 3: ...").
Settings ParseSettings(const std::string& text, std::vector<std::string>& problems);
// Whether text is a settings file at all: false when it has lines the reader refuses and not
// one heading or key = value line (a picture, a program, random bytes).
bool IsSettingsText(const std::string& text);
// A fresh file's text for s.
std::string FormatSettings(const Settings& s);
// original with every key the game knows set to its value in s, the keys it lacks added to
// their sections (or in new sections at the end), and every other line as it was.
std::string UpdateSettingsText(const std::string& original, const Settings& s);

// The settings folder: configDir when not empty, else $XDG_CONFIG_HOME/ghostmaze when that is
// an absolute path, else $HOME/.config/ghostmaze; empty when none can be found.
std::string SettingsFolder(const std::string& configDir);
// Why SettingsFolder("") is empty: "HOME=\"relhome\" is a relative path", "HOME is not set".
std::string WhyNoSettingsFolder();

// The player's data folder (their own maps, the best times): $XDG_DATA_HOME/ghostmaze when that
// is an absolute path, else $HOME/.local/share/ghostmaze; empty when neither can be found.
std::string DataFolder();

// What reading folder/settings.ini found.
struct SettingsFile {
  enum class State {
    Missing,     // no file yet: the defaults
    Read,        // text is the file, settings what it says
    Unreadable,  // there, but it cannot be read: leave it alone, save nothing
    Refused,     // there, but no settings file: move it aside before writing a new one
  };
  State state = State::Missing;
  std::string text;
  Settings settings;
};
// Reads path; each problem (a bad line, why the file cannot be used) adds one line to problems.
SettingsFile ReadSettings(const std::string& path, std::vector<std::string>& problems);
// The settings alone (the defaults when the file cannot be used).
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& problems);

// Writes text to path (to the file a link at path names) atomically, creating the folder if
// needed. False with why on failure; the old file, if any, is then untouched.
bool WriteSettingsText(const std::string& path, const std::string& text, std::string& why);
// Writes a fresh file for s the same way.
bool WriteSettingsFile(const std::string& path, const Settings& s, std::string& why);
// Renames the file at path (a link's target) to the same name plus ".bad", replacing an older
// one. False with why when it cannot.
bool MoveAside(const std::string& path, std::string& why);

}  // namespace gm::app
