// The game's actions and the keys that do them. The game never asks for a key: it asks whether
// an action is held (the key-state query, for each of the action's keys) or which action a
// pressed key does. The player may give each action one or two keys of their own in the
// settings' [keys] section; every action left alone keeps the keys it always had.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gm {

enum class Action {
  TurnLeft,
  TurnRight,
  Forward,
  Back,
  LookDown,
  LookUp,
  EyeUp,
  EyeDown,
  GhostForward,
  GhostBack,
  GhostTurnLeft,
  GhostTurnRight,
  Restart,
  Quit,
  FullScreen,
  Pause,
  Mute,
  Count
};
inline constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

// An action's keys: up to two Windows virtual-key codes, 0 for none.
using ActionKeys = std::array<int, 2>;

struct ActionInfo {
  const char* name;  // its key in the settings' [keys] section
  const char* what;  // for the player (README, problem lines)
  ActionKeys defaultKeys;
};
const ActionInfo& InfoOf(Action a);
std::optional<Action> ActionNamed(const std::string& name);

class KeyBindings {
 public:
  // Every action with its default keys.
  KeyBindings();
  const ActionKeys& KeysOf(Action a) const { return keys_[static_cast<size_t>(a)]; }
  // Gives an action its keys (0 for none) and takes them from every other action, so that no key
  // does two things: the player's latest choice wins. The OPTIONS screen binds through here.
  void Bind(Action a, ActionKeys keys);
  // The action a key does, if any.
  std::optional<Action> ActionOf(int vk) const;
  bool operator==(const KeyBindings&) const = default;

 private:
  std::array<ActionKeys, kActionCount> keys_;
};

// A key's name in the settings file: SDL's ("Up", "Left Shift"), but "Comma" for the comma key
// and "Shift", "Ctrl" or "Alt" for either side's, so that every name reads back as its own key.
// "" for a key with no name.
std::string KeyName(int vk);
// Reads "Up, W" (one or two key names as KeyName writes them or SDL knows them, any case,
// separated by a comma; empty for no key) into keys. False with why when a name is unknown or
// there are more than two.
bool ParseActionKeys(const std::string& text, ActionKeys& keys, std::string& why);
// The keys as the settings file writes them: "Up, W", "Up" or "".
std::string FormatActionKeys(const ActionKeys& keys);

// Builds the table from the player's [keys] lines: each listed action gets its keys, every other
// action keeps those of its defaults that no listed action took. A key listed for two actions
// stays with the first, the second falls back to its defaults; one line each into problems for
// that and for an action that is left with no key although the player did not empty it (the
// nudges of the yellow ghost excepted: nobody misses those).
struct ListedKeys {
  Action action;
  ActionKeys keys;
};
KeyBindings BindingsFrom(const std::vector<ListedKeys>& listed, std::vector<std::string>& problems);

// The game's table: what the player's settings made of it, the defaults until then.
KeyBindings& Bindings();
// Whether any key of the action is held now, by the key-state query.
bool ActionHeld(Action a);

}  // namespace gm
