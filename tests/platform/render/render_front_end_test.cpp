// The renderer's GL-free parts: chunk meshes, the front end's draw lists, grid keys of boxes
// that overflowed, and the per-context owner. No GL context is made: none of this may need one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/ddraw/gl_window.h"
#include "platform/render/chunk_mesh.h"
#include "platform/render/front_end.h"
#include "platform/render/spatial_key.h"

namespace gm::plat {
namespace {

// A square of side 2 facing -z (seen from the origin looking down +z) at depth z, centred on x.
MeshPtr Square(float x, float z) {
  auto mesh = std::make_shared<Mesh>();
  const float c[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (const auto& p : c) mesh->AddVertex({{x + p[0], p[1], z}, {}, 0, 0});
  mesh->AddFaceIndexed({0, 1, 2, 3});
  return mesh;
}

RenderParams LookingDownZ() {
  RenderParams p;
  Matrix4 projection;  // n = 1, f = 1000, field of view 90 degrees
  projection.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1001.0f / 999, 1, 0, 0, -2000.0f / 999, 0};
  p.projection = projection.m;
  p.view = Matrix4::Identity().m;
  return p;
}

WorldGeometry GeometryOf(const std::vector<MeshPtr>& meshes) {
  WorldGeometry geo;
  for (const auto& m : meshes) AppendMeshGeometry(*m, Matrix4::Identity(), -1, geo);
  return geo;
}

TEST(ChunkMesh, RepeatedTrianglesKeepTheLaterAndFacingRunsRunAwayFromTheEye) {
  // Two copies of one square (only one of each triangle is kept), and two more squares behind.
  const ChunkMesh mesh =
      BuildChunkMesh(GeometryOf({Square(0, 10), Square(0, 30), Square(0, 10), Square(0, 20)}));
  ASSERT_EQ(mesh.layout.ranges.size(), 1u);
  EXPECT_EQ(mesh.layout.triangles, 6);
  EXPECT_EQ(mesh.vertices.size(), 18u);
  const ChunkLayout::Facing& minusZ = mesh.layout.ranges[0].facings[5];
  EXPECT_EQ(minusZ.count, 18);
  // Facing -z, the planes run from the lowest up: nearest to an eye below them first.
  EXPECT_EQ(minusZ.planes, (std::vector<float>{10, 10, 20, 20, 30, 30}));
  EXPECT_EQ(mesh.layout.ranges[0].facings[ChunkLayout::kOtherFacing].count, 0);
}

TEST(FrontEnd, FacingPartSkipsPlanesTheEyeIsBeyond) {
  const ChunkMesh mesh = BuildChunkMesh(GeometryOf({Square(0, 10), Square(0, 20)}));
  const ChunkLayout::Facing& run = mesh.layout.ranges[0].facings[5];
  struct Case {
    float eyeZ;
    int count;
  } cases[] = {{0, 12}, {15, 6}, {25, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eyeZ);
    int first = 0, count = 0;
    FacingPart(run, 5, {0, 0, c.eyeZ}, true, first, count);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(first + count, run.first + run.count);
    FacingPart(run, 5, {0, 0, c.eyeZ}, false, first, count);  // orthographic: all of it
    EXPECT_EQ(count, run.count);
  }
}

TEST(FrontEnd, ListsChunksInViewNearestFirstWithTheirUploadsOnce) {
  FramePtr root = Frame::Create(nullptr);
  for (float x : {0.0f, 2000.0f})  // a second chunk far to the side, out of view
    for (float z : {900.0f, 100.0f}) {
      FramePtr f = Frame::Create(root);
      f->AddVisual(Square(x, z));
    }
  SceneCache cache(root);
  FrontEnd front;
  DrawList list;
  front.Build(cache, *root, LookingDownZ(), list);
  // The two squares in view lie in two chunks (480 units a side), at z 100 and 900.
  ASSERT_EQ(list.uploads.size(), 2u);
  ASSERT_EQ(list.commands.size(), 2u);
  for (const DrawCommand& c : list.commands) EXPECT_EQ(c.source, DrawCommand::Source::Chunk);
  const SceneChunk& nearest = cache.Chunks()[list.commands[0].chunk];
  EXPECT_LT(nearest.max.z, 500);
  EXPECT_EQ(list.uploads[0].chunk, list.commands[0].chunk);
  // The next frame draws the same, uploading nothing.
  front.Build(cache, *root, LookingDownZ(), list);
  EXPECT_TRUE(list.uploads.empty());
  EXPECT_EQ(list.commands.size(), 2u);
}

TEST(FrontEnd, AFrameThatMovesIsDrawnFromItsMeshUnderItsTransform) {
  FramePtr root = Frame::Create(nullptr);
  FramePtr f = Frame::Create(root);
  MeshPtr mesh = Square(0, 100);
  f->AddVisual(mesh);
  SceneCache cache(root);
  FrontEnd front;
  DrawList list;
  front.Build(cache, *root, LookingDownZ(), list);
  f->SetPosition(root.get(), 1, 0, 0);
  front.Build(cache, *root, LookingDownZ(), list);
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.source, DrawCommand::Source::Mesh);
  EXPECT_EQ(c.mesh, mesh.get());
  ASSERT_EQ(c.model, 0);
  EXPECT_EQ(list.models[0].Translation(), (Vec3{1, 0, 0}));
}

TEST(SpatialKey, BoxesThatOverflowedStillGetACell) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float nan = std::nanf("");
  const Vec3 boxes[][2] = {{{nan, nan, nan}, {nan, nan, nan}},
                           {{-kInf, 0, 0}, {kInf, 0, 0}},
                           {{3e38f, 3e38f, 3e38f}, {3e38f, 3e38f, 3e38f}},
                           {{-kInf, -kInf, -kInf}, {-kInf, -kInf, -kInf}}};
  for (const auto& b : boxes) {
    const uint64_t key = SpatialKey(b[0], b[1], 480);  // UBSan: no float-to-integer overflow
    EXPECT_EQ(key >> 63, 0u);
  }
  EXPECT_NE(SpatialKey({0, 0, 0}, {1, 1, 1}, 480), SpatialKey({960, 0, 0}, {961, 1, 1}, 480));
}

TEST(ContextObjects, OneOfEachTypeDestroyedLatestFirstOrAbandoned) {
  static std::vector<int> destroyed;
  struct A {
    ~A() { destroyed.push_back(1); }
    int value = 0;
  };
  struct B {
    ~B() { destroyed.push_back(2); }
  };
  destroyed.clear();
  {
    ContextObjects objects;
    EXPECT_EQ(objects.Find<A>(), nullptr);
    objects.Get<A>().value = 7;
    objects.Get<B>();
    EXPECT_EQ(objects.Get<A>().value, 7);
    EXPECT_EQ(objects.Find<A>()->value, 7);
  }
  EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
  destroyed.clear();
  ContextObjects abandoned;
  abandoned.Get<A>();
  abandoned.Abandon();  // its context is gone: no destructor may run (they would call GL)
  EXPECT_TRUE(destroyed.empty());
  EXPECT_EQ(abandoned.Find<A>(), nullptr);
}

}  // namespace
}  // namespace gm::plat
