/*
 * Moves the ghosts tick by tick and spins the coins. An arrived ghost gets a target cell, then
 * ghosts with a target take a step, so a ghost that has just chosen moves in the same tick.
 * EnemyArrived links the two halves: ChooseTargets clears it, and MoveEnemies sets it on the first
 * tick that needs no step. CellX and CellZ are scratch space shared by the ghosts and hold only
 * the one handled last.
 */
#include "ghosts/ghost_steps.h"

#include <cmath>

#include "collision/maze_cell.h"
#include "platform/services/services.h"

namespace gm {

namespace {

constexpr double kQuarterTurns[4] = {0, 282.7433388230811 / 180, 565.4866776461622 / 180,
                                     848.2300164692433 / 180};
constexpr double kCoinSpin = 15.70796326794895 / 180;

// The ghost's own cell from its grid coordinates.
void SetOwnCell(GhostState& s, int n) {
  s.CellX = CheckedInt16(static_cast<long long>(RoundHalfEven(s.EnemyGridX[n])), "ghost cell x");
  s.CellZ = CheckedInt16(static_cast<long long>(RoundHalfEven(s.EnemyGridZ[n])), "ghost cell z");
}

bool Open(const GhostBoard& b, long ix, long iz) {
  // The upper bounds are inclusive, so the spare index still reaches IsOpen. Without an IsOpen
  // every cell is closed, and each ghost then targets its own cell.
  if (ix < 0 || iz < 0 || ix > b.MapSizeX || iz > b.MapSizeZ) return false;
  return b.IsOpen && b.IsOpen(ix, iz);
}

Direction Draw() {
  const float r = plat::services().random->Rnd();
  // A draw of 0.6 gives floor(2.4) + 1 = 3, which is N.
  const int d = static_cast<int>(std::floor(4.0f * r)) + 1;
  return static_cast<Direction>(d < 1 ? 1 : (d > 4 ? 4 : d));  // [0, 1) never needs the clamp
}

// The heading's place in the clockwise order N, E, S, O; -1 for None.
int ClockwiseIndex(Compass heading) {
  switch (heading) {
    case Compass::N:
      return 0;
    case Compass::E:
      return 1;
    case Compass::S:
      return 2;
    case Compass::O:
      return 3;
    case Compass::None:
      break;
  }
  return -1;
}

}  // namespace

Direction newdirection(GhostState& s, const GhostBoard& board, int n) {
  SetOwnCell(s, n);
  const long ix = s.CellX, iz = s.CellZ;
  // Indexed by Direction: 1 (iz - 1), 2 (ix - 1), 3 (ix + 1), 4 (iz + 1).
  bool open[5] = {false, Open(board, ix, iz - 1), Open(board, ix - 1, iz), Open(board, ix + 1, iz),
                  Open(board, ix, iz + 1)};
  plat::services().random->Randomize(plat::Timer());
  Direction d = Draw();
  int redraws = 0;
  while (!open[static_cast<int>(d)]) {
    d = Draw();
    ++redraws;
    // Opening the drawn entry ends the loop, so a ghost walled in on four sides cannot hang the
    // tick.
    if (redraws == 10) open[static_cast<int>(d)] = true;  // the tenth redraw stands whatever it is
  }
  return d;
}

void ChooseTargets(GhostState& s, const GhostBoard& board, const GhostScene& scene) {
  for (int i = 0; i < kGhostCount; ++i) {
    if (!s.EnemyArrived[i] || !s.EnemyActive[i]) continue;
    const plat::FramePtr& frame = scene.GhostFrames->at(i);
    if (!frame) continue;
    s.EnemyPos[i] = frame->GetPosition(scene.SceneFrame);
    s.EnemyGridX[i] = RoundHalfEven(s.EnemyPos[i].x) / kCellSize;
    s.EnemyGridZ[i] = RoundHalfEven(s.EnemyPos[i].z) / kCellSize;
    // A ghost at rest in cell 2 stands at 145.5, and 145.5 / 60 rounds back to 2: the rest point
    // lies less than half a cell past the corner.
    SetOwnCell(s, i);
    switch (newdirection(s, board, i)) {
      case Direction::E:
        if (s.CellZ > 0) --s.CellZ;
        break;
      case Direction::S:
        if (s.CellX > 0) --s.CellX;
        break;
      case Direction::N:
        if (s.CellX < board.MapSizeX) ++s.CellX;
        break;
      case Direction::O:
        if (s.CellZ < board.MapSizeZ) ++s.CellZ;
        break;
    }
    // A closed side can come back from newdirection, so the stepped cell is tested again before it
    // becomes the target.
    if (!Open(board, s.CellX, s.CellZ)) SetOwnCell(s, i);  // keeps its place for this choice
    s.EnemyTargetX[i] = s.CellX;
    s.EnemyTargetZ[i] = s.CellZ;
    s.EnemyArrived[i] = false;
  }
}

void MoveEnemies(GhostState& s, const GhostScene& scene) {
  for (int i = 0; i < kGhostCount; ++i) {
    const plat::FramePtr& frame = scene.GhostFrames->at(i);
    if (!frame) continue;
    // Read before the step, so after a move EnemyPos holds the position the ghost has just left.
    s.EnemyPos[i] = frame->GetPosition(scene.SceneFrame);
    if (s.EnemyArrived[i]) continue;
    s.EnemyPrevDir[i] = s.EnemyDir[i];
    const float x = s.EnemyPos[i].x, z = s.EnemyPos[i].z;
    // Left sides in single precision, right sides in double, as the steps were always compared.
    const float xm = x - 10.0f, zm = z - 10.0f;
    // Since 10 is taken off the position first, a ghost for cell 2 stops at 120 + 15.5 + 10 =
    // 145.5. Arrival needs exact equality on both axes: a step size that missed the rest point
    // would send the ghost back and forth around it forever.
    const double restX = static_cast<double>(kCellSize) * s.EnemyTargetX[i] + kRestOffset;
    const double restZ = static_cast<double>(kCellSize) * s.EnemyTargetZ[i] + kRestOffset;
    // One branch runs per tick, so a ghost never moves diagonally. From one rest point to the next
    // takes 60 / 1.5 = 40 steps, and the tick after them marks the arrival.
    if (zm < restZ) {
      frame->SetPosition(scene.SceneFrame, x, 2, z + kGhostStep);
      s.EnemyDir[i] = Compass::O;
    } else if (xm < restX) {
      frame->SetPosition(scene.SceneFrame, x + kGhostStep, 2, z);
      s.EnemyDir[i] = Compass::N;
    } else if (xm > restX) {
      frame->SetPosition(scene.SceneFrame, x - kGhostStep, 2, z);
      s.EnemyDir[i] = Compass::S;
    } else if (zm > restZ) {
      frame->SetPosition(scene.SceneFrame, x, 2, z - kGhostStep);
      s.EnemyDir[i] = Compass::E;
    } else {
      s.EnemyArrived[i] = true;
    }
    // The arrival branch leaves EnemyDir alone, so no turn happens on that tick.
    if (s.EnemyPrevDir[i] != s.EnemyDir[i]) {
      const float angle = static_cast<float>(TurnAngle(s.EnemyPrevDir[i], s.EnemyDir[i]));
      frame->AddRotation(plat::CombineType::Before, 0, 1, 0, angle);
    }
  }
}

double TurnAngle(Compass from, Compass to) {
  const int a = ClockwiseIndex(from), b = ClockwiseIndex(to);
  if (a < 0 || b < 0) return 0;
  // Adding 4 keeps the index from going negative: O to N is (0 - 3 + 4) % 4 = 1 quarter turn, N to
  // O is 3.
  return kQuarterTurns[(b - a + 4) % 4];
}

void SpinCoins(const std::vector<plat::FramePtr>& coinFrames, int coinCount) {
  // The size test stops a coinCount larger than the list from reading past its end.
  for (int k = 1; k <= coinCount && k < static_cast<int>(coinFrames.size()); ++k) {
    if (coinFrames[k])
      coinFrames[k]->AddRotation(plat::CombineType::Before, 0, 1, 0, static_cast<float>(kCoinSpin));
  }
}

void EnemyTick(GhostState& state, const GhostBoard& board, const GhostScene& scene,
               const std::vector<plat::FramePtr>& coinFrames, int coinCount) {
  ChooseTargets(state, board, scene);
  MoveEnemies(state, scene);
  SpinCoins(coinFrames, coinCount);
}

}  // namespace gm
