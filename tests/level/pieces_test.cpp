// Wall faces and floor squares: vertex order, texture coordinates, material; and the actors'
// looks: ghost colours by texture name, scale and turn, translucency, the coin's material.
#include "level/pieces.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ghosts/ghost_state.h"
#include "level/actors.h"
#include "level/level_fixture.h"
#include "platform/core/error.h"
#include "platform/core/failpoint.h"

namespace gm {
namespace {

using testing::LevelTest;
using PiecesTest = LevelTest;

// Expected texture coordinates of one vertex; in the tables below v is 0 at the top edge of a wall
// and grows downwards.
struct UV {
  float u, v;
};

TEST_F(PiecesTest, WallFacesHaveTheirCornersFrontThenBackWithUprightTexture) {
  // SX 60 wide and SY 30 high on every side; the corner at (60, 0, 120); the bitmap twice across
  // and three times down.
  const float X = 60, Y = 0, Z = 120;
  // The row index is the face number W, so row 0 is only a filler. Each row starts at a bottom
  // corner, goes up, across and down again; faces 1 and 3 lie at constant z, faces 2 and 4 at
  // constant x.
  const Vector corners[5][4] = {
      {},
      {{X, Y, Z}, {X, 30, Z}, {X + 60, 30, Z}, {X + 60, Y, Z}},
      {{X, Y, Z}, {X, 30, Z}, {X, 30, Z + 60}, {X, Y, Z + 60}},
      {{X, Y, Z + 60}, {X, 30, Z + 60}, {X + 60, 30, Z + 60}, {X + 60, Y, Z + 60}},
      {{X + 60, Y, Z}, {X + 60, 30, Z}, {X + 60, 30, Z + 60}, {X + 60, Y, Z + 60}},
  };
  // The mesh's single face walks the four corners and then returns the same way: vertex 4 is
  // corner 3 again and vertex 7 is corner 0.
  const int order[8] = {0, 1, 2, 3, 3, 2, 1, 0};
  // The return half repeats the pair of the corner it revisits, so uv[4] equals uv[3]. A bottom
  // corner has v = 3 and a top one v = 0, which keeps the bitmap upright on both passes.
  const UV uv[8] = {{0, 3}, {0, 0}, {2, 0}, {2, 3}, {2, 3}, {2, 0}, {0, 0}, {0, 3}};
  const std::string bitmap = WallBitmapPath(5, true);
  for (int16_t W = 1; W <= 4; ++W) {
    SCOPED_TRACE(W);
    AddWall(state.level, W, 60, 30, X, Y, Z, bitmap, 2, 3);
    const plat::MeshPtr mesh = Level().WallMeshes[W];
    ASSERT_EQ(mesh->GetFaceCount(), 1);
    ASSERT_EQ(mesh->GetVertexCount(), 8);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(mesh->GetVertex(i).position, corners[W][order[i]]) << i;
      EXPECT_EQ(mesh->GetVertex(i).u, uv[i].u) << i;
      EXPECT_EQ(mesh->GetVertex(i).v, uv[i].v) << i;
    }
    EXPECT_EQ(mesh->GetFace(0)->GetTexture()->Path(), bitmap);
    const plat::MaterialPtr m = mesh->GetMaterial();
    ASSERT_TRUE(m);
    // Compares the pointers: the four faces share the level's one wall material, and an equal copy
    // would fail here.
    EXPECT_EQ(m, Level().WallMaterial);
    EXPECT_EQ(m->GetPower(), 1);
    EXPECT_EQ(m->GetSpecular(), (plat::ColorRGBA{0.5f, 0.5f, 0.5f, 1}));
  }
  // The loop reads each mesh straight after its AddWall, so it can't show that the slots hold
  // separate meshes; this does for faces 1 and 2.
  EXPECT_NE(Level().WallMeshes[1], Level().WallMeshes[2]);
  EXPECT_TRUE(bitmap.ends_with("wall5B.bmp"));
}

TEST_F(PiecesTest, FloorSquareRunsClockwiseFromAboveWithoutMaterial) {
  AddFloor(state.level, 60, 60, 120, 60, 300, WallBitmapPath(3, false), 1, 1);
  const plat::MeshPtr mesh = Level().FloorMesh;
  ASSERT_EQ(mesh->GetVertexCount(), 4);
  // With x to the right and z up the page, the corners go up, right and down, which is clockwise.
  // The first is the low corner passed to AddFloor, the opposite one lies 60 further along x and
  // z.
  const Vector p[4] = {{120, 60, 300}, {120, 60, 360}, {180, 60, 360}, {180, 60, 300}};
  const UV uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(mesh->GetVertex(i).position, p[i]) << i;
    EXPECT_EQ(mesh->GetVertex(i).u, uv[i].u) << i;
    EXPECT_EQ(mesh->GetVertex(i).v, uv[i].v) << i;
  }
  EXPECT_EQ(mesh->GetMaterial(), nullptr);
}

TEST_F(PiecesTest, SecondWallBitmapOnlyForItsTextures) {
  for (int16_t n = 1; n <= 15; ++n)
    EXPECT_EQ(HasSecondWallBitmap(n), n == 2 || n == 4 || n == 5 || n == 6 || n == 8) << n;
  EXPECT_EQ(WallBitmapPath(12, false), app.Path() + "/Graphics/wall12.bmp");
}

TEST_F(PiecesTest, GhostsTakeSlotColoursOnBodyFacesOnlyAndStandScaledAndTurned) {
  LevelState& level = Level();
  // No map is loaded in this test, so the start cells that CreatePlayers places the ghosts by are
  // set by hand.
  level.GhostStartX = {1, 1, 3, 3};
  level.GhostStartZ = {2, 4, 2, 4};
  for (bool transparent : {true, false}) {
    SCOPED_TRACE(transparent);
    level.TransparentGhosts = transparent;
    // Made anew for each pass, so the slot flags checked below come from this CreatePlayers call
    // and not from the pass before.
    GhostState ghosts;
    CreatePlayers(state.level, ghosts);
    // Yellow, red, cyan and green in slot order. The checks compare r, g and b one by one and
    // leave alpha out.
    const plat::ColorRGBA colours[4] = {{1, 1, 0, 1}, {1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}};
    for (int g = 0; g < 4; ++g) {
      const plat::Mesh& mesh = *level.GhostMeshes[g];
      ASSERT_EQ(mesh.GetFaceCount(), 2);
      EXPECT_EQ(mesh.GetFace(0)->GetColor().r, colours[g].r) << g;
      EXPECT_EQ(mesh.GetFace(0)->GetColor().g, colours[g].g) << g;
      EXPECT_EQ(mesh.GetFace(0)->GetColor().b, colours[g].b) << g;
      // "Body.bmp" is not "body.bmp": the file's own colour stays.
      EXPECT_NEAR(mesh.GetFace(1)->GetColor().b, 0.4f, 1e-6) << g;
      const plat::Frame& frame = *level.GhostFrames[g];
      EXPECT_EQ(frame.HasAlphaOverride(), transparent);
      if (transparent) {
        EXPECT_FLOAT_EQ(frame.OverrideAlpha(), 0.6f);
      }
      // Scale 0.7 and a quarter turn before it: a positive turn about +y takes +x toward -z.
      const plat::Vec3 x = frame.GetLocalTransform().TransformDirection({1, 0, 0});
      EXPECT_NEAR(x.x, 0, 1e-6);
      EXPECT_NEAR(x.z, -0.7, 1e-6);
      EXPECT_TRUE(ghosts.EnemyActive[g]);
      EXPECT_TRUE(ghosts.EnemyArrived[g]);
      EXPECT_EQ(ghosts.EnemyDir[g], Compass::N);
    }
    // Cell (1, 2) gives x = 60 * 1 and z = 60 * 2: a ghost stands at the low corner of its cell,
    // not at its centre.
    EXPECT_EQ(level.GhostFrames[0]->GetPosition(level.SceneFrame.get()), (Vector{60, 2, 120}));
    EXPECT_EQ(GhostName(2), std::string("Cyan Ghost"));
  }
}

TEST_F(PiecesTest, GhostStartBeyond16BitsNamesTheFileTheGhostAndTheCell) {
  Level().MapPath = "/maps/far.mzr";
  // Only slot 3 is out of range, since 32767 * 60 = 1966020 is far above 32767. The other ghosts
  // fit, so the message has to name the fourth one.
  Level().GhostStartX = {0, 0, 0, 32767};
  Level().GhostStartZ = {0, 0, 0, 3};
  GhostState ghosts;
  try {
    CreatePlayers(state.level, ghosts);
    ADD_FAILURE() << "created";
  } catch (const OverflowError& e) {
    EXPECT_STREQ(e.what(),
                 "Map file /maps/far.mzr: the Green Ghost's start cell (32767, 3) overflows "
                 "16-bit scene coordinates.");
  }
}

// The ghost file is read and parsed once a round; the four ghosts get copies they colour alone.
TEST_F(PiecesTest, GhostMeshIsReadOnceAndCopiedForEachGhost) {
  // Has to be armed before CreatePlayers, whose mesh loading it watches.
  plat::ScopedFailPoint secondLoad("LoadMesh", 1);
  GhostState ghosts;
  CreatePlayers(state.level, ghosts);
  const LevelState& level = Level();
  for (int g = 1; g < 4; ++g) {
    ASSERT_NE(level.GhostMeshes[g], level.GhostMeshes[0]);
    ASSERT_EQ(level.GhostMeshes[g]->GetVertexCount(), level.GhostMeshes[0]->GetVertexCount());
    EXPECT_EQ(level.GhostMeshes[g]->GetFace(1)->Indices(),
              level.GhostMeshes[0]->GetFace(1)->Indices());
    EXPECT_EQ(level.GhostMeshes[g]->GetFace(0)->GetTexture(),
              level.GhostMeshes[0]->GetFace(0)->GetTexture());
    // The colours must differ: if the copies shared their faces, the last ghost's colour would
    // show on all four.
    EXPECT_NE(level.GhostMeshes[g]->GetFace(0)->GetColor(),
              level.GhostMeshes[0]->GetFace(0)->GetColor());
  }
}

// Coins are copies of one mesh in the scene: a coin file too big for the map's coins stops the
// load naming the file, before any coin is placed.
TEST_F(PiecesTest, CoinGeometryBeyondTheSceneBudgetStopsTheLoad) {
  // All 60000 vertices lie at the origin and a single triangle uses three of them, so it is the
  // vertex count alone that makes this coin heavy.
  std::string coin = "xof 0303txt 0032\nMesh {\n60000;\n";
  for (int i = 0; i < 60000; ++i) coin += "0;0;0;,";
  coin += ";\n1;\n3;0,1,2;;\n}\n";
  const std::string path = app.Write("coin.x", coin);
  LevelState& level = Level();
  // Every cell holds a coin, so 80 * 80 = 6400 coins of 60000 vertices would come to 384000000.
  // The sizes and the grid are set together because no loader keeps them in step here.
  level.MapSizeX = level.MapSizeZ = 80;
  level.MapCells = Grid<std::string>(80, 80);
  for (std::string& cell : level.MapCells.Slots()) cell = "O";
  try {
    CreateCoins(state.level);
    ADD_FAILURE() << "created";
  } catch (const Error& e) {
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the budget's number after the bracket open.
    EXPECT_EQ(std::string(e.what()).rfind(path + ": 6400 coins of 60000 vertices each are more "
                                                 "than the scene takes (",
                                          0),
              0u)
        << e.what();
  }
  EXPECT_TRUE(level.CoinFrames.empty());
  // A map of a few coins takes the same coin.
  level.MapSizeX = level.MapSizeZ = 4;
  // Now 16 coins make 960000 vertices, which the scene takes.
  level.MapCells = Grid<std::string>(4, 4);
  for (std::string& cell : level.MapCells.Slots()) cell = "O";
  CreateCoins(state.level);
  EXPECT_EQ(level.CoinCount, 16);
}

TEST_F(PiecesTest, CoinMeshIsYellowOnGreyMaterial) {
  CreateCoins(state.level);
  const LevelState& level = Level();
  ASSERT_TRUE(level.CoinMesh);
  EXPECT_EQ(level.CoinMesh->GetMaterial(), level.CoinMaterial);
  EXPECT_EQ(level.CoinMaterial->GetPower(), 1);
  EXPECT_EQ(level.CoinMaterial->GetSpecular(), (plat::ColorRGBA{0.45f, 0.45f, 0.45f, 1}));
  EXPECT_EQ(level.CoinMesh->GetFace(0)->GetColor(), (plat::ColorRGBA{1, 1, 0, 1}));
  EXPECT_EQ(level.CoinCount, 0);
  // Coins are numbered from 1, so slot 0 exists even when there are none; after the refused load
  // above the list had no slot at all.
  EXPECT_EQ(level.CoinFrames.size(), 1u);
}

}  // namespace
}  // namespace gm
