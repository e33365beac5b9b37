// Translation between SDL scancodes and Windows virtual-key codes, and the key states that the
// forms layer records from the key events it delivers (real or injected).
#pragma once

namespace gm::plat {

// The Windows virtual-key code of an SDL scancode, or 0 when the key has none. Left and right
// Shift, Ctrl and Alt give the generic codes 16, 17 and 18, as key messages do.
int VirtualKeyFromScancode(int sdlScancode);
// The first SDL scancode that produces a virtual-key code, or 0 (SDL_SCANCODE_UNKNOWN).
int ScancodeFromVirtualKey(int vk);

// Called by the event loop for every key event it dispatches, so that GetKeyState sees keys
// that were injected as well as typed. Each press of an up key flips the key's toggle bit.
void RecordKeyEvent(int sdlScancode, bool down);
// Forgets every recorded key (all up, toggles cleared).
void ResetRecordedKeys();

// GetKeyState over the recorded events and SDL's own keyboard state: 0xFF80 (-128) with the
// toggle bit 1 ored in while down, 0 or 1 while up. Understands the generic and the left/right
// codes of Shift (16, 160, 161), Ctrl (17, 162, 163) and Alt (18, 164, 165).
short KeyStateOf(int vk);

}  // namespace gm::plat
