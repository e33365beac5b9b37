/*
 * Turns gamepad buttons and axis positions into held virtual keys. Two constant tables map each
 * input to its key, and button and axis updates both end in Set, which records which input holds
 * which key and counts the holders of each key. The callback fires only when a key's count leaves
 * or returns to zero, so several inputs can share a key. Forget releases whatever a departed pad
 * still held by the same route.
 */
#include "platform/input/pad_keys.h"

#include <iterator>

#include "platform/services/services.h"

namespace gm::plat {

namespace {

// Each button's mapping name and key (0: the button does nothing), in PadButton's order.
struct ButtonRow {
  const char* name;
  int key;
};
constexpr ButtonRow kButtons[] = {
    {"a", vk::Space},
    {"b", vk::PadB},
    {"x", 0},
    {"y", 0},
    {"back", vk::Escape},
    {"guide", 0},
    {"start", vk::PadStart},
    {"leftstick", 0},
    {"rightstick", 0},
    {"leftshoulder", vk::PageUp},
    {"rightshoulder", vk::PageDown},
    {"dpup", vk::Up},
    {"dpdown", vk::Down},
    {"dpleft", vk::Left},
    {"dpright", vk::Right},
};

// Each axis's mapping name and the keys of its negative and positive halves, in PadAxis's order.
struct AxisRow {
  const char* name;
  int negativeKey, positiveKey;
};
constexpr AxisRow kAxes[] = {
    {"leftx", vk::Left, vk::Right},
    {"lefty", vk::Up, vk::Down},  // the stick pushed away from the player reads negative
    {"rightx", 0, 0},
    {"righty", 0, 0},
    {"lefttrigger", 0, vk::Z},
    {"righttrigger", 0, vk::X},
};
// These catch a missing or extra row, not two swapped ones: the order has to be kept by hand,
// since rows are found by enum value.
static_assert(std::size(kButtons) == static_cast<size_t>(PadButton::Count));
static_assert(std::size(kAxes) == static_cast<size_t>(PadAxis::Count));

template <typename Id, typename Row, size_t N>
std::optional<Id> Named(const Row (&rows)[N], const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (name == rows[i].name) return static_cast<Id>(i);
  return std::nullopt;
}

// Keeps axis halves clear of button numbers within a pad: buttons use 0 to 14, axes 100 to 111, so
// LeftY's halves are 102 and 103.
constexpr int kFirstAxisInput = 100;

}  // namespace

std::optional<PadButton> PadButtonNamed(const std::string& name) {
  return Named<PadButton>(kButtons, name);
}

std::optional<PadAxis> PadAxisNamed(const std::string& name) {
  return Named<PadAxis>(kAxes, name);
}

void PadKeys::Set(Input input, int vk, bool down, const PadKeyChange& onChange) {
  const auto it = held_.find(input);
  // A repeated state changes nothing, so the count cannot drift, and key 0 (an input without a
  // key) stops here.
  if (down == (it != held_.end()) || vk <= 0 || vk >= 256) return;
  if (down) {
    held_.emplace(input, vk);
    // With d-pad left and stick left both held the count is 2: one press is reported, and the
    // release only when the second lets go.
    if (holders_[vk]++ == 0 && onChange) onChange(vk, true);
  } else {
    held_.erase(it);
    if (--holders_[vk] == 0 && onChange) onChange(vk, false);
  }
}

void PadKeys::SetButton(int32_t pad, PadButton button, bool down, const PadKeyChange& onChange) {
  const int index = static_cast<int>(button);
  Set({pad, index}, kButtons[index].key, down, onChange);
}

void PadKeys::SetAxis(int32_t pad, PadAxis axis, int value, const PadKeyChange& onChange) {
  const AxisRow& row = kAxes[static_cast<int>(axis)];
  const int first = kFirstAxisInput + 2 * static_cast<int>(axis);
  const Input negative{pad, first}, positive{pad, first + 1};
  auto heldNow = [&](const Input& input, int travel) {
    // The threshold depends on the current state: a travel of 12000 keeps a held key down but does
    // not press a free one.
    return travel >= (held_.count(input) ? kPadAxisReleaseBelow : kPadAxisPressAt);
  };
  const bool negativeDown = heldNow(negative, -value);
  const bool positiveDown = heldNow(positive, value);
  // Let go before pressing, so a flick across the middle never holds both halves.
  if (!negativeDown) Set(negative, row.negativeKey, false, onChange);
  if (!positiveDown) Set(positive, row.positiveKey, false, onChange);
  if (negativeDown) Set(negative, row.negativeKey, true, onChange);
  if (positiveDown) Set(positive, row.positiveKey, true, onChange);
}

void PadKeys::Forget(int32_t pad, const PadKeyChange& onChange) {
  for (auto it = held_.lower_bound({pad, 0}); it != held_.end() && it->first.first == pad;) {
    // Copies the entry and steps on first, because Set erases it from the map and would invalidate
    // an iterator still pointing there.
    const auto [input, vk] = *it++;
    Set(input, vk, false, onChange);
  }
}

}  // namespace gm::plat
