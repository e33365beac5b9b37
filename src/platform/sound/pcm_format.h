// The one check of a PCM format that both the WAV reader and blank buffers use.
#pragma once

#include <string>

#include "platform/sound/dsound.h"

namespace gm::plat {

// Throws gm::Error naming `name` unless f is PCM, 8 or 16 bits, one or two channels, a sane
// rate, and its block size matches.
void CheckPlayableFormat(const WaveFormat& f, const std::string& name);

}  // namespace gm::plat
