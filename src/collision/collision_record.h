// One wall segment of the collision table and the test that pushes a proposed position out of
// it. The linear pass and the spatial index both go through CollisionBand and ApplyCollision,
// so the two can only differ in which records they look at, never in what a record does.
#pragma once

#include <cstdint>

#include "platform/core/vb.h"

namespace gm {

// A wall segment's direction, as the map loader writes it into AlongX. AlongX is a 16-bit value,
// not a flag: exactly -1 lays the segment along x, any other value along z.
inline constexpr int16_t kSegmentAlongX = -1, kSegmentAlongZ = 0;

// A wall segment on the floor plane. AlongX exactly kSegmentAlongX: from (StartX, StartZ) to
// (StartX + Length, StartZ); any other value: from (StartX, StartZ) to (StartX, StartZ + Length).
struct CollisionRecord {
  int16_t AlongX = 0;
  float Length = 0;
  float StartX = 0;
  float StartZ = 0;
};

// The player keeps this far from every wall line.
inline constexpr float kWallClearance = 5.5f;

// The open rectangle in which a record acts, in scene x and z: a position acts on the record
// exactly when xLo < x < xHi and zLo < z < zHi. Every bound is rounded to a 32-bit float.
struct CollisionBand {
  float xLo, xHi, zLo, zHi;
};

inline CollisionBand BandOf(const CollisionRecord& r) {
  if (r.AlongX == kSegmentAlongX) {
    const float end = r.StartX + r.Length;
    return {r.StartX, end, r.StartZ - kWallClearance, r.StartZ + kWallClearance};
  }
  const float end = r.StartZ + r.Length;
  return {r.StartX - kWallClearance, r.StartX + kWallClearance, r.StartZ, end};
}

// Applies one record to the proposal. Returns true when the proposal lay inside the record's
// band and extent (whether or not it moved): the record took part. The push is decided by the
// side of the old position only; an old position on the line is left alone.
inline bool ApplyCollision(const CollisionRecord& r, const Vector& oldPos, Vector& newPos) {
  const CollisionBand b = BandOf(r);
  if (r.AlongX == kSegmentAlongX) {
    if (!(b.zLo < newPos.z && newPos.z < b.zHi)) return false;
    if (!(b.xLo < newPos.x && newPos.x < b.xHi)) return false;
    if (oldPos.z > r.StartZ) {
      newPos.z = r.StartZ + kWallClearance;
    } else if (oldPos.z < r.StartZ) {
      newPos.z = r.StartZ - kWallClearance;
    }
    return true;
  }
  if (!(b.xLo < newPos.x && newPos.x < b.xHi)) return false;
  if (!(b.zLo < newPos.z && newPos.z < b.zHi)) return false;
  if (oldPos.x > r.StartX) {
    newPos.x = r.StartX + kWallClearance;
  } else if (oldPos.x < r.StartX) {
    newPos.x = r.StartX - kWallClearance;
  }
  return true;
}

}  // namespace gm
