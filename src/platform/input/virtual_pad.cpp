#include "platform/input/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/error.h"
#include "platform/input/gamepads.h"

namespace gm::plat {

namespace {

bool IsTrigger(PadAxis axis) {
  return axis == PadAxis::LeftTrigger || axis == PadAxis::RightTrigger;
}

// SDL reads a virtual trigger's whole -32768..32767 range as 0..32767 of the controller axis.
Sint16 RawAxisValue(PadAxis axis, double value) {
  const double raw = IsTrigger(axis) ? std::clamp(value, 0.0, 1.0) * 65535.0 - 32768.0
                                     : std::clamp(value, -1.0, 1.0) * 32767.0;
  return static_cast<Sint16>(std::lround(std::clamp(raw, -32768.0, 32767.0)));
}

// The pad's buttons and axes are numbered as SDL numbers a controller's, and this mapping says
// so. Without it SDL maps a virtual pad by its own rule on the desktop but gives it the browser's
// "standard gamepad" layout in the browser build (Back read as a shoulder button, the d-pad
// shifted by one), so scripted pad input would mean other keys there.
std::string OneToOneMapping(SDL_JoystickGUID guid, const char* name) {
  // SDL looks a mapping up with the GUID's bytes 2 and 3 (a name checksum in some GUIDs) set
  // to zero; a mapping whose GUID keeps them would never be found.
  guid.data[2] = guid.data[3] = 0;
  char guidText[33];
  SDL_JoystickGetGUIDString(guid, guidText, sizeof guidText);
  std::string mapping = std::string(guidText) + "," + name;
  for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
    mapping += std::string(",") +
               SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b)) +
               ":b" + std::to_string(b);
  for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
    mapping += std::string(",") +
               SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)) + ":a" +
               std::to_string(a);
  return mapping + ",";
}

}  // namespace

VirtualPad::VirtualPad() {
  // The replay's windows need not have the desktop's focus for the pad to reach them.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    throw Error(std::string("no virtual game controller: ") + SDL_GetError());
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = static_cast<Uint16>(PadAxis::Count);
  desc.nbuttons = static_cast<Uint16>(PadButton::Count);
  desc.name = "Ghost Maze virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  // Mapped before the game opens it as a controller (at its next event processing).
  if (index >= 0)
    SDL_GameControllerAddMapping(
        OneToOneMapping(SDL_JoystickGetDeviceGUID(index), desc.name).c_str());
  joystick_ = index < 0 ? nullptr : SDL_JoystickOpen(index);
  if (!joystick_) {
    const std::string why = SDL_GetError();
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    throw Error("no virtual game controller: " + why);
  }
  instanceId_ = SDL_JoystickInstanceID(joystick_);
  // Triggers start let go (a raw 0 would read as half pulled).
  SetAxis(PadAxis::LeftTrigger, 0);
  SetAxis(PadAxis::RightTrigger, 0);
}

VirtualPad::~VirtualPad() {
  if (Plugged()) {
    Gamepads::Instance().Drop(instanceId_);
    Unplug();
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualPad::Unplug() {
  if (!joystick_) return;
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == instanceId_) {
      SDL_JoystickDetachVirtual(i);
      break;
    }
  }
}

// SDL passes a virtual pad's new state on when it next updates its joysticks, which the key
// query's pumping does only now and then: update at once, so the change is queued now.
void VirtualPad::SetButton(PadButton button, bool down) {
  if (!joystick_) return;
  SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? 1 : 0);
  SDL_JoystickUpdate();
}

void VirtualPad::SetAxis(PadAxis axis, double value) {
  if (!joystick_) return;
  SDL_JoystickSetVirtualAxis(joystick_, static_cast<int>(axis), RawAxisValue(axis, value));
  SDL_JoystickUpdate();
}

}  // namespace gm::plat
