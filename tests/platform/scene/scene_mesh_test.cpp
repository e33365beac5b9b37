// Meshes and faces: vertex order, texture coordinates by index, colours, boxes, change stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/core/error.h"
#include "platform/scene/scene.h"
#include "support/test_data.h"

namespace gm::plat {
namespace {

// Builds a flat rectangle at height y spanning x0 to x1 and z 0 to 60, walking round its edge from
// (x0, 0). Quad(60, 10, 20) gives (10,60,0), (10,60,60), (20,60,60), (20,60,0). The expected
// vertex numbers below rest on this order. The face belongs to no mesh yet, which is why it still
// takes vertices.
FacePtr Quad(float y, float x0, float x1) {
  auto f = std::make_shared<Face>();
  f->AddVertex(x0, y, 0);
  f->AddVertex(x0, y, 60);
  f->AddVertex(x1, y, 60);
  f->AddVertex(x1, y, 0);
  return f;
}

TEST(MeshTest, FacesAppendVerticesInOrderAndTakeTextureCoordinatesByIndex) {
  Mesh mesh;
  mesh.AddFace(Quad(0, 0, 60));
  mesh.AddFace(Quad(60, 10, 20));
  ASSERT_EQ(mesh.GetVertexCount(), 8);
  ASSERT_EQ(mesh.GetFaceCount(), 2);
  EXPECT_EQ(mesh.GetVertex(1).position, (Vec3{0, 0, 60}));
  // The first face takes mesh vertices 0 to 3, so vertex 6 is corner 2 of the second quad.
  EXPECT_EQ(mesh.GetVertex(6).position, (Vec3{20, 60, 60}));
  // Indices are numbers in the whole mesh, while a face's GetVertex counts within the face: its
  // vertex 3 is mesh vertex 7.
  EXPECT_EQ(mesh.GetFace(1)->Indices(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(mesh.GetFace(1)->GetVertex(3), (Vec3{20, 60, 0}));

  mesh.SetTextureCoordinates(0, 0, 2);
  mesh.SetTextureCoordinates(5, 3, 0.5f);
  EXPECT_FLOAT_EQ(mesh.GetVertex(0).v, 2);
  EXPECT_FLOAT_EQ(mesh.GetVertex(5).u, 3);
  EXPECT_FLOAT_EQ(mesh.GetVertex(5).v, 0.5f);
  EXPECT_FLOAT_EQ(mesh.GetVertex(4).u, 0);  // untouched vertices keep (0, 0)
  // With eight vertices the valid indices are 0 to 7, so these two calls step just past either
  // end.
  EXPECT_THROW(mesh.SetTextureCoordinates(8, 0, 0), Error);
  EXPECT_THROW(mesh.SetTextureCoordinates(-1, 0, 0), Error);

  Vec3 lo, hi;
  mesh.GetBox(lo, hi);
  EXPECT_EQ(lo, (Vec3{0, 0, 0}));
  EXPECT_EQ(hi, (Vec3{60, 60, 60}));
}

TEST(MeshTest, ColoursAndTextures) {
  Mesh mesh;
  auto face = Quad(0, 0, 1);
  EXPECT_EQ(face->GetColor(), (ColorRGBA{1, 1, 1, 1}));  // white by default
  mesh.AddFace(face);
  mesh.AddFace(Quad(1, 0, 1));
  // Colouring the mesh overwrites the colour of the faces it holds at that moment and leaves alpha
  // at 1.
  mesh.SetColorRGB(1, 1, 0);
  for (const auto& f : mesh.Faces()) EXPECT_EQ(f->GetColor(), (ColorRGBA{1, 1, 0, 1}));
  // The mesh shares the face object with the caller, so a change through this pointer shows in
  // GetFace(0) and leaves its neighbour alone.
  face->SetColorRGB(0, 0, 1);
  EXPECT_EQ(mesh.GetFace(0)->GetColor(), (ColorRGBA{0, 0, 1, 1}));
  EXPECT_EQ(mesh.GetFace(1)->GetColor(), (ColorRGBA{1, 1, 0, 1}));

  auto tex = Texture::FromPixels("body.bmp", 2, 1, {0xFFFF0000, 0xFF00FF00});
  face->SetTexture(tex);
  EXPECT_EQ(mesh.GetFace(0)->GetTexture()->GetName(), "body.bmp");
  EXPECT_EQ(mesh.GetFace(1)->GetTexture(), nullptr);
  // A 2 by 2 texture needs four pixels; one is refused.
  EXPECT_THROW(Texture::FromPixels("x", 2, 2, {0}), Error);
}

TEST(MeshTest, EveryEditBumpsTheStamp) {
  Mesh mesh;
  auto face = Quad(0, 0, 1);
  // The edits run in this order on one mesh. AddFace has to come first, because the later edits
  // need vertices 0 to 2 to exist and the face's own setters must have a mesh to report to.
  const std::function<void()> edits[] = {
      [&] { mesh.AddFace(face); },
      [&] { mesh.SetTextureCoordinates(2, 1, 1); },
      [&] { mesh.SetColorRGB(0.5f, 0.5f, 0.5f); },
      [&] { face->SetColorRGB(1, 0, 0); },
      [&] { face->SetTexture(nullptr); },
      [&] { mesh.SetMaterial(std::make_shared<Material>()); },
      [&] {
        mesh.AddFaceIndexed({0, 1, 2});
      },
  };
  for (const auto& edit : edits) {
    // The stamp is read afresh before each edit, so no edit can pass on the rise caused by an
    // earlier one. How far it rises is left open.
    const uint64_t before = mesh.changeStamp;
    edit();
    EXPECT_GT(mesh.changeStamp, before);
  }
}

TEST(MeshTest, BadFacesAreRefused) {
  Mesh mesh;
  auto line = std::make_shared<Face>();
  // Two vertices span no area, so the face is refused.
  line->AddVertex(0, 0, 0);
  line->AddVertex(1, 0, 0);
  EXPECT_THROW(mesh.AddFace(line), Error);
  EXPECT_THROW(mesh.AddFace(nullptr), Error);
  auto face = Quad(0, 0, 1);
  mesh.AddFace(face);
  EXPECT_THROW(mesh.AddFace(face), Error);  // already in a mesh
  // Once a mesh holds the face, its vertex list is closed.
  EXPECT_THROW(face->AddVertex(0, 0, 0), Error);
  // The mesh has vertices 0 to 3, so index 4 is one too many. The face count below shows that none
  // of the refused calls left a face behind.
  EXPECT_THROW(mesh.AddFaceIndexed({0, 1, 4}), Error);
  EXPECT_EQ(mesh.GetFaceCount(), 1);
  // The indices run backwards, so the new face's vertex 0 is mesh vertex 3, the corner (x1, y, 0)
  // = (1, 0, 0).
  EXPECT_EQ(mesh.AddFaceIndexed({3, 2, 1, 0})->GetVertex(0), (Vec3{1, 0, 0}));
}

TEST(MeshTest, FaceOutlivesItsMesh) {
  FacePtr face = Quad(0, 0, 1);
  {
    Mesh mesh;
    mesh.AddFace(face);
  }
  EXPECT_EQ(face->Owner(), nullptr);
  face->SetColorRGB(1, 0, 0);  // must not touch the gone mesh
}

TEST(MeshTest, EmptyMeshBoxIsZero) {
  Mesh mesh;
  // The non-zero start values prove that GetBox writes both corners even when there are no
  // vertices.
  Vec3 lo{1, 1, 1}, hi{1, 1, 1};
  mesh.GetBox(lo, hi);
  EXPECT_EQ(lo, (Vec3{0, 0, 0}));
  EXPECT_EQ(hi, (Vec3{0, 0, 0}));
}

TEST(MeshTest, AddFrameCopiesTheSubtreeInTheFramesCoordinates) {
  FramePtr root = Frame::Create(nullptr);
  FramePtr frame = Frame::Create(root);
  frame->SetPosition(nullptr, 1000, 0, 0);  // the frame's own placement does not count
  auto quad = std::make_shared<Mesh>();
  quad->AddFace(Quad(0, 0, 60));  // x 0..60, z 0..60 at y 0
  quad->GetFace(0)->SetColorRGB(1, 0, 0);
  // The same mesh hangs on the parent and on the child, so the copy must hold it twice, each time
  // with that frame's transform.
  frame->AddVisual(quad);
  FramePtr child = Frame::Create(frame);
  // The scale halves the quad to 0..30, and the child's offset of 100 is added unscaled: (60, 0,
  // 60) becomes (30, 100, 30).
  child->AddScale(CombineType::Replace, 0.5f, 0.5f, 0.5f);
  child->SetPosition(nullptr, 0, 100, 0);
  child->AddVisual(quad);

  Mesh box;
  box.AddFrame(*frame);
  EXPECT_EQ(box.GetFaceCount(), 2);
  EXPECT_EQ(box.GetVertexCount(), 8);
  EXPECT_EQ(box.GetFace(1)->Indices(), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(box.GetFace(1)->GetColor(), (ColorRGBA{1, 0, 0, 1}));
  Vec3 lo, hi;
  box.GetBox(lo, hi);
  EXPECT_EQ(lo, (Vec3{0, 0, 0}));
  // The largest x and z come from the parent's full-size quad, the largest y from the child's.
  EXPECT_EQ(hi, (Vec3{60, 100, 60}));
  EXPECT_EQ(box.GetVertex(6).position, (Vec3{30, 100, 30}));
  EXPECT_EQ(quad->GetVertexCount(), 4);  // the source is untouched
}

TEST(TextureTest, FromFileKeepsTheGivenName) {
  GM_REQUIRE_TESTDATA();
  const std::string path = gm::test::TestDataFile("bmp/g/rgb24.bmp");
  auto tex = Texture::FromFile(path, "rgb24.bmp");
  EXPECT_EQ(tex->GetName(), "rgb24.bmp");
  EXPECT_EQ(tex->Path(), path);
  EXPECT_GT(tex->Width(), 0);
  // Pixels are stored without row padding, one entry for each.
  EXPECT_EQ(tex->Pixels().size(), size_t(tex->Width()) * tex->Height());
  EXPECT_THROW(Texture::FromFile(gm::test::TestDataFile("bmp/missing.bmp"), "m"), Error);
}

}  // namespace
}  // namespace gm::plat
