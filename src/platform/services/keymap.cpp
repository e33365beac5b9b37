/*
 * Translates key codes both ways from one forward mapping: arithmetic for runs of consecutive
 * scancodes, a table scan for the rest. The reverse table is built on first use by running every
 * scancode through that mapping, so the two directions cannot disagree. Sided modifier codes are
 * kept apart, because the forward mapping gives only the generic ones. Name lookups go through
 * SDL's scancode names and then use these same conversions.
 */
#include "platform/services/keymap.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace gm::plat {
namespace {

struct KeyPair {
  SDL_Scancode scancode;
  int vk;
};

// Scancodes outside the contiguous ranges handled in code below.
constexpr KeyPair kTable[] = {
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, 222},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_NONUSBACKSLASH, 226},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_LSHIFT, 16},
    {SDL_SCANCODE_LALT, 18},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_RGUI, 92},
};

// The left/right codes of the modifier keys, which GetKeyState also answers.
constexpr KeyPair kSidedModifiers[] = {
    {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},  {SDL_SCANCODE_LALT, 164},   {SDL_SCANCODE_RALT, 165},
};

// For each virtual-key code, the scancodes that produce it (built once); a modifier's sided code
// has its one scancode.
const std::array<std::vector<int>, 256>& ScancodesByVk() {
  // The builder may call VirtualKeyFromScancode because that function never reads this table; if
  // it did, the static's initialization would re-enter itself.
  static const std::array<std::vector<int>, 256> table = [] {
    std::array<std::vector<int>, 256> t;
    // Ascending order decides which scancode comes first in a list, and ScancodeFromVirtualKey
    // returns that one: for 13 it is Return, with keypad Enter second.
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
      const int vk = VirtualKeyFromScancode(sc);
      if (vk > 0 && vk < 256) t[vk].push_back(sc);
    }
    // The forward mapping never yields 160 to 165, so these assignments fill empty lists and the
    // generic 16, 17 and 18 keep both sides.
    for (const KeyPair& p : kSidedModifiers) t[p.vk] = {p.scancode};
    return t;
  }();
  return table;
}

}  // namespace

int VirtualKeyFromScancode(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return '1' + (sc - SDL_SCANCODE_1);
  // SDL places 0 after 9, so it cannot join the run above, where the offset from 1 gives the
  // digit.
  if (sc == SDL_SCANCODE_0) return '0';
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
  // F13 does not follow F12 in SDL's numbering, though the virtual keys run on from 123 to 124.
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24) return 124 + (sc - SDL_SCANCODE_F13);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
  for (const KeyPair& p : kTable) {
    if (p.scancode == sc) return p.vk;
  }
  return 0;
}

int ScancodeFromVirtualKey(int vk) {
  const std::vector<int>& codes = ScancodesOfVirtualKey(vk);
  return codes.empty() ? SDL_SCANCODE_UNKNOWN : codes.front();
}

int SidedVirtualKey(int sc) {
  for (const KeyPair& p : kSidedModifiers) {
    if (p.scancode == sc) return p.vk;
  }
  return 0;
}

const std::vector<int>& ScancodesOfVirtualKey(int vk) {
  static const std::vector<int> none;
  // Both results are references to statics, so they stay valid after the call.
  return vk > 0 && vk < 256 ? ScancodesByVk()[vk] : none;
}

int VirtualKeyFromName(const std::string& name) {
  // SDL reads a C string: a name with a NUL inside would be read as the part before it.
  if (name.empty() || name.find('\0') != std::string::npos) return 0;
  const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
  if (sc == SDL_SCANCODE_UNKNOWN) return 0;
  // The sided code must be tried first: the general mapping would turn "Left Shift" into 16
  // instead of 160.
  if (const int sided = SidedVirtualKey(sc)) return sided;
  return VirtualKeyFromScancode(sc);
}

std::string NameOfVirtualKey(int vk) {
  // A generic code takes its first scancode's name, so 16 gives "Left Shift", which
  // VirtualKeyFromName reads back as 160.
  const int sc = ScancodeFromVirtualKey(vk);
  return sc == SDL_SCANCODE_UNKNOWN ? "" : SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
}

}  // namespace gm::plat
