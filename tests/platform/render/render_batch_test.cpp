// Merged static geometry stays truthful: a merged frame that moves, changes its mesh or leaves
// the tree shows so on the very next frame, also among a map's worth of sibling frames; a maze
// costs a bounded number of draw calls; textures are read once per path.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <tuple>

#include "platform/render/device.h"
#include "support/render_fixture.h"
#include "support/render_maze.h"

namespace gm::plat::test {
namespace {

// Renders until every frame of the scene counts as static and is merged.
void Settle(Display& d) {
  for (int i = 0; i < 100; ++i) d.Frame();
}

class RenderBatch : public ::testing::TestWithParam<int> {};

TEST_P(RenderBatch, MergedFramesShowTheirChangesOnTheNextFrame) {
  Display d(64, 64);
  // Many idle siblings (as a map's cell frames): only the changed one is looked at.
  for (int i = 0; i < GetParam(); ++i) d.d3drm->CreateFrame(d.scene);
  MeshPtr mesh = d.Square(-1, 1, 10, 1, 0, 0);
  FramePtr piece = d.AddFrameWith(mesh);
  Settle(d);
  auto px = d.Frame();
  ASSERT_TRUE(Near(d.At(px, 32, 32), 0xFF0000));

  piece->SetPosition(d.scene.get(), 3, 0, 0);  // to the right of the centre
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x000000));
  EXPECT_TRUE(Near(d.At(px, 51, 32), 0xFF0000));

  Settle(d);
  mesh->SetColorRGB(0, 1, 0);
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 51, 32), 0x00FF00));

  Settle(d);
  d.scene->DeleteChild(piece);
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 51, 32), 0x000000));
}

INSTANTIATE_TEST_SUITE_P(Siblings, RenderBatch, ::testing::Values(0, 40000));

// Of two identical triangles the one drawn later paints over the other (the depth test passes on
// equal), also once both are merged and only one of them is drawn.
TEST(RenderBatchMerged, OfTwoIdenticalSquaresTheLaterShows) {
  Display d(64, 64);
  d.AddFrameWith(d.Square(-1, 1, 10, 1, 0, 0));
  d.AddFrameWith(d.Square(-1, 1, 10, 0, 1, 0));
  EXPECT_TRUE(Near(d.At(d.Frame(), 32, 32), 0x00FF00));
  Settle(d);
  EXPECT_TRUE(Near(d.At(d.Frame(), 32, 32), 0x00FF00));
  EXPECT_EQ(d.device->LastFrameStats().triangles, 2);
}

// A moving frame is drawn from its mesh's own buffer under its transform: it looks as it did
// merged (transformed on the CPU), under a point light, scaled unevenly and turned, with normals
// from the faces' winding and normals the mesh gives.
TEST(RenderBatchMoving, AMovingFrameLooksAsItDidMerged) {
  Display d(96, 64);
  d.scene->DeleteLight(d.ambient);
  d.scene->AddLight(d.d3drm->CreateLightRGB(LightType::Ambient, 0.2f, 0.2f, 0.2f));
  FramePtr lamp = d.d3drm->CreateFrame(d.scene);
  lamp->AddLight(d.d3drm->CreateLightRGB(LightType::Point, 1, 1, 1));
  lamp->SetPosition(d.scene.get(), 4, 3, 2);
  MeshPtr own = d.Square(-1, 1, 0, 1, 1, 1), given = d.Square(-1, 1, 0, 1, 1, 1);
  for (int i = 0; i < 4; ++i) given->SetNormal(i, {0.3f * (i - 1.5f), 0.2f * i, -1});
  FramePtr a = d.AddFrameWith(own), b = d.AddFrameWith(given);
  for (const FramePtr& f : {a, b}) {
    f->AddRotation(CombineType::Replace, 0, 1, 0, 0.6f);
    f->AddScale(CombineType::After, 2.5f, 1, 1);  // after the turn: the face's normal tilts
  }
  a->SetPosition(d.scene.get(), -3, 0, 10);
  b->SetPosition(d.scene.get(), 3, 0, 10);
  Settle(d);
  const auto merged = d.Frame();
  for (const FramePtr& f : {a, b}) f->AddTranslation(CombineType::After, 0, 1, 0);
  d.Frame();
  for (const FramePtr& f : {a, b}) f->AddTranslation(CombineType::After, 0, -1, 0);
  const auto moving = d.Frame();
  int lit = 0, off = 0;
  for (size_t i = 0; i < merged.size(); ++i) {
    lit += (merged[i] & 0xFF) > 0x40;
    off += !Near(moving[i], merged[i], 3);
  }
  EXPECT_GT(lit, 400);
  EXPECT_EQ(off, 0);
}

// A frame turned in place every frame (a spinning coin) is drawn at its current turn, and
// where it ends once it stops and is merged again; a turn followed by a move in one frame too.
TEST(RenderBatchMoving, AFrameTurningInPlaceShowsEveryTurn) {
  Display d(64, 64);
  for (int i = 0; i < 1000; ++i) d.d3drm->CreateFrame(d.scene);
  FramePtr coin = d.AddFrameWith(d.Square(-1, 1, 0, 1, 0, 0));
  coin->SetPosition(d.scene.get(), 0, 0, 10);
  Settle(d);
  for (int turn = 1; turn <= 12; ++turn) {
    coin->AddRotation(CombineType::Before, 0, 1, 0, 3.14159265f);  // its back is culled
    auto px = d.Frame();
    EXPECT_TRUE(Near(d.At(px, 32, 32), turn % 2 ? 0x000000 : 0xFF0000)) << "turn " << turn;
  }
  coin->AddRotation(CombineType::Before, 0, 1, 0, 3.14159265f);
  coin->SetPosition(d.scene.get(), 3, 0, 10);
  auto px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 51, 32), 0x000000));
  coin->AddRotation(CombineType::Before, 0, 1, 0, 3.14159265f);
  Settle(d);  // still long enough to be merged again
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 51, 32), 0xFF0000));
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x000000));
}

// Moving frames are filed by where they are and only those filed in view are looked at. Seen by
// two caches of one scene: a frame that moves to another place (and back) is drawn there, the one
// left behind in its old place still is, one whose mesh grows into view while it stands out of
// view is drawn, and a deleted one is not.
TEST(RenderBatchShared, MovingFramesAreDrawnWhereverTheyGo) {
  Display d(64, 64);
  FramePtr group = d.d3drm->CreateFrame(d.scene);
  group->AddLight(d.ambient);
  MeshPtr red = d.Square(-1, 1, 10, 1, 0, 0);
  FramePtr a = d.d3drm->CreateFrame(group), b = d.d3drm->CreateFrame(group);
  a->AddVisual(red);
  b->AddVisual(d.Square(-1, 1, 10, 0, 1, 0));
  a->SetPosition(d.scene.get(), -3, 0, 0);
  b->SetPosition(d.scene.get(), -3, 3, 0);
  // Each cache sees the expected colours at the given pixels.
  auto expect = [&](const char* step, std::initializer_list<std::tuple<int, int, uint32_t>> want) {
    for (const FramePtr& root : {d.scene, group}) {
      auto px = d.Frame(root);
      for (auto [x, y, rgb] : want)
        EXPECT_TRUE(Near(d.At(px, x, y), rgb))
            << step << (root == group ? " group" : " scene") << " at " << x << "," << y;
    }
  };
  for (int i = 0; i < 100; ++i) expect("merged", {{13, 32, 0xFF0000}, {13, 13, 0x00FF00}});

  a->SetPosition(d.scene.get(), 2000, 0, 0);
  b->SetPosition(d.scene.get(), -3, 3, 0.001f);
  expect("away", {{13, 32, 0x000000}, {32, 32, 0x000000}, {13, 13, 0x00FF00}});
  a->SetPosition(d.scene.get(), 0, 0, 0);
  expect("back", {{13, 32, 0x000000}, {32, 32, 0xFF0000}, {13, 13, 0x00FF00}});
  a->SetPosition(d.scene.get(), -2000, 0, 0);
  expect("away again", {{32, 32, 0x000000}, {13, 13, 0x00FF00}});

  // Still out of view itself, it gains a face 2000 units to its right: at the centre.
  FacePtr face = d.d3drm->CreateFace();
  face->AddVertex(1999, 1, 10);
  face->AddVertex(2001, 1, 10);
  face->AddVertex(2001, -1, 10);
  face->AddVertex(1999, -1, 10);
  face->SetColorRGB(1, 0, 0);
  red->AddFace(face);
  expect("grown", {{32, 32, 0xFF0000}, {13, 13, 0x00FF00}});

  group->DeleteChild(b);
  b.reset();
  expect("deleted", {{32, 32, 0xFF0000}, {13, 13, 0x000000}});
}

// Two caches read one scene: the whole scene, and a group frame of it rendered on its own. Each
// sees every change, also changes the other has already read, and a frame changed and then
// removed before the next frame.
TEST(RenderBatchShared, TwoCachesOfOneSceneEachSeeEveryChange) {
  Display d(64, 64);
  FramePtr group = d.d3drm->CreateFrame(d.scene);
  group->AddLight(d.ambient);  // lit on its own too
  for (int i = 0; i < 100; ++i) d.d3drm->CreateFrame(group);
  MeshPtr red = d.Square(-1, 1, 10, 1, 0, 0), green = d.Square(-1, 1, 10, 0, 1, 0);
  FramePtr left = d.d3drm->CreateFrame(group), right = d.d3drm->CreateFrame(group);
  left->AddVisual(red);
  right->AddVisual(green);
  left->SetPosition(d.scene.get(), -3, 0, 0);
  right->SetPosition(d.scene.get(), 3, 0, 0);
  for (int i = 0; i < 100; ++i) {
    d.Frame(d.scene);
    d.Frame(group);
  }
  for (const FramePtr& root : {d.scene, group}) {
    auto px = d.Frame(root);
    SCOPED_TRACE(root == group ? "group" : "scene");
    EXPECT_TRUE(Near(d.At(px, 13, 32), 0xFF0000));
    EXPECT_TRUE(Near(d.At(px, 51, 32), 0x00FF00));
  }

  // Read by the group's cache first, then by the scene's.
  left->SetPosition(d.scene.get(), 0, 0, 0);
  for (const FramePtr& root : {group, d.scene}) {
    auto px = d.Frame(root);
    SCOPED_TRACE(root == group ? "group" : "scene");
    EXPECT_TRUE(Near(d.At(px, 13, 32), 0x000000));
    EXPECT_TRUE(Near(d.At(px, 32, 32), 0xFF0000));
  }
  // Changed, then removed before anything is drawn; a new frame takes its place.
  right->SetPosition(d.scene.get(), 0, 3, 0);
  group->DeleteChild(right);
  right.reset();
  FramePtr again = d.d3drm->CreateFrame(group);
  again->AddVisual(green);
  again->SetPosition(d.scene.get(), -3, 0, 0);
  for (const FramePtr& root : {d.scene, group}) {
    auto px = d.Frame(root);
    SCOPED_TRACE(root == group ? "group" : "scene");
    EXPECT_TRUE(Near(d.At(px, 51, 32), 0x000000));
    EXPECT_TRUE(Near(d.At(px, 32, 13), 0x000000));
    EXPECT_TRUE(Near(d.At(px, 13, 32), 0x00FF00));
    EXPECT_TRUE(Near(d.At(px, 32, 32), 0xFF0000));
  }
}

TEST(RenderBatchMaze, AMazeCostsFewDrawCallsAndTrianglesAndTexturesAreReadOncePerPath) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("render_batch_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  MazeTextures tex{(dir / "wall2.bmp").string(), (dir / "wall2B.bmp").string(),
                   (dir / "wall3.bmp").string()};
  WritePatternBitmap(tex.wall, 0x806040, 0x604020);
  WritePatternBitmap(tex.wallB, 0x705030, 0x503010);
  WritePatternBitmap(tex.floor, 0x909090, 0x707070);
  Display d(160, 120);
  d.viewport->SetBack(1000);
  MazeBuilder(*d.d3drm, d.scene, tex).Build(MakeMaze(61, 3));
  EXPECT_EQ(d.d3drm->TextureFilesRead(), 3);
  EXPECT_EQ(d.d3drm->LoadTexture(tex.wall), d.d3drm->LoadTexture(tex.wall));
  d.camera->SetPosition(d.scene.get(), 90, 25, 90);
  int most = 0;
  for (int i = 0; i < 72; ++i) {
    d.camera->AddRotation(CombineType::Before, 0, 1, 0, 0.0873f);  // five degrees a frame
    auto px = d.Frame();
    Device::Stats s = d.device->LastFrameStats();
    most = std::max(most, s.drawCalls);
    EXPECT_GT(s.triangles, 0);
  }
  EXPECT_LE(most, 64);

  // Merged walls are drawn only on the sides that face the eye, with the same pixels as when
  // every frame moves and the driver culls each triangle itself.
  d.camera->SetPosition(d.scene.get(), 630, 25, 690);
  auto mergedAndMoving = [&](const FramePtr& scene, int& mergedTriangles, int& allTriangles) {
    Settle(d);
    const auto merged = d.Frame();
    mergedTriangles = d.device->LastFrameStats().triangles;
    for (const FramePtr& cell : scene->Children())
      cell->AddTranslation(CombineType::After, 0, 1, 0);
    d.Frame();
    for (const FramePtr& cell : scene->Children())
      cell->AddTranslation(CombineType::After, 0, -1, 0);
    const auto moving = d.Frame();
    allTriangles = d.device->LastFrameStats().triangles;
    int off = 0;
    for (size_t i = 0; i < merged.size(); ++i) off += !Near(moving[i], merged[i], 2);
    return off;
  };
  for (int turn = 0; turn < 8; ++turn) {
    d.camera->AddRotation(CombineType::Before, 0, 1, 0, 0.785f);
    int merged = 0, all = 0;
    EXPECT_EQ(mergedAndMoving(d.scene, merged, all), 0) << "turn " << turn;
  }
  // Wall blocks alone in a scene, seen from beyond their +x sides at eye height.
  auto blocksFromPlusX = [&](const std::vector<std::string>& rows, int& merged, int& all) {
    FramePtr blocks = d.d3drm->CreateFrame(nullptr);
    blocks->AddLight(d.ambient);
    blocks->AddChild(d.camera);
    MazeBuilder(*d.d3drm, blocks, tex).Build(rows);
    d.camera->SetPosition(blocks.get(), 200, 25, 30);
    d.camera->SetOrientation(blocks.get(), -1, 0, 0, 0, 1, 0);
    d.scene = blocks;
    return mergedAndMoving(blocks, merged, all);
  };
  // With occlusion culling on, a block's own front faces hide some of its far ones: fewer
  // triangles, the same pixels.
  int merged = 0, all = 0;
  EXPECT_EQ(blocksFromPlusX({"X"}, merged, all), 0);
  EXPECT_LT(merged, 8);
  // Without it, of one block's eighteen triangles the top and the four faces' sides turned away
  // are left out.
  auto* gl = dynamic_cast<GLDevice*>(d.device.get());
  ASSERT_NE(gl, nullptr);
  gl->SetOcclusionCulling(false);
  EXPECT_EQ(blocksFromPlusX({"X"}, merged, all), 0);
  EXPECT_EQ(merged, 8);
  EXPECT_EQ(all, 18);
  // Two blocks side by side along z: where they meet, each block's face repeats the other's
  // exactly, and merged only one of each is drawn.
  EXPECT_EQ(blocksFromPlusX({"XX"}, merged, all), 0);
  EXPECT_EQ(merged, 14);  // 16 with both copies of the face between them
  EXPECT_EQ(all, 36);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gm::plat::test
