#include "replay/process_memory.h"

#include <unistd.h>

#include <fstream>

namespace gm::replay {

long long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long long sizePages = 0, residentPages = 0;
  if (!(statm >> sizePages >> residentPages)) return -1;
  const long pageBytes = sysconf(_SC_PAGESIZE);
  return pageBytes > 0 ? residentPages * (pageBytes / 1024) : -1;
}

}  // namespace gm::replay
