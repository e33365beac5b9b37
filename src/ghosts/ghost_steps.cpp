#include "ghosts/ghost_steps.h"

#include <cmath>
#include <string>

#include "platform/services/services.h"

namespace gm {

namespace {

constexpr double kQuarterTurns[4] = {0, 282.7433388230811 / 180, 565.4866776461622 / 180,
                                     848.2300164692433 / 180};
constexpr double kCoinSpin = 15.70796326794895 / 180;

// nearest(v): to the nearest integer, halves to even.
double Nearest(double v) {
  return std::nearbyint(v);
}

// The ghost's own cell from its grid coordinates.
void SetOwnCell(GhostState& s, int n) {
  s.CellX = CheckedInt16(static_cast<long long>(Nearest(s.EnemyGridX[n])), "ghost cell x");
  s.CellZ = CheckedInt16(static_cast<long long>(Nearest(s.EnemyGridZ[n])), "ghost cell z");
}

bool Open(const GhostBoard& b, long ix, long iz) {
  if (ix < 0 || iz < 0 || ix > b.MapSizeX || iz > b.MapSizeZ) return false;
  return b.IsOpen && b.IsOpen(ix, iz);
}

int Draw() {
  const float r = plat::services().random->Rnd();
  const int d = static_cast<int>(std::floor(4.0f * r)) + 1;
  return d < 1 ? 1 : (d > 4 ? 4 : d);  // a source that keeps to [0, 1) never needs this
}

int LetterIndex(const std::string& letter) {
  if (letter == "N") return 0;
  if (letter == "E") return 1;
  if (letter == "S") return 2;
  if (letter == "O") return 3;
  return -1;
}

}  // namespace

int newdirection(GhostState& s, const GhostBoard& board, int n) {
  SetOwnCell(s, n);
  const long ix = s.CellX, iz = s.CellZ;
  bool open[5] = {false, Open(board, ix, iz - 1), Open(board, ix - 1, iz), Open(board, ix + 1, iz),
                  Open(board, ix, iz + 1)};
  plat::services().random->Randomize(plat::Timer());
  int d = Draw();
  int redraws = 0;
  while (!open[d]) {
    d = Draw();
    ++redraws;
    if (redraws == 10) open[d] = true;  // the tenth redraw stands whatever it shows
  }
  return d;
}

void ChooseTargets(GhostState& s, const GhostBoard& board, const GhostScene& scene) {
  for (int i = 0; i < 4; ++i) {
    if (!s.EnemyArrived[i] || !s.EnemyActive[i]) continue;
    const plat::FramePtr& frame = scene.GhostFrames->at(i);
    if (!frame) continue;
    s.EnemyPos[i] = frame->GetPosition(scene.SceneFrame);
    s.EnemyGridX[i] = Nearest(s.EnemyPos[i].x) / 60;
    s.EnemyGridZ[i] = Nearest(s.EnemyPos[i].z) / 60;
    SetOwnCell(s, i);
    const int d = newdirection(s, board, i);
    switch (d) {
      case 1:
        if (s.CellZ > 0) --s.CellZ;
        break;
      case 2:
        if (s.CellX > 0) --s.CellX;
        break;
      case 3:
        if (s.CellX < board.MapSizeX) ++s.CellX;
        break;
      case 4:
        if (s.CellZ < board.MapSizeZ) ++s.CellZ;
        break;
    }
    if (!Open(board, s.CellX, s.CellZ)) SetOwnCell(s, i);  // keeps its place for this choice
    s.EnemyTargetX[i] = s.CellX;
    s.EnemyTargetZ[i] = s.CellZ;
    s.EnemyArrived[i] = false;
  }
}

void MoveEnemies(GhostState& s, const GhostScene& scene) {
  for (int i = 0; i < 4; ++i) {
    const plat::FramePtr& frame = scene.GhostFrames->at(i);
    if (!frame) continue;
    s.EnemyPos[i] = frame->GetPosition(scene.SceneFrame);
    if (s.EnemyArrived[i]) continue;
    s.EnemyPrevDir[i] = s.EnemyDir[i];
    const float x = s.EnemyPos[i].x, z = s.EnemyPos[i].z;
    // Left sides in single precision, right sides in double, as the steps were always compared.
    const float xm = x - 10.0f, zm = z - 10.0f;
    const double restX = 60.0 * s.EnemyTargetX[i] + 15.5;
    const double restZ = 60.0 * s.EnemyTargetZ[i] + 15.5;
    // Positions only ever change by 1.5, so they stay on the lattice 60·k + 1.5·m and reach
    // every rest point exactly.
    if (zm < restZ) {
      frame->SetPosition(scene.SceneFrame, x, 2, z + 1.5f);
      s.EnemyDir[i] = "O";
    } else if (xm < restX) {
      frame->SetPosition(scene.SceneFrame, x + 1.5f, 2, z);
      s.EnemyDir[i] = "N";
    } else if (xm > restX) {
      frame->SetPosition(scene.SceneFrame, x - 1.5f, 2, z);
      s.EnemyDir[i] = "S";
    } else if (zm > restZ) {
      frame->SetPosition(scene.SceneFrame, x, 2, z - 1.5f);
      s.EnemyDir[i] = "E";
    } else {
      s.EnemyArrived[i] = true;
    }
    if (s.EnemyPrevDir[i] != s.EnemyDir[i]) {
      const float angle = static_cast<float>(TurnAngle(s.EnemyPrevDir[i], s.EnemyDir[i]));
      frame->AddRotation(plat::CombineType::Before, 0, 1, 0, angle);
    }
  }
}

double TurnAngle(const std::string& from, const std::string& to) {
  const int a = LetterIndex(from), b = LetterIndex(to);
  if (a < 0 || b < 0) return 0;
  return kQuarterTurns[(b - a + 4) % 4];
}

void SpinCoins(const std::vector<plat::FramePtr>& coinFrames, int coinCount) {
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
