// Without a sound card, opening OpenAL Soft's device printed a line of its own log and eight of
// ALSA's (the ALSA library OpenAL Soft plays through) before the game's one warning. The player
// sees only ours unless they asked for the library's log with ALSOFT_LOGLEVEL.
#pragma once

namespace gm::plat::al {

// Call before the first OpenAL call (OpenAL Soft reads its log level once, at its first call).
// With ALSOFT_LOGLEVEL unset: OpenAL Soft's log level 0 (none), and ALSA's messages dropped if
// the ALSA library is loaded. With it set, both libraries log as they always did. Once per run.
void QuietSoundLibraryLogs();

}  // namespace gm::plat::al
