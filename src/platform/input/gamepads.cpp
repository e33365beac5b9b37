#include "platform/input/gamepads.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/core/printable.h"
#include "platform/core/report.h"
#include "platform/services/key_state.h"

namespace gm::plat {

static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

Gamepads& Gamepads::Instance() {
  static Gamepads pads;
  return pads;
}

namespace {

constexpr const char* kMappingVariable = "SDL_GAMECONTROLLERCONFIG_FILE";
// SDL's whole community database is about half a megabyte.
constexpr FileLimit kMappingFileLimit{uint64_t(8) << 20, "a game controller mapping file"};

// The mappings the file SDL_GAMECONTROLLERCONFIG_FILE names, read once through the data-file gate
// and taken from SDL's hands (which would fopen a pipe and wait for good); "" when none or refused.
const std::string& MappingFileText() {
  static const std::string text = [] {
    const char* file = std::getenv(kMappingVariable);
    if (!file || !*file) return std::string();
    const std::string path = file;
    unsetenv(kMappingVariable);
    try {
      return ReadDataFileText(path, kMappingFileLimit);
    } catch (const Error& e) {
      ReportLine(std::string(kMappingVariable) + "=" + Printable(path, 200) + ": " + e.what() +
                 "; the pads use SDL's own mappings");
      return std::string();
    }
  }();
  return text;
}

}  // namespace

void Gamepads::Start() {
  if (!started_) {
    const std::string& mappings = MappingFileText();
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (started_ && !mappings.empty())
      SDL_GameControllerAddMappingsFromRW(
          SDL_RWFromConstMem(mappings.data(), static_cast<int>(mappings.size())), 1);
  }
  // The pads already connected announce themselves as added devices at the next events.
  SDL_DelEventWatch(&Gamepads::Watch, this);
  if (started_) SDL_AddEventWatch(&Gamepads::Watch, this);
}

void Gamepads::Stop() {
  SDL_DelEventWatch(&Gamepads::Watch, this);
  while (!open_.empty()) Close(open_.begin()->first, false);
  changes_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Gamepads::Changed(int vk, bool down, bool withEvent) {
  HoldVirtualKey(vk, KeySource::Gamepad, down);
  if (withEvent) changes_.emplace_back(vk, down);
}

// Runs on the main thread: controller events are queued by SDL_PumpEvents, which only the main
// thread calls, and SDL calls a watch on the thread that queues the event.
int Gamepads::Watch(void* self, SDL_Event* e) {
  auto& pads = *static_cast<Gamepads*>(self);
  auto changed = [&pads](int vk, bool down) { pads.Changed(vk, down, true); };
  if (e->type == SDL_CONTROLLERBUTTONDOWN || e->type == SDL_CONTROLLERBUTTONUP) {
    if (pads.open_.count(e->cbutton.which) &&
        e->cbutton.button < static_cast<int>(PadButton::Count))
      pads.keys_.SetButton(e->cbutton.which, static_cast<PadButton>(e->cbutton.button),
                           e->type == SDL_CONTROLLERBUTTONDOWN, changed);
  } else if (e->type == SDL_CONTROLLERAXISMOTION) {
    if (pads.open_.count(e->caxis.which) && e->caxis.axis < static_cast<int>(PadAxis::Count))
      pads.keys_.SetAxis(e->caxis.which, static_cast<PadAxis>(e->caxis.axis), e->caxis.value,
                         changed);
  }
  return 1;
}

void Gamepads::Open(int deviceIndex) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || open_.count(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;  // a device SDL cannot map: no pad, no message
  open_[id] = controller;
  // Whatever is held while the pad is plugged in counts from now on.
  auto changed = [this](int vk, bool down) { Changed(vk, down, true); };
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
    keys_.SetButton(id, static_cast<PadButton>(b),
                    SDL_GameControllerGetButton(controller, SDL_GameControllerButton(b)) != 0,
                    changed);
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
    keys_.SetAxis(id, static_cast<PadAxis>(a),
                  SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(a)), changed);
}

void Gamepads::Close(int32_t instanceId, bool withEvents) {
  const auto it = open_.find(instanceId);
  if (it == open_.end()) return;
  keys_.Forget(instanceId,
               [this, withEvents](int vk, bool down) { Changed(vk, down, withEvents); });
  SDL_GameControllerClose(it->second);
  open_.erase(it);
}

void Gamepads::Drop(int32_t instanceId) {
  Close(instanceId, false);
}

bool Gamepads::HandleDeviceEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which, true);
      return true;
    default:
      return false;
  }
}

std::vector<std::pair<int, bool>> Gamepads::TakeKeyChanges() {
  return std::exchange(changes_, {});
}

}  // namespace gm::plat
