// The settings the game remembers between runs, in an INI file of its own:
// $XDG_CONFIG_HOME/ghostmaze/settings.ini (default ~/.config/ghostmaze/settings.ini).
// Reading is lenient: unknown sections and keys are ignored, a value that cannot be used keeps
// its default and is reported, and a damaged or unreadable file is reported and ignored; nothing
// here is ever fatal. Writing is atomic: a temporary file in the same folder, flushed to disk,
// then renamed over the old one, so a crash or a power cut leaves the old file or the new one.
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
  // The [keys] section: each action's keys by SDL name ("forward = Up, W").
  KeyBindings keys;

  bool operator==(const Settings&) const = default;
};

// Reads settings from text; each problem adds one line to problems ("line 3: ...").
Settings ParseSettings(const std::string& text, std::vector<std::string>& problems);
// The file's text for s.
std::string FormatSettings(const Settings& s);

// The settings folder: configDir when not empty, else $XDG_CONFIG_HOME/ghostmaze when that is
// an absolute path, else $HOME/.config/ghostmaze; empty when none can be found.
std::string SettingsFolder(const std::string& configDir);

// The player's data folder (their own maps, the best times): $XDG_DATA_HOME/ghostmaze when that
// is an absolute path, else $HOME/.local/share/ghostmaze; empty when neither can be found.
std::string DataFolder();

// Reads folder/settings.ini. A missing file gives the defaults silently; an unreadable or
// damaged one gives the defaults and a problem line.
Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& problems);

// Writes s to path atomically, creating the folder if needed. False with why on failure; the old
// file, if any, is then untouched.
bool WriteSettingsFile(const std::string& path, const Settings& s, std::string& why);

}  // namespace gm::app
