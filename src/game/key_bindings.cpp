/*
 * Maps each game action to at most two virtual keys and tells whether an action's key is down.
 * ParseActionKeys turns key text into codes, and BindingsFrom merges the listed choices with the
 * defaults into one table. Bind keeps a key from serving two actions. ActionHeld reads the shared
 * table behind Bindings(), and the tables are indexed by Action's numeric value.
 */
#include "game/key_bindings.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "platform/core/ascii.h"
#include "platform/core/printable.h"
#include "platform/services/keymap.h"
#include "platform/services/services.h"

namespace gm {

namespace {

namespace vk = plat::vk;

// In Action's order. The keys are the ones the game has always read.
constexpr ActionInfo kActions[] = {
    {"turn_left", "turn left", {vk::Left, 0}},
    {"turn_right", "turn right", {vk::Right, 0}},
    {"forward", "walk forward", {vk::Up, 0}},
    {"back", "walk backward", {vk::Down, 0}},
    {"look_down", "look down", {vk::PageUp, 0}},
    {"look_up", "look up", {vk::PageDown, 0}},
    {"eye_up", "raise your eye", {vk::Z, 0}},
    {"eye_down", "lower your eye", {vk::X, 0}},
    {"ghost_forward", "nudge the yellow ghost forward", {vk::Q, 0}},
    {"ghost_back", "nudge the yellow ghost back", {vk::W, 0}},
    {"ghost_turn_left", "turn the yellow ghost left", {vk::A, 0}},
    {"ghost_turn_right", "turn the yellow ghost right", {vk::S, 0}},
    {"restart", "play the maze again on an end screen", {vk::Space, 0}},
    {"quit", "quit", {vk::Escape, 0}},
    {"full_screen", "switch full screen", {vk::F11, 0}},
    {"pause", "pause and resume", {vk::P, 0}},
    {"mute", "mute and unmute the sound", {vk::M, 0}},
};
// This catches a missing row but not swapped rows, and InfoOf picks a row by the action's number
// alone.
static_assert(std::size(kActions) == kActionCount);

// The names the file gives keys whose SDL name would not read back as the same key: SDL calls the
// comma key ",", where the list of keys splits, and names a plain Shift, Ctrl or Alt (either
// side's) after its left key, which reads back as the left one alone.
struct KeyAlias {
  int vk;
  const char* name;
};
constexpr KeyAlias kKeyAliases[] = {
    {188, "Comma"}, {vk::Shift, "Shift"}, {vk::Control, "Ctrl"}, {vk::Alt, "Alt"}};

// The code of a key named as the file names it, or 0.
int KeyNamed(const std::string& name) {
  // Aliases are tried first, ignoring case, so "shift" gives the plain Shift code that KeyName
  // writes as Shift.
  for (const KeyAlias& alias : kKeyAliases)
    if (plat::AsciiLowercase(name) == plat::AsciiLowercase(alias.name)) return alias.vk;
  return plat::VirtualKeyFromName(name);
}

// The range test needs the four ghost actions to stay next to each other in Action.
bool IsGhostNudge(Action a) {
  return a >= Action::GhostForward && a <= Action::GhostTurnRight;
}

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// 0 marks an empty slot and never matches, so two empty slots do not count as a shared key.
bool Has(const ActionKeys& keys, int vk) {
  return vk != 0 && (keys[0] == vk || keys[1] == vk);
}

// The keys without those taken, packed to the front.
ActionKeys Without(const ActionKeys& keys, const std::map<int, Action>& taken) {
  ActionKeys left{};
  // Packing makes a first slot of 0 mean no key at all, which BindingsFrom tests.
  size_t n = 0;
  for (int k : keys)
    if (k != 0 && !taken.count(k)) left[n++] = k;
  return left;
}

}  // namespace

const ActionInfo& InfoOf(Action a) {
  return kActions[static_cast<size_t>(a)];
}

std::optional<Action> ActionNamed(const std::string& name) {
  for (size_t i = 0; i < kActionCount; ++i)
    if (name == kActions[i].name) return static_cast<Action>(i);
  return std::nullopt;
}

KeyBindings::KeyBindings() {
  for (size_t i = 0; i < kActionCount; ++i) keys_[i] = kActions[i].defaultKeys;
}

void KeyBindings::Bind(Action a, ActionKeys keys) {
  if (keys[0] == keys[1]) keys[1] = 0;
  if (keys[0] == 0) std::swap(keys[0], keys[1]);
  // The new keys are stripped from the whole table, a's old entry included, and a surviving second
  // key moves forward.
  for (ActionKeys& other : keys_) {
    for (int& k : other)
      if (Has(keys, k)) k = 0;
    if (other[0] == 0) std::swap(other[0], other[1]);
  }
  keys_[static_cast<size_t>(a)] = keys;
}

std::optional<Action> KeyBindings::ActionOf(int vk) const {
  for (size_t i = 0; i < kActionCount; ++i)
    if (Has(keys_[i], vk)) return static_cast<Action>(i);
  return std::nullopt;
}

// Blank text succeeds with no keys. On failure keys stays as it was.
bool ParseActionKeys(const std::string& text, ActionKeys& keys, std::string& why) {
  ActionKeys parsed{};
  size_t n = 0;
  const std::string all = Trim(text);
  // A start equal to the length still counts: in "P," the second pass starts at 2 and looks up the
  // empty name after the comma. Plain "P" also moves to 2, past its length of 1, and stops.
  for (size_t from = 0; !all.empty() && from <= all.size();) {
    const size_t comma = std::min(all.find(',', from), all.size());
    const std::string name = Trim(all.substr(from, comma - from));
    from = comma + 1;
    const int vk = KeyNamed(name);
    if (vk == 0) {
      why = name.empty() ? "an empty key name" : "no key is named \"" + Printable(name) + "\"";
      return false;
    }
    // A repeated key is dropped before the limit is checked, so "P, P, M" fits.
    if (Has(parsed, vk)) continue;
    if (n == parsed.size()) {
      why = "more than two keys";
      return false;
    }
    parsed[n++] = vk;
  }
  keys = parsed;
  return true;
}

std::string KeyName(int vk) {
  for (const KeyAlias& alias : kKeyAliases)
    if (alias.vk == vk) return alias.name;
  return plat::NameOfVirtualKey(vk);
}

std::string FormatActionKeys(const ActionKeys& keys) {
  std::string text;
  for (int k : keys) {
    if (k == 0) continue;
    if (!text.empty()) text += ", ";
    text += KeyName(k);
  }
  return text;
}

KeyBindings BindingsFrom(const std::vector<ListedKeys>& listed,
                         std::vector<std::string>& problems) {
  std::array<std::optional<ActionKeys>, kActionCount> chosen;
  std::map<int, Action> taken;
  for (const ListedKeys& l : listed) {
    auto& mine = chosen[static_cast<size_t>(l.action)];
    if (mine)  // listed again: the later line counts
      for (int k : *mine) taken.erase(k);
    // The earlier choice is gone even if this line then clashes, so the action falls back to its
    // defaults.
    mine.reset();
    const auto clash =
        std::find_if(l.keys.begin(), l.keys.end(), [&](int k) { return k != 0 && taken.count(k); });
    if (clash != l.keys.end()) {
      problems.push_back(std::string(InfoOf(l.action).name) + ": " + KeyName(*clash) +
                         " is already the key of " + InfoOf(taken[*clash]).name + "; " +
                         InfoOf(l.action).name + " keeps its default keys");
      continue;
    }
    mine = l.keys;
    for (int k : l.keys)
      if (k != 0) taken[k] = l.action;
  }
  KeyBindings table;
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    // Defaults yield to listed keys: forward listed as P leaves pause with none, and Up is then
    // free.
    const ActionKeys keys = chosen[i] ? *chosen[i] : Without(kActions[i].defaultKeys, taken);
    table.Bind(a, keys);
    // An action listed with no keys is not reported. An unlisted one left with none lost its first
    // default to another action, so the lookup in taken finds an existing entry.
    if (!chosen[i] && keys[0] == 0 && !IsGhostNudge(a))
      problems.push_back(std::string(kActions[i].name) + " has no key left (its default " +
                         FormatActionKeys(kActions[i].defaultKeys) + " went to " +
                         InfoOf(taken[kActions[i].defaultKeys[0]]).name + ")");
  }
  return table;
}

KeyBindings& Bindings() {
  static KeyBindings table;
  return table;
}

// Either key is enough. The table is read on each call, so new bindings count from the next one.
bool ActionHeld(Action a) {
  for (int k : Bindings().KeysOf(a))
    if (k != 0 && plat::GetKeyState(k) < -1) return true;
  return false;
}

}  // namespace gm
