// One run's settings: read when the game starts, brought into the game window and the menu,
// and written back when the game ends. ghostmaze always has one; ghostmaze-replay only when
// given --config-dir, so that its runs never touch the player's settings.
#pragma once

#include <string>

#include "app/settings.h"

namespace gm {
class frmMain;
struct LevelState;
}  // namespace gm

namespace gm::app {

class SettingsSession {
 public:
  // Reads folder/settings.ini; every problem goes to stderr as one line, and the game goes on.
  // The remembered map is looked for in playerMapsFolder first, then among the installed maps.
  explicit SettingsSession(const std::string& folder, std::string playerMapsFolder = {});

  // Opens the window at the remembered size (when windowSize) and full screen, sets the game's
  // options (mouse look, pause on focus loss, volume, keys: Options(), Bindings()), skips the
  // splash as remembered (or as skipSplash asks), and hooks the menu: it opens with the remembered
  // map, textures and ghosts, and what is chosen when a round starts is remembered. Call after the
  // menu is hooked up.
  // Vsync follows the setting unless noVsync (the command line's --no-vsync) turns it off.
  void ApplyTo(frmMain& form, bool windowSize, bool skipSplash, bool noVsync);

  // Writes the settings back if they changed (or there was no good file): the menu's choices (those
  // the first round started with, or those showing when the game ends at the menu), the window's
  // size and full screen. A failure is one line on stderr and false; a file left alone because it
  // could not be read (said at the start) is no failure.
  bool Save(frmMain& form);

 private:
  // The remembered menu choices into the level's options (RememberMenuChoices takes them back).
  void ApplyMenuChoices(LevelState& level);
  // The mouse, pause, volume, vsync, splash and key choices into the game's options, and back.
  void ApplyPlayerOptions() const;
  void RememberPlayerOptions();
  void RememberMenuChoices(const LevelState& level);

  std::string path_;
  std::string playerMaps_;
  SettingsFile::State state_ = SettingsFile::State::Missing;
  std::string original_;  // the file's text as read or last written: a rewrite keeps its lines
  Settings loaded_, current_;
  bool repair_ = false;    // the file had problems: write a good one back even if nothing changed
  bool menuOpen_ = false;  // the menu is showing: its choices are the player's current ones
};

}  // namespace gm::app
