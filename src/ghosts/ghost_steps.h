// The ghosts' roaming, one 50 ms tick at a time: a ghost standing on its target's rest point
// gets a new target (a random open neighbour, or its own cell), a moving ghost takes one step of
// 1.5 units toward its target's rest point and turns its body to face its way, and every coin
// spins 5 degrees.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "ghosts/ghost_state.h"
#include "platform/scene/scene.h"

namespace gm {

// A moving ghost's step per tick, and where it stands in its target cell: kRestOffset units past
// the cell's low corner on x and z. Positions only ever change by 1.5, so they stay on the lattice
// 60·k + 1.5·m and reach every rest point exactly.
inline constexpr float kGhostStep = 1.5f;
inline constexpr double kRestOffset = 15.5;

// What the ghosts need to know of the maze: its size (cells 0..MapSizeX by 0..MapSizeZ, the last
// index of each a spare that is never open) and which cells they may enter.
struct GhostBoard {
  int16_t MapSizeX = 0, MapSizeZ = 0;
  // "Is cell (ix, iz) open to ghosts": the map's text there is exactly "O". Only asked about
  // cells inside 0..MapSizeX by 0..MapSizeZ.
  std::function<bool(long ix, long iz)> IsOpen;
};

// The ghost frames (slots 0 to 3 used) and the scene root their positions are relative to.
struct GhostScene {
  const std::array<plat::FramePtr, GhostState::kSlots>* GhostFrames = nullptr;
  const plat::Frame* SceneFrame = nullptr;
};

// Gives each active ghost that has arrived a new target cell and clears its arrived flag.
void ChooseTargets(GhostState& state, const GhostBoard& board, const GhostScene& scene);

// Chooses a direction for ghost n from its own cell, each open neighbour equally likely. Stirs the
// clock into the random source first, then draws at most eleven times; the last draw stands even
// when it names a closed side.
Direction newdirection(GhostState& state, const GhostBoard& board, int n);

// Steps every ghost that has a target by kGhostStep units (+z first, then x, then -z) and turns
// its body when its heading changes; a ghost on its target's rest point is marked arrived.
void MoveEnemies(GhostState& state, const GhostScene& scene);

// The radians a body turns from one heading to another: the clockwise angle in the order N, E,
// S, O (0 when the headings are equal or one is None).
double TurnAngle(Compass from, Compass to);

// Spins coins 1..coinCount by 5 degrees about their own vertical axis (empty slots skipped).
void SpinCoins(const std::vector<plat::FramePtr>& coinFrames, int coinCount);

// One tick of the ghost timer: ChooseTargets, MoveEnemies, then the coin spin.
void EnemyTick(GhostState& state, const GhostBoard& board, const GhostScene& scene,
               const std::vector<plat::FramePtr>& coinFrames, int coinCount);

}  // namespace gm
