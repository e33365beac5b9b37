#include "platform/services/key_state.h"

#include <SDL.h>

#include <array>
#include <limits>

#include "platform/services/keymap.h"
#include "platform/services/services.h"

namespace gm::plat {
namespace {

struct KeyMemory {
  std::array<bool, SDL_NUM_SCANCODES> keyboardDown{};
  std::array<uint8_t, 256> otherHolds{};  // one bit per KeySource
  std::array<bool, 256> toggled{};
  std::array<bool, 256> pressedSincePoll{};
  std::array<double, 256> lastPollMs;
  KeyMemory() { lastPollMs.fill(-std::numeric_limits<double>::infinity()); }
};

KeyMemory& Memory() {
  static KeyMemory memory;
  return memory;
}

bool InRange(int vk) {
  return vk > 0 && vk < 256;
}

void Pressed(int vk, bool flipToggle) {
  if (!InRange(vk)) return;
  KeyMemory& m = Memory();
  m.pressedSincePoll[vk] = true;
  if (flipToggle) m.toggled[vk] = !m.toggled[vk];
}

// SDL calls a watch on the thread that queues the event. Key events are queued by
// SDL_PumpEvents, which only the main thread calls, so this runs on the main thread and the key
// memory needs no lock.
int KeyWatch(void*, SDL_Event* e) {
  if (e->type == SDL_KEYDOWN || e->type == SDL_KEYUP)
    RecordKeyEvent(e->key.keysym.scancode, e->type == SDL_KEYDOWN);
  return 1;
}

}  // namespace

void WatchKeyEvents() {
  SDL_DelEventWatch(KeyWatch, nullptr);
  SDL_AddEventWatch(KeyWatch, nullptr);
}

void RecordKeyEvent(int sc, bool down) {
  if (sc <= 0 || sc >= SDL_NUM_SCANCODES) return;
  KeyMemory& m = Memory();
  if (down && !m.keyboardDown[sc]) {
    Pressed(VirtualKeyFromScancode(sc), true);
    Pressed(SidedVirtualKey(sc), false);  // the sided code shares the generic code's toggle
  }
  m.keyboardDown[sc] = down;
}

void HoldVirtualKey(int vk, KeySource source, bool down) {
  if (!InRange(vk)) return;
  uint8_t& holds = Memory().otherHolds[vk];
  const auto bit = static_cast<uint8_t>(source);
  if (down && !(holds & bit)) Pressed(vk, true);
  holds = down ? (holds | bit) : (holds & ~bit);
}

void ResetRecordedKeys() {
  Memory() = KeyMemory{};
}

short KeyStateOf(int vk) {
  if (!InRange(vk)) return 0;
  KeyMemory& m = Memory();
  const std::vector<int>& scancodes = ScancodesOfVirtualKey(vk);
  bool down = m.otherHolds[vk] != 0;
  for (int sc : scancodes) down = down || m.keyboardDown[sc];
  const double now = services().clock->Seconds() * 1000.0;
  if (m.pressedSincePoll[vk] && now - m.lastPollMs[vk] <= kTapWindowMs) down = true;
  m.pressedSincePoll[vk] = false;
  m.lastPollMs[vk] = now;
  const int toggleVk = scancodes.empty() ? vk : VirtualKeyFromScancode(scancodes.front());
  const int toggle = m.toggled[toggleVk] ? 1 : 0;
  return static_cast<short>(down ? (0xFF80 | toggle) - 0x10000 : toggle);
}

}  // namespace gm::plat
