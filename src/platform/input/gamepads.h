// The game controllers of the machine, through SDL's game controller API and its mapping
// database (SDL's own, plus SDL_GAMECONTROLLERCONFIG / SDL_GAMECONTROLLERCONFIG_FILE): every pad
// connected at start or later is opened without a word, and one that goes away is dropped, the
// keys it held going up. What they hold is read as keys (pad_keys.h).
#pragma once

#include <cstdint>
#include <map>

#include "platform/input/pad_keys.h"

union SDL_Event;
struct _SDL_GameController;

namespace gm::plat {

class Gamepads {
 public:
  static Gamepads& Instance();
  // Starts SDL's game controller system (once). Without one, there are simply no pads.
  void Start();
  // Closes every pad and stops the system (its keys go up without events).
  void Stop();
  // Takes a pad event from the event loop and reports the keys that change; false for any other
  // event.
  bool Handle(const SDL_Event& e, const PadKeyChange& onChange);
  // Drops a pad without events (a virtual pad that is being taken away).
  void Drop(int32_t instanceId);
  bool Holds(int vk) const { return keys_.Holds(vk); }
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  void Open(int deviceIndex, const PadKeyChange& onChange);
  void Close(int32_t instanceId, const PadKeyChange& onChange);
  bool started_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance id
  PadKeys keys_;
};

// Whether a connected pad holds the key down (the key query adds this to the keyboard's).
inline bool PadHoldsKey(int vk) {
  return Gamepads::Instance().Holds(vk);
}

}  // namespace gm::plat
