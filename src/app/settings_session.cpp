#include "app/settings_session.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/frmMain.h"
#include "game/key_bindings.h"
#include "game/player_options.h"
#include "level/level_state.h"
#include "level/map_folders.h"
#include "level/random_maze.h"
#include "platform/core/printable.h"
#include "platform/core/report.h"
#include "platform/core/vb.h"
#include "platform/services/services.h"

namespace gm::app {

namespace {

void Report(const std::string& path, const std::string& problem) {
  ReportLine(path + ": " + problem);
}

// The settings that are the game's options, each with its option: one list, so that what the
// start-up copies in is what the end copies back.
template <typename Visit>
void ForEachPlayerOption(Visit visit) {
  visit(&Settings::mouseLook, &PlayerOptions::mouseLook);
  visit(&Settings::mouseSensitivity, &PlayerOptions::mouseSensitivity);
  visit(&Settings::mouseInvertY, &PlayerOptions::mouseInvertY);
  visit(&Settings::pauseOnFocusLoss, &PlayerOptions::pauseOnFocusLoss);
  visit(&Settings::volume, &PlayerOptions::volume);
  visit(&Settings::randomMazes, &PlayerOptions::randomMazes);
  visit(&Settings::showTimes, &PlayerOptions::showTimes);
  visit(&Settings::vsync, &PlayerOptions::vsync);
  visit(&Settings::skipSplash, &PlayerOptions::skipSplash);
}

}  // namespace

SettingsSession::SettingsSession(const std::string& folder, std::string playerMapsFolder)
    : path_(folder.empty() ? "" : (std::filesystem::path(folder) / "settings.ini").string()),
      playerMaps_(std::move(playerMapsFolder)) {
  if (path_.empty()) {
    ReportLine("no settings folder (" + WhyNoSettingsFolder() + "); nothing is remembered");
    return;
  }
  std::vector<std::string> problems;
  const SettingsFile file = ReadSettings(path_, problems);
  // A file that is there but cannot be read may be fine (permissions, a passing fault): it is
  // left as it is, and this run's choices go unsaved rather than over it.
  const char* consequence = file.state == SettingsFile::State::Unreadable
                                ? "; using the defaults, and this run's choices are not saved"
                            : file.state == SettingsFile::State::Refused
                                ? "; using the defaults, and it is moved aside to settings.ini.bad "
                                  "when the game saves"
                                : "";
  for (const std::string& p : problems)
    Report(path_, p + (&p == &problems.back() ? consequence : ""));
  state_ = file.state;
  original_ = file.text;
  loaded_ = file.settings;
  repair_ = !problems.empty();
  current_ = loaded_;
}

void SettingsSession::ApplyTo(frmMain& form, bool windowSize, bool skipSplash, bool noVsync) {
  forms::Window& window = form.Window();
  forms::Application::Instance().vsync = current_.vsync && !noVsync;
  if (windowSize) {
    // A size remembered from a larger screen (or typed in) is cut to what this one can show,
    // and the file is mended when the game ends.
    int w = current_.windowWidth, h = current_.windowHeight;
    if (const std::string limits = forms::FitClientSize(w, h, window.IsOpenGL()); !limits.empty()) {
      Report(path_, "the remembered window size " + std::to_string(current_.windowWidth) + " x " +
                        std::to_string(current_.windowHeight) + " does not fit (" + limits +
                        "); the window opens at " + std::to_string(w) + " x " + std::to_string(h));
      repair_ = true;
    }
    window.SetClientSize(w, h);
  }
  window.SetFullScreen(current_.fullScreen);
  ApplyPlayerOptions();
  form.skipSplash = skipSplash || current_.skipSplash;
  // The start-up sets the defaults just before it loads the menu: the remembered choices replace
  // them there, so the menu opens showing them.
  LevelState& level = form.State().level;
  form.LoadMenu = [this, &level, load = form.LoadMenu] {
    ApplyMenuChoices(level);
    menuOpen_ = true;
    if (load) load();
  };
  form.CloseMenu = [this, &level, close = form.CloseMenu] {
    RememberMenuChoices(level);
    menuOpen_ = false;
    if (close) close();
  };
}

void SettingsSession::ApplyMenuChoices(LevelState& level) {
  const std::string mapPath = FindMapByName(current_.map, playerMaps_);
  if (!mapPath.empty()) {
    level.MapPath = mapPath;
  } else if (current_.map != Settings{}.map) {
    repair_ = true;
    Report(path_, "the last map played, " + Printable(current_.map) + ", is no longer in " +
                      plat::AppPath("\\Maps") + "; the menu starts with " + Settings{}.map);
  }
  level.WallTexture = static_cast<int16_t>(current_.wallTexture);
  level.FloorTexture = static_cast<int16_t>(current_.floorTexture);
  level.TransparentGhosts = current_.transparentGhosts;
  level.RandomMazeSize =
      static_cast<int16_t>(RandomMazeSizeNamed(current_.randomMazeSize).value_or(0));
}

void SettingsSession::ApplyPlayerOptions() const {
  ForEachPlayerOption([this](auto setting, auto option) { Options().*option = current_.*setting; });
  Bindings() = current_.keys;
  ApplyVolume();
}

void SettingsSession::RememberPlayerOptions() {
  // The OPTIONS screen may have changed them during the run.
  ForEachPlayerOption([this](auto setting, auto option) { current_.*setting = Options().*option; });
  current_.keys = Bindings();
}

void SettingsSession::RememberMenuChoices(const LevelState& level) {
  // Every round start closes the menu; the choices are those the first one played with.
  // A map from elsewhere (the command line, a drop) is no name to look up in a later run: the
  // remembered one stays.
  const std::filesystem::path played(level.MapPath);
  if (FindMapByName(played.filename().string(), playerMaps_) == level.MapPath)
    current_.map = played.filename().string();
  current_.wallTexture = level.WallTexture;
  current_.floorTexture = level.FloorTexture;
  current_.transparentGhosts = level.TransparentGhosts;
  if (RandomMazeSizeOf(level.MapPath))
    current_.randomMazeSize = kRandomMazeSizes[level.RandomMazeSize].name;
}

bool SettingsSession::Save(frmMain& form) {
  if (path_.empty()) return true;
  int w = 0, h = 0;
  form.Window().WindowedSize(w, h);
  current_.windowWidth = std::clamp(w, Settings::kMinSide, Settings::kMaxSide);
  current_.windowHeight = std::clamp(h, Settings::kMinSide, Settings::kMaxSide);
  current_.fullScreen = form.Window().IsFullScreen();
  // A game that ends at the menu (QUIT, Esc, the window closed) keeps what was chosen there; before
  // the menu opened (the splash), the level's choices are not the player's yet.
  if (menuOpen_) RememberMenuChoices(form.State().level);
  RememberPlayerOptions();
  if (state_ == SettingsFile::State::Unreadable) return true;  // said when it was read
  std::error_code ec;
  if (current_ == loaded_ && !repair_ && std::filesystem::exists(path_, ec)) return true;
  std::string why;
  if (state_ == SettingsFile::State::Refused && !MoveAside(path_, why)) {
    Report(path_, why + "; the settings of this run are not remembered");
    return false;
  }
  const std::string text = state_ == SettingsFile::State::Read
                               ? UpdateSettingsText(original_, current_)
                               : FormatSettings(current_);
  if (WriteSettingsText(path_, text, why)) {
    loaded_ = current_;
    original_ = text;
    state_ = SettingsFile::State::Read;
    repair_ = false;
    return true;
  }
  Report(path_, why + "; the settings of this run are not remembered");
  return false;
}

}  // namespace gm::app
