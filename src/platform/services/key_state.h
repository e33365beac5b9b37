// The memory behind the key-state query: which keys are held, and which were pressed since they
// were last polled. Key events are recorded the moment they enter SDL's event queue (an event
// watch), not when the event loop dispatches them, so code that never processes events still
// reads the keyboard as it is once the query has pumped SDL's events.
#pragma once

#include <cstdint>

namespace gm::plat {

// Where a held key comes from. The keyboard's keys are tracked by scancode; every other source
// (gamepad buttons, a script) holds virtual keys directly. A key is down while any source holds
// it, and a press from any source counts for the next poll.
enum class KeySource : uint8_t { Gamepad = 1, Script = 2 };

// A press is remembered for the key's next poll only when that poll follows the previous one
// within this time: a tap between two polls of a key that is being watched is never lost, but a
// key pressed while nobody polled it (Space tapped in play, polled again on the next end screen)
// is not taken for a press long after.
inline constexpr double kTapWindowMs = 250;

// Starts recording SDL's key events as they are queued. SDL forgets its watches when its event
// loop stops, so this runs whenever the video system starts; a second call changes nothing.
void WatchKeyEvents();
// One event of the keyboard (what the watch records); a repeat of a held key changes nothing.
void RecordKeyEvent(int sdlScancode, bool down);
// Holds or releases a virtual key for a source other than the keyboard.
void HoldVirtualKey(int vk, KeySource source, bool down);
// Forgets every key: all up, no press remembered, toggles cleared.
void ResetRecordedKeys();

// GetKeyState of one poll at the services clock's time: 0xFF80 (-128) with the toggle bit 1
// ored in while down (or pressed since the previous poll, see kTapWindowMs), 0 or 1 while up.
// Understands the generic and the left/right codes of Shift (16, 160, 161), Ctrl (17, 162, 163)
// and Alt (18, 164, 165). Each press flips the key's toggle bit.
short KeyStateOf(int vk);

}  // namespace gm::plat
