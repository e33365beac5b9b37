#include "collision/collision_grid.h"

#include <algorithm>
#include <cmath>

namespace gm {

namespace {

// A record whose rectangle reaches more cells than this is scanned by every query instead.
constexpr int64_t kWideCells = 64;

bool IsEmpty(const CollisionBand& b) {
  return !(b.xLo < b.xHi) || !(b.zLo < b.zHi);
}

struct Extent {
  double lo = INFINITY, hi = -INFINITY;
  void Add(float v) {
    if (std::isfinite(v)) {
      lo = std::min(lo, double{v});
      hi = std::max(hi, double{v});
    }
  }
};

}  // namespace

int CollisionGrid::Cell(double v, double first, int count) const {
  // Cells are centred on multiples of the cell size, so a wall line on a lattice line of 60
  // falls in the middle of a cell and its band in one row of cells.
  const double k = std::floor(v * inverseCell_ + 0.5) - first;
  if (!(k > 0)) return 0;
  if (k >= count - 1) return count - 1;
  return static_cast<int>(k);
}

CollisionGrid::CollisionGrid(const std::vector<CollisionRecord>& records) {
  std::vector<CollisionBand> bands(records.size());
  Extent ex, ez;
  for (size_t i = 0; i < records.size(); ++i) {
    bands[i] = BandOf(records[i]);
    if (IsEmpty(bands[i])) continue;
    empty_ = false;
    ex.Add(bands[i].xLo), ex.Add(bands[i].xHi), ez.Add(bands[i].zLo), ez.Add(bands[i].zHi);
  }
  if (empty_) return;
  // A non-empty band has finite start and across bounds, so both extents are set.

  // Cells of 60 units, doubled until the grid stays in proportion to the table.
  const double maxCells =
      std::clamp(64.0 * static_cast<double>(records.size()), 4096.0, double(1 << 22));
  for (;;) {
    inverseCell_ = 1.0 / cellSize_;
    firstX_ = std::floor(ex.lo * inverseCell_ + 0.5);
    firstZ_ = std::floor(ez.lo * inverseCell_ + 0.5);
    const double nx = std::floor(ex.hi * inverseCell_ + 0.5) - firstX_ + 1;
    const double nz = std::floor(ez.hi * inverseCell_ + 0.5) - firstZ_ + 1;
    if (nx * nz <= maxCells) {
      cellsX_ = static_cast<int>(nx);
      cellsZ_ = static_cast<int>(nz);
      break;
    }
    cellSize_ *= 2;
  }

  // Two passes in table order: count, then fill, so every cell's list is ascending.
  const size_t cellCount = static_cast<size_t>(cellsX_) * cellsZ_;
  cellStart_.assign(cellCount + 1, 0);
  struct Span {
    int x0, x1, z0, z1;
  };
  std::vector<Span> spans(records.size());
  std::vector<bool> celled(records.size(), false);
  for (size_t i = 0; i < records.size(); ++i) {
    const CollisionBand& b = bands[i];
    if (IsEmpty(b)) continue;
    const Span s{CellX(b.xLo), CellX(b.xHi), CellZ(b.zLo), CellZ(b.zHi)};
    const int64_t reach = int64_t{s.x1 - s.x0 + 1} * (s.z1 - s.z0 + 1);
    if (reach > kWideCells) {
      wide_.push_back(static_cast<uint16_t>(i));
      continue;
    }
    spans[i] = s;
    celled[i] = true;
    for (int z = s.z0; z <= s.z1; ++z) {
      for (int x = s.x0; x <= s.x1; ++x) ++cellStart_[static_cast<size_t>(z) * cellsX_ + x + 1];
    }
  }
  for (size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
  cellRecords_.resize(cellStart_[cellCount]);
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < records.size(); ++i) {
    if (!celled[i]) continue;
    const Span& s = spans[i];
    for (int z = s.z0; z <= s.z1; ++z) {
      for (int x = s.x0; x <= s.x1; ++x) {
        cellRecords_[fill[static_cast<size_t>(z) * cellsX_ + x]++] = static_cast<uint16_t>(i);
      }
    }
  }
}

void CollisionGrid::Check(const std::vector<CollisionRecord>& records, const Vector& oldPos,
                          Vector& newPos) const {
  if (empty_) return;
  uint32_t cursor = 0;  // the next record the linear pass would test
  for (;;) {
    if (std::isnan(newPos.x) || std::isnan(newPos.z)) return;  // inside no band
    const size_t cell = static_cast<size_t>(CellZ(newPos.z)) * cellsX_ + CellX(newPos.x);
    const uint16_t* a = cellRecords_.data() + cellStart_[cell];
    const uint16_t* aEnd = cellRecords_.data() + cellStart_[cell + 1];
    const uint16_t* w = wide_.data();
    const uint16_t* wEnd = w + wide_.size();
    if (cursor != 0) {
      a = std::lower_bound(a, aEnd, cursor);
      w = std::lower_bound(w, wEnd, cursor);
    }
    bool acted = false;
    while (a != aEnd || w != wEnd) {
      const uint32_t i = (w == wEnd || (a != aEnd && *a < *w)) ? *a++ : *w++;
      if (ApplyCollision(records[i], oldPos, newPos)) {
        cursor = i + 1;
        acted = true;
        break;
      }
    }
    if (!acted) return;
  }
}

}  // namespace gm
