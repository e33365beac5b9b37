// What every fuzz target asks of a failure's message: it quotes the input's bytes only as
// printable ASCII (messages reach message boxes, terminals and JSON logs).
#pragma once

#include <cstdlib>

namespace gm::fuzz {

inline void RequirePrintableMessage(const char* message) {
  for (const char* c = message; *c; ++c)
    if (static_cast<unsigned char>(*c) < 0x20 || static_cast<unsigned char>(*c) >= 0x7F)
      std::abort();
}

}  // namespace gm::fuzz
