// Feeds arbitrary bytes to the map reader and loader as a map file, then plays a few ghost
// ticks on what was built: nothing may crash, read outside a buffer or allocate without bound;
// every failure is a gm::Error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "collision/modCollDetect.h"
#include "fuzz_message.h"
#include "ghosts/ghost_state.h"
#include "ghosts/ghost_steps.h"
#include "level/actors.h"
#include "level/level_state.h"
#include "level/map_loader.h"
#include "platform/core/error.h"
#include "platform/core/field_reader.h"
#include "platform/render/d3drm.h"
#include "platform/services/fakes.h"
#include "support/app_fixture.h"
#include "support/fresh_level.h"

namespace {

struct World {
  gm::testing::AppFolder app;
  gm::plat::FakeServices fakes{app.Path()};
  gm::plat::Direct3DRMPtr rm = gm::plat::Direct3DRMCreate();
};

World& TheWorld() {
  static World* world = new World;  // lives for the whole run
  return *world;
}

void Play(gm::LevelState& level, gm::GhostState& ghosts) {
  gm::CreatePlayers(level, ghosts);
  gm::CreateCoins(level);
  gm::GhostBoard board{level.MapSizeX, level.MapSizeZ, [&level](long ix, long iz) {
                         return gm::IsCellOpenToGhosts(level, ix, iz);
                       }};
  for (int t = 0; t < 60; ++t)
    gm::EnemyTick(ghosts, board, {&level.GhostFrames, level.SceneFrame.get()}, level.CoinFrames,
                  level.CoinCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& world = TheWorld();
  gm::testing::FreshLevelState state;  // nothing of the last input stays
  gm::LevelState& level = state.level;
  level.D3DRM = world.rm;
  level.SceneFrame = world.rm->CreateFrame(nullptr);
  level.CellSize = 60;
  level.WallTexture = static_cast<int16_t>(size % 15 + 1);
  level.FloorTexture = 3;
  level.TextureTiling = 1;
  level.TransparentGhosts = true;
  try {
    gm::plat::FieldReader reader(std::string(reinterpret_cast<const char*>(data), size),
                                 "fuzz.mzr");
    gm::LoadMapFrom(level, state.collisions, reader);
    Play(level, state.ghosts);
  } catch (const gm::Error& e) {
    // a clean failure is what a bad map must give
    gm::fuzz::RequirePrintableMessage(e.what());
  }
  // Whatever the header says, the grids hold no more than the loader can fill: 548 slots a side
  // (the 16-bit cell limit), or a single line of slots when the other side has no cells.
  const auto& cells = level.MapCells;
  if (cells.CountX() > 1 && cells.CountZ() > 1 && (cells.CountX() > 548 || cells.CountZ() > 548))
    std::abort();
  return 0;
}
