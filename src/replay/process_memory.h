// The process's memory, for the soak test's growth check.
#pragma once

namespace gm::replay {

// Resident set size in kB from /proc/self/statm; -1 where it cannot be read.
long long ResidentKb();
// Heap bytes in use (allocated and not freed), in kB: the sanitizer allocator's count when it is
// in charge, else the C library's. Unlike the resident size it falls when memory is freed.
long long HeapInUseKb();

}  // namespace gm::replay
