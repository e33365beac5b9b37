// A game controller read as keys: which Windows virtual keys the connected pads hold down. The
// d-pad and the left stick are the arrows, the shoulders Page Up / Page Down, the triggers Z / X,
// A is Space, Back is Esc, Start is a key of its own (the game's pause). Analogue inputs are held
// or not, never half-held, so a steering step with the stick tilted moves exactly as a step with
// the key down.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace gm::plat {

// A pad's buttons and axes, numbered as SDL's game controller numbers them.
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The names of SDL's mapping database ("a", "start", "dpleft", "leftx", "lefttrigger", ...).
std::optional<PadButton> PadButtonNamed(const std::string& name);
std::optional<PadAxis> PadAxisNamed(const std::string& name);

// A stick or trigger counts as held from half its travel on and is let go below a third of it,
// so a hand resting near the threshold does not flicker the key.
inline constexpr int kPadAxisPressAt = 16384, kPadAxisReleaseBelow = 10923;

// Called for each key whose held state changes: (virtual-key code, down).
using PadKeyChange = std::function<void(int vk, bool down)>;

// The keys held by every connected pad together: a key is down while any input of any pad
// holds it (the d-pad and the stick both steer).
class PadKeys {
 public:
  void SetButton(int32_t pad, PadButton button, bool down, const PadKeyChange& onChange);
  // value: SDL's -32768..32767 for sticks (negative is left or up), 0..32767 for triggers.
  void SetAxis(int32_t pad, PadAxis axis, int value, const PadKeyChange& onChange);
  // The pad is gone: the keys only it held go up.
  void Forget(int32_t pad, const PadKeyChange& onChange);
  bool Holds(int vk) const { return vk > 0 && vk < 256 && holders_[vk] > 0; }

 private:
  // An input that can hold a key: a button, or one half of an axis.
  using Input = std::pair<int32_t, int>;  // pad, input number
  void Set(Input input, int vk, bool down, const PadKeyChange& onChange);
  std::map<Input, int> held_;  // input -> the key it holds
  std::array<int, 256> holders_{};
};

}  // namespace gm::plat
