// The level's module-level state: the map as read, the maze's scene pieces, the ghosts and coins
// of the current round, and the options the menu sets for the level builder. The game's
// instance is part of the game's state, handed to the level builder and the menu by the game
// window (and reached by Level()); they read and write it by these names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ghosts/ghost_state.h"
#include "level/grid.h"
#include "platform/core/vb.h"
#include "platform/render/d3drm.h"
#include "platform/scene/scene.h"

namespace gm {

// Ghost slots 0 to 4 exist; the four ghosts (kGhostCount) use 0 to 3.
inline constexpr int kGhostSlots = GhostState::kSlots;

struct LevelState {
  // Where the level builds: the engine's retained-mode factory and its scene root. The game
  // window hands them over once the engine exists; tests give a bare scene graph.
  plat::Direct3DRMPtr D3DRM;
  plat::FramePtr SceneFrame;

  // Side of one map cell in scene units; the game window sets 60 at start-up.
  int16_t CellSize = 0;

  // The map.
  std::string MapPath;
  uint32_t RandomMazeSeed = 0;  // the seed of the maze built, when MapPath is a random maze
  int16_t MapFileNumber = 0;
  int16_t MapFirstField = 0;
  int16_t MapSizeX = 0, MapSizeZ = 0;
  int16_t PlayerStartX = 0, PlayerStartZ = 0;
  std::array<int16_t, kGhostCount> GhostStartX{}, GhostStartZ{};
  Grid<std::string> MapCells;
  Grid<plat::FramePtr> CellFrames;

  // The maze's pieces: the slots remember only the piece built last; cell frames hold them all.
  std::array<plat::MeshPtr, 5> WallMeshes;
  plat::MeshPtr FloorMesh;
  plat::MaterialPtr WallMaterial;

  // The round's ghosts and coins.
  std::array<plat::FramePtr, kGhostSlots> GhostFrames;
  std::array<plat::MeshPtr, kGhostSlots> GhostMeshes;
  plat::MeshPtr CoinMesh;
  plat::MaterialPtr CoinMaterial;
  std::vector<plat::FramePtr> CoinFrames;  // bounds 0..CoinCount, slot 0 stays empty
  int CoinCount = 0;
  int CoinsLeft = 0;

  // Options chosen in the menu (defaults set by the game window at start-up).
  int16_t WallTexture = 0;
  int16_t FloorTexture = 0;
  bool TransparentGhosts = false;
  int16_t TextureTiling = 0;
  int16_t RandomMazeSize = 0;  // RANDOM MAZE's size, an index of kRandomMazeSizes
};

// The game's level state: the one installed (Installed<LevelState>); an Error with none.
LevelState& Level();

// True when cell (ix, iz) of the map lies inside MapCells' bounds and reads exactly "O": the
// only cells ghosts enter. Anything outside the bounds is closed and never read.
bool IsCellOpenToGhosts(const LevelState& level, long ix, long iz);

}  // namespace gm
