// modCollDetect: the table of wall segments and the test that keeps the player out of the
// walls. The level loader appends four segments per wall block; every steering step hands the
// position before the move and the proposed one to CheckCollision, which pushes the proposal
// back to 5.5 units from every wall line it came too close to, record by record in table order.
//
// The state lives in a CollisionTable; the free functions below work on the game's, the one the
// running game installed (Installed<CollisionTable>); tests make their own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "collision/collision_record.h"
#include "platform/core/vb.h"

namespace gm {

class CollisionGrid;

class CollisionTable {
 public:
  // The most records a table holds: its count is a 16-bit signed number.
  static constexpr int16_t kMaxRecords = 32767;

  CollisionTable();
  ~CollisionTable();
  CollisionTable(CollisionTable&&) noexcept;
  CollisionTable& operator=(CollisionTable&&) noexcept;

  // Appends one segment. The 32768th throws gm::OverflowError and leaves the table as it was.
  void AddCollision(int16_t AlongX, float Length, float StartX, float StartZ);

  // Pushes NewPos (x and z only; y is never read or changed) out of every segment, in table
  // order, each push decided by OldPos's side of the line, and returns (NewPos.x, 0, NewPos.z).
  // Uses the spatial index (built on the first check after a change); the result is
  // bit-identical to CheckCollisionLinear.
  Vector CheckCollision(const Vector& OldPos, Vector& NewPos) const;
  // The reference: one pass over every record.
  Vector CheckCollisionLinear(const Vector& OldPos, Vector& NewPos) const;

  // Builds the index now rather than on the first check (e.g. once a map is loaded).
  void BuildIndex() const;

  int16_t CollisionCount() const { return count_; }
  const std::vector<CollisionRecord>& Records() const { return records_; }
  // Empties the table (tests; the game never removes records).
  void Reset();

 private:
  std::vector<CollisionRecord> records_;
  int16_t count_ = 0;
  mutable std::unique_ptr<CollisionGrid> grid_;  // null while out of date
};

// The game's table (the one installed; an Error with none) and the module's routines on it.
CollisionTable& TheCollisionTable();
void AddCollision(int16_t AlongX, float Length, float StartX, float StartZ);
Vector CheckCollision(const Vector& OldPos, Vector& NewPos);        // indexed
Vector CheckCollisionLinear(const Vector& OldPos, Vector& NewPos);  // reference
int16_t CollisionCount();
const std::vector<CollisionRecord>& CollisionRecords();
void ResetCollisions();

}  // namespace gm
