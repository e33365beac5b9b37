#include "platform/input/gamepads.h"

#include <SDL.h>

namespace gm::plat {

static_assert(static_cast<int>(PadButton::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(PadButton::Start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadAxis::RightTrigger) == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

Gamepads& Gamepads::Instance() {
  static Gamepads pads;
  return pads;
}

void Gamepads::Start() {
  if (started_) return;
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // The pads already connected announce themselves as added devices at the next events.
}

void Gamepads::Stop() {
  for (const auto& [id, controller] : open_) {
    keys_.Forget(id, nullptr);
    SDL_GameControllerClose(controller);
  }
  open_.clear();
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started_ = false;
}

void Gamepads::Open(int deviceIndex, const PadKeyChange& onChange) {
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (id < 0 || open_.count(id)) return;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;  // a device SDL cannot map: no pad, no message
  open_[id] = controller;
  // Whatever is held while the pad is plugged in counts from now on.
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
    keys_.SetButton(id, static_cast<PadButton>(b),
                    SDL_GameControllerGetButton(controller, SDL_GameControllerButton(b)) != 0,
                    onChange);
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
    keys_.SetAxis(id, static_cast<PadAxis>(a),
                  SDL_GameControllerGetAxis(controller, SDL_GameControllerAxis(a)), onChange);
}

void Gamepads::Close(int32_t instanceId, const PadKeyChange& onChange) {
  const auto it = open_.find(instanceId);
  if (it == open_.end()) return;
  keys_.Forget(instanceId, onChange);
  SDL_GameControllerClose(it->second);
  open_.erase(it);
}

void Gamepads::Drop(int32_t instanceId) {
  Close(instanceId, nullptr);
}

bool Gamepads::Handle(const SDL_Event& e, const PadKeyChange& onChange) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which, onChange);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which, onChange);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (open_.count(e.cbutton.which) && e.cbutton.button < static_cast<int>(PadButton::Count))
        keys_.SetButton(e.cbutton.which, static_cast<PadButton>(e.cbutton.button),
                        e.type == SDL_CONTROLLERBUTTONDOWN, onChange);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (open_.count(e.caxis.which) && e.caxis.axis < static_cast<int>(PadAxis::Count))
        keys_.SetAxis(e.caxis.which, static_cast<PadAxis>(e.caxis.axis), e.caxis.value, onChange);
      return true;
    default:
      return false;
  }
}

}  // namespace gm::plat
