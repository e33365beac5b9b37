/*
 * Takes the process's memory figures from Linux's proc file system and from the allocator and
 * turns them into kB.
 */
#include "replay/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

// Present only in sanitizer builds.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace gm::replay {

long long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long long sizePages = 0, residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return -1;
  const long pageBytes = sysconf(_SC_PAGESIZE);
  // statm counts pages: 250 resident pages of 4096 bytes give 1000 kB.
  return pageBytes > 0 ? residentPages * (pageBytes / 1024) : -1;
}

long long HeapInUseKb() {
  // The weak symbol's address is null unless a sanitizer runtime is linked in.
  if (__sanitizer_get_current_allocated_bytes)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes() / 1024);
#ifdef __EMSCRIPTEN__
  const struct mallinfo info = mallinfo();  // the browser's C library has the older call only
#else
  const struct mallinfo2 info = mallinfo2();
#endif
  // Blocks mapped on their own are counted only in hblkhd.
  return static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
}

}  // namespace gm::replay
