// libFuzzer target for picture decoding: our header checks and bit-field BMP decoder, and
// SDL2_image behind them. Any input either decodes to a whole picture or fails with gm::Error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_message.h"
#include "platform/core/error.h"
#include "platform/image/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const gm::plat::Image img = gm::plat::LoadImageMemory("fuzz.bmp", data, size);
    if (img.width <= 0 || img.height <= 0 ||
        img.argb.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
      std::abort();
  } catch (const gm::Error& e) {
    gm::fuzz::RequirePrintableMessage(e.what());
  }
  return 0;
}
