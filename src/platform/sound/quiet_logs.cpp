#include "platform/sound/quiet_logs.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <cstdlib>
#include <mutex>

namespace gm::plat::al {

namespace {

// ALSA's error handler type and setter (alsa/error.h), named here so that the game neither builds
// against ALSA nor needs it: without the library there is nothing to quieten.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

[[maybe_unused]] void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
#ifdef __EMSCRIPTEN__
  // The browser's sound is Web Audio: there is no ALSA, and no loading of libraries.
#else
  // The library OpenAL Soft loads (or has loaded through libsndio) is this same one, so the
  // handler set here is the one its ALSA calls report to.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (alsa == nullptr) return;  // no ALSA: nothing of it can speak
  if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(DropAlsaMessage);
    // The handle stays open: the handler must outlive every ALSA call OpenAL Soft makes.
#endif
}

}  // namespace

void QuietSoundLibraryLogs() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* asked = std::getenv("ALSOFT_LOGLEVEL");
    if (asked != nullptr && *asked != '\0') return;
    setenv("ALSOFT_LOGLEVEL", "0", 1);
    QuietAlsa();
  });
}

}  // namespace gm::plat::al
