// A game controller that exists only inside this process (SDL's virtual joystick), for tests
// and the replay: the game sees it connect, act and go away through the same events and the
// same mapping as a real pad's.
#pragma once

#include <cstdint>

#include "platform/input/pad_keys.h"

struct _SDL_Joystick;

namespace gm::plat {

class VirtualPad {
 public:
  // Plugs the pad in; the game picks it up at its next event processing. Throws gm::Error
  // when SDL cannot make one.
  VirtualPad();
  // Unplugs it if still plugged in; the keys it held go up without events.
  ~VirtualPad();
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  void SetButton(PadButton button, bool down);
  // Sticks from -1 (left, up) to 1 (right, down); triggers from 0 (let go) to 1 (pulled).
  void SetAxis(PadAxis axis, double value);
  // Pulls the pad out as a player would: the game sees it removed at its next event processing.
  // Buttons and axes do nothing afterwards.
  void Unplug();
  bool Plugged() const { return joystick_ != nullptr; }

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int32_t instanceId_ = -1;
};

}  // namespace gm::plat
