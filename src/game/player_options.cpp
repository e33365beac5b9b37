/*
 * Keeps the one set of options and turns volume and mute into a single gain for the effects.
 */
#include "game/player_options.h"

#include <algorithm>

#include "platform/sound/dsound.h"

namespace gm {

PlayerOptions& Options() {
  static PlayerOptions options;
  return options;
}

void SetVolume(int percent) {
  Options().volume = std::clamp(percent, PlayerOptions::kMinVolume, PlayerOptions::kMaxVolume);
  ApplyVolume();
}

void SetMuted(bool muted) {
  Options().muted = muted;
  ApplyVolume();
}

void ApplyVolume() {
  const PlayerOptions& o = Options();
  // Volume 50 gives 0.5; muting gives 0 without touching the stored volume.
  plat::SetEffectsGain(o.muted ? 0.0f : static_cast<float>(o.volume) / 100.0f);
}

}  // namespace gm
