#include "platform/input/pad_keys.h"

#include <iterator>

#include "platform/services/services.h"

namespace gm::plat {

namespace {

constexpr const char* kButtonNames[] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
constexpr const char* kAxisNames[] = {"leftx",  "lefty",       "rightx",
                                      "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

int KeyOfButton(PadButton b) {
  switch (b) {
    case PadButton::DpadLeft:
      return vk::Left;
    case PadButton::DpadRight:
      return vk::Right;
    case PadButton::DpadUp:
      return vk::Up;
    case PadButton::DpadDown:
      return vk::Down;
    case PadButton::LeftShoulder:
      return vk::PageUp;
    case PadButton::RightShoulder:
      return vk::PageDown;
    case PadButton::A:
      return vk::Space;
    case PadButton::Start:
    case PadButton::Back:
      return vk::Escape;
    default:
      return 0;
  }
}

// The keys of an axis's negative and positive halves (0: that half does nothing).
std::pair<int, int> KeysOfAxis(PadAxis a) {
  switch (a) {
    case PadAxis::LeftX:
      return {vk::Left, vk::Right};
    case PadAxis::LeftY:
      return {vk::Up, vk::Down};  // the stick pushed away from the player reads negative
    case PadAxis::LeftTrigger:
      return {0, vk::Z};
    case PadAxis::RightTrigger:
      return {0, vk::X};
    default:
      return {0, 0};
  }
}

constexpr int kFirstAxisInput = 100;

}  // namespace

std::optional<PadButton> PadButtonNamed(const std::string& name) {
  for (size_t i = 0; i < std::size(kButtonNames); ++i)
    if (name == kButtonNames[i]) return static_cast<PadButton>(i);
  return std::nullopt;
}

std::optional<PadAxis> PadAxisNamed(const std::string& name) {
  for (size_t i = 0; i < std::size(kAxisNames); ++i)
    if (name == kAxisNames[i]) return static_cast<PadAxis>(i);
  return std::nullopt;
}

void PadKeys::Set(Input input, int vk, bool down, const PadKeyChange& onChange) {
  const auto it = held_.find(input);
  if (down == (it != held_.end()) || vk <= 0 || vk >= 256) return;
  if (down) {
    held_.emplace(input, vk);
    if (holders_[vk]++ == 0 && onChange) onChange(vk, true);
  } else {
    held_.erase(it);
    if (--holders_[vk] == 0 && onChange) onChange(vk, false);
  }
}

void PadKeys::SetButton(int32_t pad, PadButton button, bool down, const PadKeyChange& onChange) {
  Set({pad, static_cast<int>(button)}, KeyOfButton(button), down, onChange);
}

void PadKeys::SetAxis(int32_t pad, PadAxis axis, int value, const PadKeyChange& onChange) {
  const auto [negativeKey, positiveKey] = KeysOfAxis(axis);
  const int first = kFirstAxisInput + 2 * static_cast<int>(axis);
  const Input negative{pad, first}, positive{pad, first + 1};
  auto heldNow = [&](const Input& input, int travel) {
    return travel >= (held_.count(input) ? kPadAxisReleaseBelow : kPadAxisPressAt);
  };
  const bool negativeDown = heldNow(negative, -value);
  const bool positiveDown = heldNow(positive, value);
  // Let go before pressing, so a flick across the middle never holds both halves.
  if (!negativeDown) Set(negative, negativeKey, false, onChange);
  if (!positiveDown) Set(positive, positiveKey, false, onChange);
  if (negativeDown) Set(negative, negativeKey, true, onChange);
  if (positiveDown) Set(positive, positiveKey, true, onChange);
}

void PadKeys::Forget(int32_t pad, const PadKeyChange& onChange) {
  for (auto it = held_.lower_bound({pad, 0}); it != held_.end() && it->first.first == pad;) {
    const auto [input, vk] = *it++;
    Set(input, vk, false, onChange);
  }
}

}  // namespace gm::plat
