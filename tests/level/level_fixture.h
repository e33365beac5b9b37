// A level on a bare scene graph (no renderer): a fresh level state with the engine's factory, a
// scene root and the game's defaults, and an application folder of tiny assets, with fake
// services pointing at it.
#pragma once

#include <gtest/gtest.h>

#include "platform/render/d3drm.h"
#include "platform/services/fakes.h"
#include "support/app_fixture.h"
#include "support/fresh_level.h"

namespace gm::testing {

class LevelTest : public ::testing::Test {
 protected:
  LevelTest() : fakes(app.Path()) {
    LevelState& level = state.level;
    level.D3DRM = plat::Direct3DRMCreate();
    level.SceneFrame = level.D3DRM->CreateFrame(nullptr);
    level.CellSize = 60;
    level.WallTexture = 2;
    level.FloorTexture = 3;
    level.TransparentGhosts = true;
    level.TextureTiling = 1;
  }

  AppFolder app;
  plat::FakeServices fakes;
  FreshLevelState state;
};

}  // namespace gm::testing
