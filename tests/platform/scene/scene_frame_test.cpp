// Frame transforms: the cases the game's numbers depend on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/scene/scene.h"

namespace gm::plat {
namespace {

constexpr float kHalfPi = 1.5707963267948966f;

void ExpectNear(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

// A scene root, a camera-like child and a second child to measure against.
struct Scene {
  FramePtr root = Frame::Create(nullptr);
  FramePtr a = Frame::Create(root);
  FramePtr b = Frame::Create(root);
};

struct TransformCase {
  std::string name;
  std::function<void(Scene&)> act;
  // What is read afterwards: a's origin in the root's coordinates, and a point of a mapped to
  // the root (the local +x unit point), which shows rotation and scale.
  Vec3 position, unitX;
};

void PrintTo(const TransformCase& c, std::ostream* os) {
  *os << c.name;
}

class FrameTransformTest : public ::testing::TestWithParam<TransformCase> {};

TEST_P(FrameTransformTest, PositionAndAxes) {
  Scene s;
  GetParam().act(s);
  ExpectNear(s.a->GetPosition(s.root.get()), GetParam().position);
  ExpectNear(s.a->GetWorldTransform().TransformPoint({1, 0, 0}), GetParam().unitX);
}

const float kR2 = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameTransformTest,
    ::testing::Values(
        TransformCase{"PositiveYRotationTurnsXTowardMinusZ",
                      [](Scene& s) { s.a->AddRotation(CombineType::Replace, 0, 1, 0, kHalfPi); },
                      {0, 0, 0},
                      {0, 0, -1}},
        TransformCase{"RotationAxisIsNormalised",
                      [](Scene& s) { s.a->AddRotation(CombineType::Replace, 0, 7, 0, kHalfPi); },
                      {0, 0, 0},
                      {0, 0, -1}},
        TransformCase{"RotationBeforeKeepsPosition",
                      [](Scene& s) {
                        s.a->SetPosition(s.root.get(), 10, 2, 30);
                        s.a->AddRotation(CombineType::Before, 0, 1, 0, kHalfPi);
                      },
                      {10, 2, 30},
                      {10, 2, 29}},
        TransformCase{"RotationAfterTurnsPositionAboutParentOrigin",
                      [](Scene& s) {
                        s.a->SetPosition(s.root.get(), 10, 0, 0);
                        s.a->AddRotation(CombineType::After, 0, 1, 0, kHalfPi);
                      },
                      {0, 0, -10},
                      {0, 0, -11}},
        TransformCase{"TranslationBeforeMovesAlongOwnAxes",
                      [](Scene& s) {
                        s.a->AddRotation(CombineType::Replace, 0, 1, 0, kHalfPi);
                        s.a->AddTranslation(CombineType::Before, 5, 0, 0);
                      },
                      {0, 0, -5},
                      {0, 0, -6}},
        TransformCase{"TranslationAfterMovesAlongParentAxes",
                      [](Scene& s) {
                        s.a->AddRotation(CombineType::Replace, 0, 1, 0, kHalfPi);
                        s.a->AddTranslation(CombineType::After, 5, 0, 0);
                      },
                      {5, 0, 0},
                      {5, 0, -1}},
        TransformCase{"ScaleReplaceDropsOldTransform",
                      [](Scene& s) {
                        s.a->SetPosition(nullptr, 7, 8, 9);
                        s.a->AddRotation(CombineType::Before, 1, 0, 0, 0.3f);
                        s.a->AddScale(CombineType::Replace, 0.7f, 0.7f, 0.7f);
                      },
                      {0, 0, 0},
                      {0.7f, 0, 0}},
        TransformCase{"GhostSetUpScaleTurnPlace",
                      [](Scene& s) {
                        s.a->AddScale(CombineType::Replace, 0.7f, 0.7f, 0.7f);
                        s.a->AddRotation(CombineType::Before, 0, 1, 0, kHalfPi);
                        s.a->SetPosition(s.root.get(), 60, 2, 120);
                      },
                      {60, 2, 120},
                      {60, 2, 119.3f}},
        TransformCase{"PositionRelativeToItselfMovesAlongViewAxis",
                      [](Scene& s) {
                        s.a->SetPosition(nullptr, 30, 25, 30);
                        s.a->SetOrientation(nullptr, 1, 0, 0, 0, 1, 0);  // look along +x
                        s.a->SetPosition(s.a.get(), 0, 0, 5);
                      },
                      {35, 25, 30},
                      {35, 25, 29}},
        TransformCase{"OrientationNormalisesDirection",
                      [](Scene& s) {
                        s.a->SetOrientation(nullptr, 1, 1, 0, 0, 1, 0);
                        s.a->SetPosition(s.a.get(), 0, 0, 5);
                      },
                      {5 * kR2, 5 * kR2, 0},
                      {5 * kR2, 5 * kR2, -1}},
        TransformCase{"OrientationDropsScaleKeepsPosition",
                      [](Scene& s) {
                        s.a->AddScale(CombineType::Replace, 3, 3, 3);
                        s.a->SetPosition(nullptr, 1, 2, 3);
                        s.a->SetOrientation(nullptr, 0, 0, 2, 0, 5, 0);
                      },
                      {1, 2, 3},
                      {2, 2, 3}},
        TransformCase{"OrientationMakesUpOrthogonal",
                      [](Scene& s) {
                        // Up tilted toward the direction: only its part across the direction
                        // counts, so the frame's x stays +x.
                        s.a->SetOrientation(nullptr, 0, 0, 1, 0, 1, 1);
                      },
                      {0, 0, 0},
                      {1, 0, 0}},
        TransformCase{"PositionRelativeToAnotherFrame",
                      [](Scene& s) {
                        s.b->SetPosition(nullptr, 100, 0, 0);
                        s.b->AddRotation(CombineType::Before, 0, 1, 0, kHalfPi);
                        // (0, 0, 10) in b: b's +z points along the parent's +x.
                        s.a->SetPosition(s.b.get(), 0, 0, 10);
                      },
                      {110, 0, 0},
                      {111, 0, 0}},
        TransformCase{"LookAtTurnsZTowardTarget",
                      [](Scene& s) {
                        s.b->SetPosition(nullptr, 0, 0, -20);
                        s.a->SetPosition(nullptr, 0, 0, 0);
                        s.a->LookAt(s.b.get(), nullptr, 0);
                      },
                      {0, 0, 0},
                      {-1, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(FrameTest, PositionReadRelativeToOtherFramesAndNested) {
  Scene s;
  s.b->SetPosition(nullptr, 10, 0, 0);
  s.b->AddRotation(CombineType::Before, 0, 1, 0, kHalfPi);  // b's +x is the root's -z
  FramePtr child = Frame::Create(s.b);
  child->SetPosition(nullptr, 2, 0, 0);  // in b's coordinates
  ExpectNear(child->GetPosition(nullptr), {2, 0, 0});
  ExpectNear(child->GetPosition(s.root.get()), {10, 0, -2});
  ExpectNear(child->GetPosition(s.b.get()), {2, 0, 0});
  ExpectNear(child->GetPosition(child.get()), {0, 0, 0});
  s.a->SetPosition(nullptr, 10, 0, -5);
  ExpectNear(child->GetPosition(s.a.get()), {0, 0, 3});
  ExpectNear(s.a->GetPosition(child.get()), {3, 0, 0});
}

TEST(FrameTest, CameraStepsAlongPitchedViewDirection) {
  // A forward step with pitch p covers 5 / sqrt(1 + p^2) units of floor.
  Scene s;
  s.a->SetPosition(nullptr, 0, 25, 0);
  const float pitch = 0.5f;
  s.a->SetOrientation(nullptr, 1, pitch, 0, 0, 1, 0);
  s.a->SetPosition(s.a.get(), 0, 0, 5);
  const Vec3 p = s.a->GetPosition(nullptr);
  EXPECT_NEAR(p.x, 5 / std::sqrt(1 + pitch * pitch), 1e-4);
  EXPECT_NEAR(p.y, 25 + 5 * pitch / std::sqrt(1 + pitch * pitch), 1e-4);
}

TEST(FrameTest, DegenerateOrientationsStayUsable) {
  Scene s;
  s.a->SetOrientation(nullptr, 0, 1e9f, 0, 0, 1, 0);  // up along the direction
  s.a->SetOrientation(nullptr, 0, 0, 0, 0, 1, 0);     // zero direction
  const Matrix4 m = s.a->GetLocalTransform();
  for (float v : m.m) EXPECT_TRUE(std::isfinite(v));
  Vec3 dir, up;
  s.a->GetOrientation(nullptr, dir, up);
  EXPECT_NEAR(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z, 1, 1e-4);
  EXPECT_NEAR(dir.x * up.x + dir.y * up.y + dir.z * up.z, 0, 1e-4);
}

TEST(FrameTest, RepeatedSmallRotationsBeforeAccumulate) {
  Scene s;
  s.a->SetPosition(nullptr, 3, 4, 5);
  for (int i = 0; i < 72; ++i)
    s.a->AddRotation(CombineType::Before, 0, 1, 0, 15.70796326794895f / 180);
  EXPECT_EQ(s.a->GetPosition(nullptr), (Vec3{3, 4, 5}));  // exactly kept
  ExpectNear(s.a->GetWorldTransform().TransformPoint({1, 0, 0}), {4, 4, 5}, 1e-3f);
}

TEST(FrameTest, MatrixInverseUndoesTransform) {
  Matrix4 m =
      Matrix4::Scale(2, 3, 4) * Matrix4::Rotation(1, 2, 3, 0.7f) * Matrix4::Translation(5, -6, 7);
  const Vec3 p{1.5f, -2, 9};
  ExpectNear(m.Inverse().TransformPoint(m.TransformPoint(p)), p);
  EXPECT_THROW(Matrix4::Scale(0, 1, 1).Inverse(), Error);
  EXPECT_THROW(Matrix4::Rotation(0, 0, 0, 1), Error);
}

TEST(FrameTest, TreeMovesAndRefusesCycles) {
  Scene s;
  FramePtr child = Frame::Create(s.a);
  EXPECT_EQ(child->GetParent(), s.a);
  s.b->AddChild(child);
  EXPECT_EQ(child->GetParent(), s.b);
  EXPECT_TRUE(s.a->Children().empty());
  ASSERT_EQ(s.b->Children().size(), 1u);
  EXPECT_THROW(child->AddChild(s.root), Error);
  EXPECT_THROW(child->AddChild(child), Error);
  s.b->DeleteChild(child);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_TRUE(s.b->Children().empty());
  s.a->DeleteChild(child);  // not a child: ignored

  // Removal in any order keeps the rest of the children, each once.
  std::vector<FramePtr> kids;
  for (int i = 0; i < 6; ++i) kids.push_back(Frame::Create(s.b));
  for (int i : {2, 0, 5, 3}) s.b->DeleteChild(kids[i]);
  const auto& left = s.b->Children();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_TRUE((left[0] == kids[1] && left[1] == kids[4]) ||
              (left[0] == kids[4] && left[1] == kids[1]));
  s.a->AddChild(kids[4]);  // moving re-parents through the same removal
  s.b->DeleteChild(kids[1]);
  EXPECT_TRUE(s.b->Children().empty());
  ASSERT_EQ(s.a->Children().size(), 1u);
  EXPECT_EQ(s.a->Children()[0], kids[4]);
}

TEST(FrameTest, ChangeStampsReachAncestorsOnly) {
  Scene s;
  FramePtr leaf = Frame::Create(s.a);
  const uint64_t rootBefore = s.root->subtreeStamp, bBefore = s.b->subtreeStamp;
  const uint64_t aOwnBefore = s.a->changeStamp, leafBefore = leaf->changeStamp;
  leaf->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);
  EXPECT_GT(leaf->changeStamp, leafBefore);
  EXPECT_EQ(leaf->subtreeStamp, leaf->changeStamp);
  EXPECT_EQ(s.a->subtreeStamp, leaf->changeStamp);
  EXPECT_EQ(s.root->subtreeStamp, leaf->changeStamp);
  EXPECT_GT(s.root->subtreeStamp, rootBefore);
  EXPECT_EQ(s.a->changeStamp, aOwnBefore);  // the parent itself did not change
  EXPECT_EQ(s.b->subtreeStamp, bBefore);    // a sibling subtree is untouched

  // Each kind of change bumps the frame's own stamp.
  const std::function<void(Frame&)> changes[] = {
      [](Frame& f) { f.SetPosition(nullptr, 1, 2, 3); },
      [](Frame& f) { f.AddScale(CombineType::After, 2, 2, 2); },
      [](Frame& f) { f.SetOrientation(nullptr, 0, 0, 1, 0, 1, 0); },
      [](Frame& f) { f.AddVisual(std::make_shared<Mesh>()); },
      [](Frame& f) { f.AddLight(std::make_shared<Light>(LightType::Ambient, 1, 1, 1)); },
      [](Frame& f) { f.SetMaterialOverrideAlpha(true, 0.6f); },
      [](Frame& f) { f.SetSceneBackground(0x123456); },
      [](Frame& f) { f.SetSceneFogParams(1, 2, 3); },
  };
  // Removing a child changes the parent's subtree, not the parent itself.
  const uint64_t aOwn = s.a->changeStamp, aSubtree = s.a->subtreeStamp;
  s.a->DeleteChild(leaf);
  EXPECT_EQ(s.a->changeStamp, aOwn);
  EXPECT_GT(s.a->subtreeStamp, aSubtree);
  EXPECT_EQ(s.root->subtreeStamp, s.a->subtreeStamp);

  for (const auto& change : changes) {
    const uint64_t before = s.b->changeStamp;
    change(*s.b);
    EXPECT_GT(s.b->changeStamp, before);
    EXPECT_EQ(s.root->subtreeStamp, s.b->changeStamp);
  }
}

// What a reader finds in a parent's child log since the position it read up to.
std::vector<std::pair<const Frame*, ChildLog::Kind>> ReadLog(const Frame& parent, uint64_t& at) {
  const ChildLog& log = parent.ChildChanges();
  std::vector<std::pair<const Frame*, ChildLog::Kind>> out;
  for (uint64_t i = std::max(at, log.Begin()); i < log.End(); ++i)
    out.push_back({log.At(i).frame, log.At(i).kind});
  at = log.End();
  log.MarkRead(at);
  return out;
}

TEST(FrameTest, ChildLogNamesEachChangedTurnedAddedAndRemovedChildOncePerRead) {
  using K = ChildLog::Kind;
  using Log = std::vector<std::pair<const Frame*, K>>;
  Scene s;
  FramePtr leaf = Frame::Create(s.a);
  uint64_t first = 0, second = 0;
  ReadLog(*s.root, first);
  ReadLog(*s.root, second);

  // Three changes of one child and one below another child before the next read: one entry
  // each, the grandchild as its parent's change.
  for (int i = 0; i < 3; ++i) s.b->SetPosition(nullptr, float(i), 0, 0);
  uint64_t atA = 0;
  ReadLog(*s.a, atA);
  leaf->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);
  EXPECT_EQ(ReadLog(*s.root, first), (Log{{s.b.get(), K::Changed}, {s.a.get(), K::Changed}}));
  // A turn in place of a frame without children or lights says only that; a move after it
  // while still unread says more.
  leaf->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);
  leaf->SetPosition(nullptr, 1, 0, 0);
  leaf->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);
  EXPECT_EQ(ReadLog(*s.a, atA), (Log{{leaf.get(), K::Turned}, {leaf.get(), K::Changed}}));
  FramePtr lit = Frame::Create(s.root);
  lit->AddLight(std::make_shared<Light>(LightType::Point, 1, 1, 1));
  ReadLog(*s.root, first);
  s.b->AddRotation(CombineType::After, 0, 1, 0, 0.1f);   // about its parent's origin: it moves
  lit->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);  // its light would follow
  s.a->AddRotation(CombineType::Before, 0, 1, 0, 0.1f);  // so would its child
  EXPECT_EQ(ReadLog(*s.root, first),
            (Log{{s.b.get(), K::Changed}, {lit.get(), K::Changed}, {s.a.get(), K::Changed}}));
  s.root->DeleteChild(lit);
  ReadLog(*s.root, first);
  ReadLog(*s.root, second);
  // Once one reader has read it, a new change is logged again; the slower reader gets both.
  s.b->SetPosition(nullptr, 9, 0, 0);
  EXPECT_EQ(ReadLog(*s.root, first), (Log{{s.b.get(), K::Changed}}));
  s.b->SetPosition(nullptr, 8, 0, 0);
  EXPECT_EQ(ReadLog(*s.root, first), (Log{{s.b.get(), K::Changed}}));
  EXPECT_EQ(ReadLog(*s.root, second), (Log{{s.b.get(), K::Changed}, {s.b.get(), K::Changed}}));

  // A child changed and then removed, another added: in order, the removal last.
  FramePtr added = Frame::Create(s.root);
  s.b->SetPosition(nullptr, 1, 1, 1);
  s.root->DeleteChild(s.b);
  EXPECT_EQ(ReadLog(*s.root, first),
            (Log{{added.get(), K::Added}, {s.b.get(), K::Changed}, {s.b.get(), K::Removed}}));
  // Moving a child to another parent removes it here and adds it there.
  ReadLog(*s.a, atA);
  s.a->AddChild(added);
  EXPECT_EQ(ReadLog(*s.root, first), (Log{{added.get(), K::Removed}, {s.a.get(), K::Changed}}));
  EXPECT_EQ(ReadLog(*s.a, atA), (Log{{added.get(), K::Added}}));

  // A reader far behind finds its position dropped once the log outgrows its children.
  for (int i = 0; i < 2000; ++i) {
    s.a->SetPosition(nullptr, float(i), 0, 0);
    ReadLog(*s.root, first);
  }
  EXPECT_GT(s.root->ChildChanges().Begin(), second);
  EXPECT_LT(s.root->ChildChanges().End() - s.root->ChildChanges().Begin(), 300u);
}

TEST(FrameTest, VisualsLightsAndOverride) {
  Scene s;
  auto mesh = std::make_shared<Mesh>();
  auto light = std::make_shared<Light>(LightType::Directional, 1, 1, 1);
  s.a->AddVisual(mesh);
  s.a->AddLight(light);
  EXPECT_EQ(s.a->GetVisualCount(), 1);
  s.a->DeleteVisual(mesh);
  s.a->DeleteVisual(mesh);  // no longer there: ignored
  EXPECT_EQ(s.a->GetVisualCount(), 0);
  s.a->DeleteLight(light);
  EXPECT_TRUE(s.a->Lights().empty());
  s.a->SetMaterialOverrideAlpha(true, 0.6f);
  EXPECT_TRUE(s.a->HasAlphaOverride());
  EXPECT_FLOAT_EQ(s.a->OverrideAlpha(), 0.6f);
  EXPECT_THROW(s.a->AddVisual(nullptr), Error);
}

TEST(FrameTest, PackedColours) {
  const ColorRGBA c = ColorFromPacked(0x00FF8000);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(c.b, 0);
  EXPECT_FLOAT_EQ(c.a, 1);
  EXPECT_NEAR(ColorFromPacked(0x80000000).a, 128 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace gm::plat
