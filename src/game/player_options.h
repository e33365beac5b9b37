// The player's choices about how the game is played and heard: mouse look, pause on focus loss,
// the volume, vsync, the splash and the keys. The settings file fills them at start-up and saves
// them at the end; the OPTIONS screen reads and changes them here. The defaults play exactly as the
// game always did: no mouse look, full loudness, the keys of old.
#pragma once

#include "game/key_bindings.h"

namespace gm {

struct PlayerOptions {
  static constexpr int kMinSensitivity = 1, kMaxSensitivity = 100;
  static constexpr int kMinVolume = 0, kMaxVolume = 100;

  bool mouseLook = false;     // the mouse turns and looks; the pointer is captured in play
  int mouseSensitivity = 10;  // 10: 0.002 rad of turn per count of mouse travel
  bool mouseInvertY = false;  // pushing the mouse away looks down instead of up
  bool pauseOnFocusLoss = true;
  int volume = 100;          // percent of the effects' own loudness
  bool muted = false;        // M: for this run only, never saved
  bool randomMazes = false;  // RANDOM MAZE in the map chooser
  bool showTimes = false;    // the round's time and the best on the complete and map screens
  // Read at start-up only: a change on the OPTIONS screen counts from the next start.
  bool vsync = true;
  bool skipSplash = false;

  bool operator==(const PlayerOptions&) const = default;
};

// The game's options; the key table is Bindings() (key_bindings.h).
PlayerOptions& Options();
// Sets the volume (clamped to 0..100) and makes every effect follow it at once.
void SetVolume(int percent);
// Mutes or unmutes every effect at once; the volume stays as it is.
void SetMuted(bool muted);
// Makes the sound follow Options().volume and muted (after the options change wholesale).
void ApplyVolume();

}  // namespace gm
