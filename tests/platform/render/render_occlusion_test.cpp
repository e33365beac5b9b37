// The occlusion buffer and its occluders on plain data: what it may hide (only what lies behind
// a polygon facing the eye everywhere the box could show) and what it must keep (a box seen
// through a gap however narrow, one that reaches the front plane, one barely behind a wall, one
// behind a wall seen from its back), and the front end leaving out a hidden chunk and the
// triangles of a chunk in view that its own faces hide.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/front_end.h"
#include "platform/render/occluders.h"
#include "platform/render/occlusion_buffer.h"

namespace gm::plat {
namespace {

constexpr int kSide = 200;  // the viewport, in pixels

// The eye at the origin looking down +z, 90 degrees, front plane 1, back plane 1000.
std::array<float, 16> ViewProjection() {
  return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1001.0f / 999, 1, 0, 0, -2000.0f / 999, 0};
}

// A rectangle [x0, x1] x [y0, y1] at depth z facing -z (towards the eye: clockwise on screen),
// or facing away when back.
MeshPtr Wall(float x0, float x1, float y0, float y1, float z, bool back = false) {
  auto mesh = std::make_shared<Mesh>();
  const float c[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  for (const auto& p : c) mesh->AddVertex({{p[0], p[1], z}, {}, 0, 0});
  mesh->AddFaceIndexed(back ? std::vector<int>{3, 2, 1, 0} : std::vector<int>{0, 1, 2, 3});
  return mesh;
}

std::vector<GLVertex> Triangles(const std::vector<MeshPtr>& meshes) {
  WorldGeometry geo;
  for (const auto& m : meshes) AppendMeshGeometry(*m, Matrix4::Identity(), -1, geo);
  std::vector<GLVertex> out;
  for (const auto& g : geo.groups) out.insert(out.end(), g.vertices.begin(), g.vertices.end());
  return out;
}

OcclusionBuffer BufferOf(const std::vector<MeshPtr>& occluders) {
  OcclusionBuffer buffer;
  buffer.Begin(ViewProjection(), kSide, kSide);
  buffer.Add(MakeOccluders(Triangles(occluders)));
  return buffer;
}

TEST(Occluders, FacesThatShareWholeEdgesMergeIntoOneConvexPolygon) {
  // Three squares in a row facing the eye, the same three facing away, one square elsewhere.
  const OccluderSet set = MakeOccluders(
      Triangles({Wall(0, 10, 0, 10, 100), Wall(10, 20, 0, 10, 100), Wall(20, 30, 0, 10, 100),
                 Wall(0, 10, 0, 10, 100, true), Wall(10, 20, 0, 10, 100, true),
                 Wall(20, 30, 0, 10, 100, true), Wall(50, 60, 0, 10, 100)}));
  ASSERT_EQ(set.Polygons(), 3);
  for (int i = 0; i < set.Polygons(); ++i) EXPECT_EQ(set.starts[i + 1] - set.starts[i], 4);
  // An L of squares is not convex: two polygons. Small faces hide too little to be kept.
  EXPECT_EQ(MakeOccluders(Triangles({Wall(0, 10, 0, 10, 100), Wall(10, 20, 0, 10, 100),
                                     Wall(0, 10, 10, 20, 100), Wall(40, 45, 0, 5, 100)}))
                .Polygons(),
            2);
}

TEST(Occluders, AFanOfManyTrianglesAndHugeOrNonFiniteCornersAreHarmless) {
  // A disc of 20,000 triangles in one plane: merged into bounded polygons, quickly.
  auto disc = std::make_shared<Mesh>();
  constexpr int kSegments = 20000;
  disc->AddVertex({{0, 0, 100}, {}, 0, 0});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = -6.2831853f * static_cast<float>(s) / kSegments;
    disc->AddVertex({{1000 * std::cos(a), 1000 * std::sin(a), 100}, {}, 0, 0});
  }
  for (int s = 0; s < kSegments; ++s) disc->AddFaceIndexed({0, s + 1, s + 2});
  const OccluderSet set = MakeOccluders(Triangles({disc}));
  EXPECT_GT(set.Polygons(), 0);
  for (int i = 0; i < set.Polygons(); ++i) EXPECT_LE(set.starts[i + 1] - set.starts[i], 32);
  // Corners far beyond the window or not numbers: nothing is hidden that might show (UBSan:
  // no float-to-integer overflow).
  constexpr float kHuge = 1e30f, kInf = std::numeric_limits<float>::infinity();
  OcclusionBuffer buffer = BufferOf({Wall(-kHuge, kHuge, -kHuge, kHuge, 10), disc});
  EXPECT_TRUE(buffer.Hidden({-1, -1, 200}, {1, 1, 300}));
  EXPECT_FALSE(buffer.Hidden({std::nanf(""), -1, 200}, {1, 1, 300}));
  EXPECT_FALSE(buffer.Hidden({-kInf, -1, 200}, {1, 1, 300}));
  EXPECT_FALSE(BufferOf({Wall(-kInf, kInf, -kInf, kInf, 10)}).Hidden({-1, -1, 200}, {1, 1, 300}));
}

TEST(OcclusionBuffer, HidesOnlyWhatLiesBehindEverywhereItCouldShow) {
  struct Case {
    const char* what;
    std::vector<MeshPtr> occluders;
    Vec3 min, max;
    bool hidden;
  } cases[] = {
      {"a box behind a wall", {Wall(-5, 5, -5, 5, 10)}, {-4, -4, 20}, {4, 4, 22}, true},
      {"a box behind the seam of two faces",
       {Wall(-5, 0, -8, 8, 10), Wall(0, 5, -8, 8, 10)},
       {-1, -1, 20},
       {1, 1, 22},
       true},
      {"a box seen through a gap",
       {Wall(-5, -0.5f, -8, 8, 10), Wall(0.5f, 5, -8, 8, 10)},
       {-1, -1, 20},
       {1, 1, 22},
       false},
      {"a box behind a gap narrower than a pixel",
       {Wall(-5, -0.001f, -8, 8, 10), Wall(0.001f, 5, -8, 8, 10)},
       {-1, -1, 20},
       {1, 1, 22},
       false},
      {"a box wider than the wall", {Wall(-5, 5, -5, 5, 10)}, {-12, -4, 20}, {4, 4, 22}, false},
      {"a box that reaches behind the eye",
       {Wall(-5, 5, -5, 5, 10)},
       {-0.1f, -0.1f, -5},
       {0.1f, 0.1f, 30},
       false},
      {"a box touching the wall's plane",
       {Wall(-5, 5, -5, 5, 10)},
       {-1, -1, 10},
       {1, 1, 12},
       false},
      {"a box in front of the wall", {Wall(-5, 5, -5, 5, 10)}, {-1, -1, 5}, {1, 1, 8}, false},
      {"a box behind a wall seen from its back",
       {Wall(-5, 5, -5, 5, 10, true)},
       {-1, -1, 20},
       {1, 1, 22},
       false},
      // A side wall from behind the eye to far ahead: only its part beyond the front plane counts.
      {"a box behind a wall that crosses the front plane",
       {[] {
         auto mesh = std::make_shared<Mesh>();
         const float c[4][2] = {{-10, -50}, {-10, 50}, {200, 50}, {200, -50}};  // (z, y)
         for (const auto& p : c) mesh->AddVertex({{2, p[1], p[0]}, {}, 0, 0});
         mesh->AddFaceIndexed({3, 2, 1, 0});
         return mesh;
       }()},
       {5, -1, 20},
       {8, 1, 30},
       true},
      {"a box beyond the window's edge", {Wall(-5, 5, -5, 5, 10)}, {30, -1, 20}, {40, 1, 22}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BufferOf(c.occluders).Hidden(c.min, c.max), c.hidden);
  }
  OcclusionBuffer empty;
  empty.Begin(ViewProjection(), kSide, kSide);
  EXPECT_FALSE(empty.Hidden({-1, -1, 20}, {1, 1, 22}));
}

TEST(FrontEnd, LeavesOutAChunkHiddenBehindANearerOne) {
  FramePtr root = Frame::Create(nullptr);
  Frame::Create(root)->AddVisual(Wall(-200, 200, -200, 200, 100));  // one chunk
  Frame::Create(root)->AddVisual(Wall(-10, 10, -10, 10, 900));      // another, behind it
  for (bool occlusion : {true, false}) {
    SCOPED_TRACE(occlusion);
    SceneCache cache(root);
    FrontEnd front;
    DrawList list;
    RenderParams p;
    p.projection = ViewProjection();
    p.view = Matrix4::Identity().m;
    p.width = p.height = kSide;
    p.occlusion = occlusion;
    front.Build(cache, *root, p, list);
    EXPECT_EQ(list.commands.size(), occlusion ? 1u : 2u);
    EXPECT_EQ(list.uploads.size(), list.commands.size());
  }
}

TEST(FrontEnd, DrawsOnlyTheTrianglesOfAChunkThatItsOwnFacesDoNotHide) {
  // One chunk: a wall, a square behind it, and one beside it in view.
  FramePtr root = Frame::Create(nullptr);
  Frame::Create(root)->AddVisual(Wall(-50, 50, -50, 50, 100));
  Frame::Create(root)->AddVisual(Wall(-10, 10, -10, 10, 200));
  Frame::Create(root)->AddVisual(Wall(150, 170, -10, 10, 200));
  RenderParams p;
  p.projection = ViewProjection();
  p.view = Matrix4::Identity().m;
  p.width = p.height = kSide;
  SceneCache cache(root);
  FrontEnd front;
  DrawList list;
  front.Build(cache, *root, p, list);
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& c = list.commands[0];
  EXPECT_EQ(c.source, DrawCommand::Source::Stream);
  ASSERT_EQ(c.count, 12);  // the wall's two triangles and the square beside it, in their order
  EXPECT_EQ(list.stream[c.first].position[2], 100);
  for (int v = c.first; v < c.first + c.count; ++v)
    EXPECT_TRUE(list.stream[v].position[2] == 100 || list.stream[v].position[0] >= 150);
}

}  // namespace
}  // namespace gm::plat
