/*
 * Tests the range before narrowing, so 32767 + 1 throws instead of wrapping round to -32768.
 */
#include "platform/core/vb.h"

namespace gm {

int16_t CheckedInt16(long long value, const char* what) {
  if (value < -32768 || value > 32767) {
    throw OverflowError(std::string("Overflow: ") + what + " " + std::to_string(value) +
                        " lies outside -32768..32767");
  }
  return static_cast<int16_t>(value);
}

}  // namespace gm
