// The game controllers of the machine, through SDL's game controller API and its mapping
// database (SDL's own, plus SDL_GAMECONTROLLERCONFIG / SDL_GAMECONTROLLERCONFIG_FILE): every pad
// connected at start or later is opened without a word, and one that goes away is dropped, the
// keys it held going up. What they hold is read as keys (pad_keys.h) and fed to the key-state
// query as the gamepad's held keys.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/pad_keys.h"

union SDL_Event;
struct _SDL_GameController;

namespace gm::plat {

class Gamepads {
 public:
  static Gamepads& Instance();
  // Starts SDL's game controller system (once; without one there are simply no pads) and
  // watches the pads' buttons and sticks as SDL queues their events: the key-state query sees
  // them at the moment it pumps SDL's events, like the keyboard's. Runs whenever the video
  // system starts, since SDL forgets its event watches when its event loop stops.
  void Start();
  // Closes every pad and stops the system (its keys go up without key events).
  void Stop();
  // Takes a pad's arrival or removal from the event loop; false for any other event.
  bool HandleDeviceEvent(const SDL_Event& e);
  // The keys the pads pressed or let go since the last call, in order: the event loop hands
  // them to the key handlers of the window with the keyboard.
  std::vector<std::pair<int, bool>> TakeKeyChanges();
  // Drops a pad without key events (a virtual pad that is being taken away).
  void Drop(int32_t instanceId);
  int Count() const { return static_cast<int>(open_.size()); }

 private:
  static int Watch(void* self, SDL_Event* e);
  void Changed(int vk, bool down, bool withEvent);
  void Open(int deviceIndex);
  void Close(int32_t instanceId, bool withEvents);
  bool started_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance id
  PadKeys keys_;
  std::vector<std::pair<int, bool>> changes_;
};

}  // namespace gm::plat
