#include "platform/services/fakes.h"

#include <cstring>

namespace gm::plat {

// The old runtime's Rnd: a 24-bit linear congruential generator.
float SeededRandom::Rnd() {
  state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(state_) / 16777216.0f;
}

// The old runtime's Randomize: the high 32 bits of the number as a double, folded to 16 bits,
// replace the middle two bytes of the state. The low byte survives, so two stirs at the same
// time with draws in between continue the sequence instead of repeating it.
void SeededRandom::Randomize(double seconds) {
  uint64_t bits = 0;
  std::memcpy(&bits, &seconds, sizeof bits);
  const uint32_t high = static_cast<uint32_t>(bits >> 32);
  const uint32_t folded = ((high & 0xFFFFu) ^ (high >> 16)) << 8;
  state_ = (state_ & 0xFF0000FFu) | (folded & 0x00FFFF00u);
}

FakeServices::FakeServices(std::string appFolder, uint32_t seed)
    : random(seed), saved_(services()) {
  Services& s = services();
  s.clock = &clock;
  s.keys = &keys;
  s.random = &random;
  s.messages = &messages;
  s.cursor = &cursor;
  s.appFolder = std::move(appFolder);
}

FakeServices::~FakeServices() {
  services() = saved_;
}

}  // namespace gm::plat
