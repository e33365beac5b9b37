// The script's commands, run inside a turn of event processing: input is injected as if the
// player gave it, so the handlers see it at this very turn.
#include <csignal>
#include <filesystem>

#include "game/frmMain.h"
#include "platform/forms/forms.h"
#include "platform/image/image.h"
#include "platform/services/key_state.h"
#include "replay/replay_driver.h"

namespace gm::replay {

forms::Window* ReplayDriver::GameWindow() const {
  return form_ && form_->Window().Loaded() ? &form_->Window() : nullptr;
}

// The menu is whichever other window is loaded: the driver does not depend on its make-up.
forms::Window* ReplayDriver::MenuWindow() const {
  for (forms::Window* w : forms::LoadedWindows())
    if (!form_ || w != &form_->Window()) return w;
  return nullptr;
}

void ReplayDriver::Warn(const ScriptCommand& c, const std::string& what) {
  ++skippedCommands_;
  ReportLine(options_.scriptPath + " line " + std::to_string(c.line) + ": " + what, kReplayName);
}

void ReplayDriver::FailScript(const ScriptCommand& c, const std::string& why) {
  scriptError_ = options_.scriptPath + " line " + std::to_string(c.line) + ": " + why;
  forms::Application::Instance().End(2);
}

void ReplayDriver::EndByScript() {
  scriptEnded_ = true;
  if (form_) form_->Cleanup();  // the same way out as QUIT: release everything, end the game
  forms::Application::Instance().End(0);
}

void ReplayDriver::Execute(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  forms::Window* menu = MenuWindow();
  switch (c.kind) {
    case Kind::Key:
      PressKey(c);
      break;
    case Kind::Pad:
      UsePad(c);
      break;
    case Kind::Move:
    case Kind::Click:
      if (!menu) return Warn(c, "no menu window; the pointer command is skipped");
      if (c.kind == Kind::Move)
        menu->InjectMouseMove(c.x, c.y);
      else
        menu->InjectClick(c.x, c.y);
      break;
    case Kind::ClickControl:
      ClickControl(c);
      break;
    case Kind::Shot:
      Shot(c);
      break;
    case Kind::Resize:
      if (GameWindow()) GameWindow()->SetClientSize(c.x, c.y);
      break;
    case Kind::Close: {
      forms::Window* w = c.target == Target::Game ? GameWindow() : menu;
      if (!w) return Warn(c, "that window is not open; close is skipped");
      closePending_ = true;
      w->InjectClose();
      break;
    }
    case Kind::Drop: {
      forms::Window* w = c.target == Target::Game ? GameWindow() : menu;
      if (!w) return Warn(c, "that window is not open; the drop is skipped");
      w->InjectDropFile(c.name);
      break;
    }
    case Kind::Minimize:
      if (!GameWindow()) return Warn(c, "the game window is not open; nothing to minimise");
      GameWindow()->InjectMinimize(c.down);
      break;
    case Kind::Focus:
      if (!GameWindow()) return Warn(c, "the game window is not open; focus is skipped");
      GameWindow()->InjectFocus(c.down);
      break;
    case Kind::MouseMove:
      if (!GameWindow()) return Warn(c, "the game window is not open; the mouse move is skipped");
      GameWindow()->InjectMouseMotion(c.x, c.y);
      break;
    case Kind::Pause:
      // As the player's pause key: the round loop takes it at its next pass.
      if (!form_) return Warn(c, "no game window; pause is skipped");
      form_->TogglePause();
      break;
    case Kind::Signal:
      signalled_ = true;
      std::raise(c.signal);  // SDL turns it into a quit event, as for a signal from outside
      break;
    case Kind::End:
      EndByScript();
  }
}

void ReplayDriver::PressKey(const ScriptCommand& c) {
  // The key event goes to the window with the keyboard, as the player's key would: the key state
  // records it as it is queued, the key handlers get it at the next event processing.
  if (c.vk == plat::vk::Escape && c.down) escPressed_ = true;
  forms::Window* target = GameWindow();
  for (forms::Window* w : forms::LoadedWindows())
    if (w->HasFocus()) target = w;
  if (target)
    target->InjectKey(c.vk, c.down);
  else
    plat::HoldVirtualKey(c.vk, plat::KeySource::Script, c.down);
}

void ReplayDriver::UsePad(const ScriptCommand& c) {
  // The pad goes through SDL's game controller events like a real one: the game sees what it
  // does at this very turn of event processing.
  using Action = ScriptCommand::PadAction;
  if (c.padAction == Action::Disconnect) {
    if (!pad_ || !pad_->Plugged()) return Warn(c, "no pad is plugged in; disconnect is skipped");
    pad_->Unplug();
    return;
  }
  if (!pad_ || !pad_->Plugged()) {
    pad_.reset();
    try {
      pad_ = std::make_unique<plat::VirtualPad>();
    } catch (const std::exception& e) {
      FailScript(c, e.what());
    }
  }
  if (c.padAction == Action::Button) pad_->SetButton(c.button, c.down);
  if (c.padAction == Action::Axis) pad_->SetAxis(c.axis, c.value);
}

void ReplayDriver::ClickControl(const ScriptCommand& c) {
  forms::Window* menu = MenuWindow();
  if (!menu) return Warn(c, "no menu window; click " + c.name + " is skipped");
  forms::Control* control = menu->Find(c.name);
  if (!control) FailScript(c, "the menu has no control " + c.name);
  if (!control->visible) FailScript(c, "the menu's " + c.name + " is hidden");
  // At the control's centre, pointer first: the hover highlight sees it as the player's would.
  const int x = control->bounds.left + control->bounds.width / 2;
  const int y = control->bounds.top + control->bounds.height / 2;
  menu->InjectMouseMove(x, y);
  menu->InjectClick(x, y);
}

void ReplayDriver::Shot(const ScriptCommand& c) {
  forms::Window* w = c.target == Target::Game ? GameWindow() : MenuWindow();
  if (!w) return Warn(c, "that window is not open; no screenshot");
  const std::string path = (std::filesystem::path(options_.outDir) / c.name).string();
  plat::Image image;
  try {
    // The GL window's pixels are its drawable's; a software window's its client area's.
    int width = w->ClientWidth(), height = w->ClientHeight();
    if (w->IsOpenGL())
      w->DrawableSize(width, height);
    else
      w->Paint();  // repaints follow real time, which hardly passes here: paint what is there now
    const std::vector<uint32_t> pixels = w->ReadPixels();
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
      throw Error("the window's pixels do not match its size");
    image.width = width;
    image.height = height;
    image.argb.reserve(pixels.size());
    for (uint32_t p : pixels) image.argb.push_back(0xFF000000u | p);
  } catch (const std::exception& e) {
    // A screenshot that cannot be taken does not change the game: say so and go on.
    return Warn(c, path + ": no screenshot: " + e.what());
  }
  try {
    plat::SaveImageFile(path, image);
  } catch (const std::exception& e) {
    // The game goes on, but the run has lost output: it ends with status 1.
    outputErrors_.push_back(e.what());
    Warn(c, std::string("screenshot lost: ") + e.what());
  }
}

}  // namespace gm::replay
