// libFuzzer target for the WAV reader: any input either gives whole sample frames of a playable
// PCM format or fails with gm::Error, and never reads outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_message.h"
#include "platform/core/error.h"
#include "platform/sound/dsound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const gm::plat::WaveData w = gm::plat::WaveData::Parse(data, size, "fuzz.wav");
    const gm::plat::WaveFormat& f = w.format;
    if (f.blockAlign <= 0 || w.samples.empty() || w.samples.size() > size ||
        w.samples.size() % static_cast<size_t>(f.blockAlign) != 0)
      std::abort();
  } catch (const gm::Error& e) {
    gm::fuzz::RequirePrintableMessage(e.what());
  }
  return 0;
}
