// The options screen and the keys screen: the player's options as rows that flip or step, and
// one row an action that takes the next key pressed. Every change is made in the game's options
// (Options(), Bindings()) at once; the settings file keeps them when the game ends.
#include <algorithm>

#include "game/player_options.h"
#include "menu/Form1.h"
#include "menu/menu_layout.h"
#include "platform/core/ascii.h"
#include "platform/services/keymap.h"
#include "platform/services/services.h"

namespace gm {

namespace {

constexpr int kSensitivityStep = 5, kVolumeStep = 10;

std::string OnOff(bool on) {
  return on ? "ON" : "OFF";
}

// "ghost_turn_left" as the keys screen shows it: "GHOST TURN LEFT".
std::string ActionCaption(Action a) {
  std::string caption = plat::AsciiUppercase(InfoOf(a).name);
  std::replace(caption.begin(), caption.end(), '_', ' ');
  return caption;
}

// One step of a number that starts at min: min, step, 2 step, ... max (sensitivity 1, 5, 10).
int Stepped(int value, int direction, int step, int min, int max) {
  const int next =
      direction > 0 ? (value / step + 1) * step : ((value + step - 1) / step - 1) * step;
  return std::clamp(next, min, max);
}

}  // namespace

std::vector<forms::Label*> Form1::OptionsScreenLabels() {
  return {&FullScreenRow, &VsyncRow,     &MouseLookRow, &SensitivityDown,
          &SensitivityUp, &VolumeDown,   &VolumeUp,     &PauseOnFocusLossRow,
          &SkipSplashRow, &ShowTimesRow, &KeysRow,      &OptionsBack};
}

std::vector<forms::Label*> Form1::KeysScreenLabels() {
  std::vector<forms::Label*> labels(KeyRows.begin(), KeyRows.end());
  labels.push_back(&KeysBack);
  return labels;
}

void Form1::ShowOnly(const std::vector<forms::Label*>& screen) {
  forms::Label& optionsTitle = MenuLabel(window_, "OptionsTitle");
  forms::Label& keysTitle = MenuLabel(window_, "KeysTitle");
  for (const auto& group : {MainScreenLabels(), OptionsScreenLabels(), KeysScreenLabels()})
    for (forms::Label* l : group) l->visible = false;
  for (forms::Label* l : {&SensitivityRow, &VolumeRow, &optionsTitle, &keysTitle})
    l->visible = false;
  const bool main = !screen.empty() && screen.front() == MainScreenLabels().front();
  for (forms::Label* l : screen) {
    l->visible = true;
    if (!main) l->foreColor = IdleColor();
  }
  const bool options = OptionsScreenShown();
  for (forms::Label* l : {&SensitivityRow, &VolumeRow, &optionsTitle}) l->visible = options;
  keysTitle.visible = KeysScreenShown();
}

void Form1::OptionsCommand_Click() {
  ShowOnly(OptionsScreenLabels());
  ShowOptionCaptions();
}

void Form1::OptionsBack_Click() {
  ShowOnly(MainScreenLabels());
}

void Form1::KeysRow_Click() {
  capturing_.reset();
  ShowOnly(KeysScreenLabels());
  ShowKeyCaptions();
}

void Form1::KeysBack_Click() {
  capturing_.reset();
  OptionsCommand_Click();
}

void Form1::ShowOptionCaptions() {
  const PlayerOptions& o = Options();
  const bool fullScreen = window_.owner && window_.owner->IsFullScreen();
  FullScreenRow.caption = "FULL SCREEN: " + OnOff(fullScreen);
  VsyncRow.caption = "VERTICAL SYNC: " + OnOff(o.vsync);
  MouseLookRow.caption = "MOUSE LOOK: " + OnOff(o.mouseLook);
  SensitivityRow.caption = "MOUSE SENSITIVITY: " + std::to_string(o.mouseSensitivity);
  VolumeRow.caption = "VOLUME: " + std::to_string(o.volume);
  PauseOnFocusLossRow.caption = "PAUSE ON FOCUS LOSS: " + OnOff(o.pauseOnFocusLoss);
  SkipSplashRow.caption = "SKIP SPLASH: " + OnOff(o.skipSplash);
  ShowTimesRow.caption = "SHOW TIMES: " + OnOff(o.showTimes);
  KeysRow.caption = "KEYS...";
}

void Form1::OptionRow_Click(forms::Label& row) {
  PlayerOptions& o = Options();
  if (&row == &FullScreenRow) {
    // The game window's own switch, as F11 on the menu flips it.
    if (window_.owner) window_.owner->SetFullScreen(!window_.owner->IsFullScreen());
  } else if (&row == &VsyncRow) {
    o.vsync = !o.vsync;
  } else if (&row == &MouseLookRow) {
    o.mouseLook = !o.mouseLook;
  } else if (&row == &PauseOnFocusLossRow) {
    o.pauseOnFocusLoss = !o.pauseOnFocusLoss;
  } else if (&row == &SkipSplashRow) {
    o.skipSplash = !o.skipSplash;
  } else if (&row == &ShowTimesRow) {
    o.showTimes = !o.showTimes;
  }
  ShowOptionCaptions();
}

void Form1::OptionStep_Click(forms::Label& step) {
  PlayerOptions& o = Options();
  const int direction = &step == &SensitivityUp || &step == &VolumeUp ? +1 : -1;
  if (&step == &SensitivityDown || &step == &SensitivityUp)
    o.mouseSensitivity = Stepped(o.mouseSensitivity, direction, kSensitivityStep,
                                 PlayerOptions::kMinSensitivity, PlayerOptions::kMaxSensitivity);
  else
    SetVolume(Stepped(o.volume, direction, kVolumeStep, PlayerOptions::kMinVolume,
                      PlayerOptions::kMaxVolume));
  ShowOptionCaptions();
}

void Form1::ShowKeyCaptions() {
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const std::string keys = FormatActionKeys(Bindings().KeysOf(a));
    KeyRows[i]->caption = ActionCaption(a) + ": " +
                          (capturing_ == a ? std::string("PRESS A KEY")
                           : keys.empty()  ? std::string("NONE")
                                           : keys);
  }
}

void Form1::KeyRow_Click(Action action) {
  capturing_ = action;
  captureStartKey_ = 0;  // a click; a key that clicked says so after this
  ShowKeyCaptions();
}

void Form1::CaptureKey(int KeyCode) {
  if (KeyCode == captureStartKey_) return;  // Enter held on the row: its repeats
  const Action action = *capturing_;
  // Esc (a pad's Back too) and the pad's own buttons leave the action as it was; a key with no
  // name cannot be written to the settings file, so it waits on.
  if (KeyCode == plat::vk::Escape || KeyCode == plat::vk::PadB || KeyCode == plat::vk::PadStart) {
    capturing_.reset();
  } else if (!KeyName(KeyCode).empty()) {
    Bindings().Bind(action, {KeyCode, 0});
    capturing_.reset();
  }
  ShowKeyCaptions();
}

}  // namespace gm
