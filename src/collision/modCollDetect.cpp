/*
 * Keeps the wall segments and corrects proposed positions against them, through an index or by a
 * plain pass. Adding a segment or resetting drops the index, and the next indexed check rebuilds
 * it from the current records. The free functions forward to the installed table.
 */
#include "collision/modCollDetect.h"

#include "collision/collision_grid.h"
#include "platform/core/error.h"
#include "platform/core/installed.h"

namespace gm {

// Defaulted here, where CollisionGrid is complete: the unique_ptr must be able to delete it.
CollisionTable::CollisionTable() = default;
CollisionTable::~CollisionTable() = default;
CollisionTable::CollisionTable(CollisionTable&&) noexcept = default;
CollisionTable& CollisionTable::operator=(CollisionTable&&) noexcept = default;

void CollisionTable::AddCollision(int16_t AlongX, float Length, float StartX, float StartZ) {
  // Tested before anything changes; the limit also keeps every record index within the grid's
  // 16-bit entries.
  if (count_ == kMaxRecords) {
    throw OverflowError("collision table overflow: more than 32767 wall segments");
  }
  records_.push_back(CollisionRecord{AlongX, Length, StartX, StartZ});
  ++count_;
  grid_.reset();
}

Vector CollisionTable::CheckCollision(const Vector& OldPos, Vector& NewPos) const {
  BuildIndex();
  grid_->Check(records_, OldPos, NewPos);
  return Vector{NewPos.x, 0, NewPos.z};
}

Vector CollisionTable::CheckCollisionLinear(const Vector& OldPos, Vector& NewPos) const {
  // Each record sees NewPos as the earlier ones left it, so order matters. A segment along z at
  // StartX 60, with old x 70 and proposed x 63 within its length, gives x 65.5.
  for (const CollisionRecord& r : records_) ApplyCollision(r, OldPos, NewPos);
  return Vector{NewPos.x, 0, NewPos.z};
}

void CollisionTable::BuildIndex() const {
  if (!grid_) grid_ = std::make_unique<CollisionGrid>(records_);
}

void CollisionTable::Reset() {
  records_.clear();
  count_ = 0;
  grid_.reset();
}

CollisionTable& TheCollisionTable() {
  return Installed<CollisionTable>::Get("the collision table");
}

void AddCollision(int16_t AlongX, float Length, float StartX, float StartZ) {
  TheCollisionTable().AddCollision(AlongX, Length, StartX, StartZ);
}
Vector CheckCollision(const Vector& OldPos, Vector& NewPos) {
  return TheCollisionTable().CheckCollision(OldPos, NewPos);
}
Vector CheckCollisionLinear(const Vector& OldPos, Vector& NewPos) {
  return TheCollisionTable().CheckCollisionLinear(OldPos, NewPos);
}
int16_t CollisionCount() {
  return TheCollisionTable().CollisionCount();
}
const std::vector<CollisionRecord>& CollisionRecords() {
  return TheCollisionTable().Records();
}
void ResetCollisions() {
  TheCollisionTable().Reset();
}

}  // namespace gm
