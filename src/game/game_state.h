// The game window's module-level state: the round loop's switches, the overlay's font and the
// four sound effects (each a 2D buffer to play and the 3D buffer that places it).
#pragma once

#include "platform/core/vb.h"
#include "platform/forms/font.h"
#include "platform/sound/dsound.h"

namespace gm {

struct GameState {
  bool GameRunning = false;  // the round loop runs while this is set
  bool KeyEscDown = false;   // Esc held while the render surface has the keyboard
  forms::Font OverlayFont;   // shared by every overlay text; each text sets what it needs
  plat::SoundBufferPtr IntroSound, DingSound, EatenSound, CompleteSound;
  plat::Sound3DBufferPtr IntroSound3D, DingSound3D, EatenSound3D, CompleteSound3D;
};

// The game window's state of the running game: the one installed (Installed<GameState>); an
// Error with none.
GameState& Game();

}  // namespace gm
