// The maze's cell: a square of 60 scene units. Map index i starts at scene coordinate 60·i; the
// wall table's segments, the level's pieces and the ghosts' targets all count in it.
#pragma once

#include <cstdint>

namespace gm {

inline constexpr int16_t kCellSize = 60;

}  // namespace gm
