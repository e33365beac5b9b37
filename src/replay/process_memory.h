// The process's resident memory, for the soak test's growth check.
#pragma once

namespace gm::replay {

// Resident set size in kB from /proc/self/statm; -1 where it cannot be read.
long long ResidentKb();

}  // namespace gm::replay
