// A uniform grid over the collision table's segments, giving the same corrected position as the
// linear pass over the whole table, bit for bit, while testing only a handful of records.
//
// Each record acts only while the proposal lies inside its open band rectangle (BandOf). The
// grid registers a record in every cell that the closed rectangle reaches, so a cell's list
// holds every record that could act on a point of that cell. Cell numbers come from one
// monotonic mapping (scale, floor, clamp to the grid), so xLo < x < xHi puts x's cell between
// the cells of xLo and xHi, also for points outside the grid and for bounds at infinity.
// Records whose rectangle spans many cells go to a short "wide" list that every query scans.
//
// Why the order of the table survives: the query keeps a cursor, the index of the next record
// the linear pass would look at. It takes the first candidate at or past the cursor (in the
// point's cell list or the wide list, merged by index) that contains the point. Every record it
// skips does not contain the point — untested ones are in neither list, tested ones failed —
// so the linear pass leaves the point unchanged on them too. The chosen record is applied with
// the very same code, the cursor moves past it, and the cell is looked up again for the moved
// point. When no candidate is left, no later record contains the point and the linear pass
// would not move it either. So pushes that carry the point into another cell, or into the band
// of a later record, are followed exactly as the linear pass follows them.
#pragma once

#include <cstdint>
#include <vector>

#include "collision/collision_record.h"

namespace gm {

class CollisionGrid {
 public:
  // Indexes the records as they are now; a table that changes needs a new grid.
  explicit CollisionGrid(const std::vector<CollisionRecord>& records);

  // Corrects newPos exactly as the linear pass over the same records would. `records` must be
  // the vector the grid was built from.
  void Check(const std::vector<CollisionRecord>& records, const Vector& oldPos,
             Vector& newPos) const;

  // For tests and the benchmark: the geometry chosen and how the records were spread.
  double CellSize() const { return cellSize_; }
  int CellsX() const { return cellsX_; }
  int CellsZ() const { return cellsZ_; }
  size_t WideCount() const { return wide_.size(); }
  size_t Registrations() const { return cellRecords_.size(); }

 private:
  int CellX(double x) const { return Cell(x, firstX_, cellsX_); }
  int CellZ(double z) const { return Cell(z, firstZ_, cellsZ_); }
  int Cell(double v, double first, int count) const;

  bool empty_ = true;  // no record can ever act
  double cellSize_ = 60, inverseCell_ = 1.0 / 60;
  double firstX_ = 0, firstZ_ = 0;  // lattice numbers of cell 0
  int cellsX_ = 1, cellsZ_ = 1;
  std::vector<uint32_t> cellStart_;    // cellsX_ * cellsZ_ + 1 offsets into cellRecords_
  std::vector<uint16_t> cellRecords_;  // record indices, ascending within each cell
  std::vector<uint16_t> wide_;         // ascending
};

}  // namespace gm
