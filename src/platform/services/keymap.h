// Translation between SDL scancodes and Windows virtual-key codes.
#pragma once

#include <string>
#include <vector>

namespace gm::plat {

// The Windows virtual-key code of an SDL scancode, or 0 when the key has none. Left and right
// Shift, Ctrl and Alt give the generic codes 16, 17 and 18, as key messages do.
int VirtualKeyFromScancode(int sdlScancode);
// The first SDL scancode that produces a virtual-key code, or 0 (SDL_SCANCODE_UNKNOWN).
int ScancodeFromVirtualKey(int vk);
// The left/right code of a modifier key's scancode (160 for left Shift ... 165 for right Alt),
// or 0 for every other key.
int SidedVirtualKey(int sdlScancode);
// Every scancode whose key answers to a virtual-key code: both Shifts for 16, only the left one
// for 160. Empty for codes no key produces.
const std::vector<int>& ScancodesOfVirtualKey(int vk);

// The virtual-key code of a key named as SDL names its scancodes ("Up", "W", "PageUp", "Space",
// "Escape", "Left Shift", "Keypad 5"; any case), or 0 for a name SDL does not know, a key the
// game does not read, or a name holding a NUL byte (where SDL would stop reading). A left/right
// modifier gives its sided code (160 for "Left Shift").
int VirtualKeyFromName(const std::string& name);
// SDL's name of the key behind a virtual-key code ("Up", "Left Shift"), or "" for none.
std::string NameOfVirtualKey(int vk);

}  // namespace gm::plat
