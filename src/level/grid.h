// A two-dimensional table indexed (ix, iz) with bounds 0..sizeX and 0..sizeZ, as the map's cell
// texts and frames are kept: one spare index in each direction that the file never fills.
#pragma once

#include <cstddef>
#include <vector>

namespace gm {

template <typename T>
class Grid {
 public:
  Grid() = default;
  // Bounds 0..upperX by 0..upperZ, every slot empty. Negative bounds give an empty grid.
  Grid(int upperX, int upperZ)
      : countX_(upperX < 0 ? 0 : upperX + 1),
        countZ_(upperZ < 0 ? 0 : upperZ + 1),
        slots_(static_cast<size_t>(countX_) * countZ_) {}

  // True when (ix, iz) lies inside the bounds; nothing outside them is ever read.
  bool Contains(long ix, long iz) const {
    return ix >= 0 && iz >= 0 && ix < countX_ && iz < countZ_;
  }
  T& at(int ix, int iz) { return slots_.at(Index(ix, iz)); }
  const T& at(int ix, int iz) const { return slots_.at(Index(ix, iz)); }
  int CountX() const { return countX_; }
  int CountZ() const { return countZ_; }
  std::vector<T>& Slots() { return slots_; }

 private:
  size_t Index(int ix, int iz) const {
    if (!Contains(ix, iz)) return slots_.size();  // makes at() throw std::out_of_range
    return static_cast<size_t>(ix) * countZ_ + iz;
  }
  int countX_ = 0, countZ_ = 0;
  std::vector<T> slots_;
};

}  // namespace gm
