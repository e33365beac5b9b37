// The mesh and surface helpers: the sheet's exact vertices and texture coordinates, a frame's
// bounding box, and surfaces from bitmap files at their own or a requested size.
#include <cmath>
#include <cstdlib>

#include "engine/BDirectx.h"
#include "engine_test_support.h"
#include "platform/image/image.h"
#include "support/test_data.h"

namespace gm::test {
namespace {

using Steps = std::vector<std::string>;

std::string Bmp(const std::string& name) {
  return TestDataFile("bmp/g/" + name);
}

// The expected place and texture coordinates of one sheet vertex; z is left out because the sheet
// lies in the plane z = 0.
struct Corner {
  float x, y, u, v;
};

// Checks consecutive vertices starting at first, so the second face of a sheet is checked with
// first = 4. The comparisons are exact, without a tolerance.
void ExpectVertices(const plat::Mesh& m, int first, const std::vector<Corner>& corners) {
  for (size_t i = 0; i < corners.size(); ++i) {
    SCOPED_TRACE("vertex " + std::to_string(first + i));
    const plat::MeshVertex& v = m.GetVertex(first + static_cast<int>(i));
    EXPECT_EQ(v.position, (Vector{corners[i].x, corners[i].y, 0}));
    EXPECT_EQ(v.u, corners[i].u);
    EXPECT_EQ(v.v, corners[i].v);
  }
}

// The z of the normal of a face's first three vertices (right-handed cross product).
float NormalZ(const plat::Mesh& m, const plat::Face& f) {
  Vector a = m.GetVertex(f.Indices()[0]).position, b = m.GetVertex(f.Indices()[1]).position,
         c = m.GetVertex(f.Indices()[2]).position;
  // For (3, 2), (3, -2), (-3, -2) this is 0 * -4 - (-4) * (-6) = -24. The mirrored back face gives
  // +24, so the product of the two is negative.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(EngineTest, SheetMeshHasOneOrTwoFacesInTheFixedOrder) {
  BDirectx& e = MakeEngine();
  plat::MeshPtr one = e.CreateSheetMesh(1, 4, 6, 2, 3);  // height 4, width 6
  ASSERT_EQ(one->GetVertexCount(), 4);
  ASSERT_EQ(one->GetFaceCount(), 1);
  // The sheet is centred on the origin, so width 6 and height 4 give x = 3 or -3 and y = 2 or -2.
  // Corners run top right, bottom right, bottom left, top left, and the last two arguments are the
  // largest u and v.
  ExpectVertices(*one, 0, {{3, 2, 2, 0}, {3, -2, 2, 3}, {-3, -2, 0, 3}, {-3, 2, 0, 0}});

  plat::MeshPtr two = e.CreateSheetMesh(2, 4, 6, 1, 1);
  ASSERT_EQ(two->GetVertexCount(), 8);
  ASSERT_EQ(two->GetFaceCount(), 2);
  ExpectVertices(*two, 0, {{3, 2, 1, 0}, {3, -2, 1, 1}, {-3, -2, 0, 1}, {-3, 2, 0, 0}});
  // The back face has its own four vertices with x mirrored, so u again falls from 1 to 0 in
  // vertex order.
  ExpectVertices(*two, 4, {{-3, 2, 1, 0}, {-3, -2, 1, 1}, {3, -2, 0, 1}, {3, 2, 0, 0}});
  EXPECT_EQ(two->GetFace(1)->Indices(), (std::vector<int>{4, 5, 6, 7}));
  // The two faces look opposite ways.
  EXPECT_LT(NormalZ(*two, *two->GetFace(0)) * NormalZ(*two, *two->GetFace(1)), 0);

  // Side counts below 1 still give a single face.
  for (int16_t sides : {0, -1}) EXPECT_EQ(e.CreateSheetMesh(sides, 1, 1, 1, 1)->GetFaceCount(), 1);
}

TEST_F(EngineTest, BoundingBoxCoversTheFrameAndItsChildren) {
  BDirectx& e = MakeEngine();
  plat::FramePtr frame = e.D3DRM()->CreateFrame(e.SceneFrame());
  frame->SetPosition(nullptr, 100, 0, 0);  // the frame's own place does not count
  // Width 4 and height 2 span x from -2 to 2 and y from -1 to 1 at z = 0.
  frame->AddVisual(e.CreateSheetMesh(1, 2, 4, 1, 1));
  plat::FramePtr child = e.D3DRM()->CreateFrame(frame);
  // The child's sheet of 2 by 2 is shifted to y from 9 to 11 at z = 5. It sets the upper y and z
  // of the box, while its x range lies within the parent's.
  child->SetPosition(nullptr, 0, 10, 5);
  child->AddVisual(e.CreateSheetMesh(1, 2, 2, 1, 1));
  float x0, y0, z0, x1, y1, z1;
  e.GetBoundingBox(frame, x0, y0, z0, x1, y1, z1);
  EXPECT_FLOAT_EQ(x0, -2);
  EXPECT_FLOAT_EQ(y0, -1);
  EXPECT_FLOAT_EQ(z0, 0);
  EXPECT_FLOAT_EQ(x1, 2);
  EXPECT_FLOAT_EQ(y1, 11);
  EXPECT_FLOAT_EQ(z1, 5);
  EXPECT_EQ(frame->GetVisualCount(), 1);  // the frame itself is untouched
}

// Compares the three low bytes with a tolerance of 2 each; the top byte is ignored.
bool NearColour(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
  return true;
}

TEST_F(EngineTest, SurfaceFromPictureTakesItsOwnSizeWhenAskedForZero) {
  GM_REQUIRE_TESTDATA();
  BDirectx& e = MakeEngine(true, false);
  ASSERT_TRUE(e.StartWindowed());
  log.Clear();
  std::string file = Bmp("rgb24.bmp");
  plat::Image picture = plat::LoadImageFile(file);
  // Both sizes are passed by reference: zero asks for the picture's own size, which the call
  // writes back.
  int32_t w = 0, h = 0;
  plat::SurfacePtr s = e.CreateDDSFromCDIBFILE4(file, w, h, 0);
  ASSERT_TRUE(s);
  EXPECT_EQ(w, picture.width);
  EXPECT_EQ(h, picture.height);
  EXPECT_EQ(s->GetSurfaceDesc().width, picture.width);
  EXPECT_EQ(s->GetSurfaceDesc().height, picture.height);
  // Of the three bits in the mask, 0x800 and 0x40 must be set and 0x4000 clear.
  EXPECT_EQ(s->GetSurfaceDesc().caps & 0x4840, 0x840);  // usage 0: system memory
  std::vector<uint32_t> px = s->ReadPixels();
  // Has to hold before the loop below, which indexes both arrays with the same i.
  ASSERT_EQ(px.size(), picture.argb.size());
  // Counting the mismatches gives one failure with a total instead of one for every pixel.
  int off = 0;
  for (size_t i = 0; i < px.size(); ++i) off += !NearColour(px[i], picture.argb[i]);
  EXPECT_EQ(off, 0);
  EXPECT_EQ(log.events, Steps{"Attemt4: Creating DirectdrawSurface From FILE " + file});

  // Sizes other than zero are taken as the request, and the picture is scaled to them.
  int32_t w2 = 40, h2 = 30;
  plat::SurfacePtr scaled = e.CreateDDSFromCDIBFILE4(file, w2, h2, 0);
  ASSERT_TRUE(scaled);
  EXPECT_EQ(scaled->GetSurfaceDesc().width, 40);
  EXPECT_EQ(scaled->GetSurfaceDesc().height, 30);
}

TEST_F(EngineTest, SurfaceHelpersReportTheirStepWithTheFile) {
  BDirectx& e = MakeEngine(true, false);
  std::string file = Bmp("rgb24.bmp"), missing = Bmp("no_such.bmp");
  int32_t w = 0, h = 0;
  // No display yet: the surface creation fails.
  EXPECT_FALSE(e.CreateDDSFromBMP4(file, 8, 8, 0));
  EXPECT_FALSE(e.CreateDDSFromCDIBFILE4(file, w, h, 0));
  ASSERT_TRUE(e.StartWindowed());
  EXPECT_FALSE(e.CreateDDSFromCDIBFILE4(missing, w, h, 0));
  EXPECT_FALSE(e.CreateDDSFromBMP4(missing, 8, 8, 0));
  // The errors are in call order. The first two name a file whose surface failed for want of a
  // display, the last two a file that cannot be loaded once the display is there.
  EXPECT_EQ(log.Errors(), (Steps{"Error in Creating DirectdrawSurface From Bitmap " + file,
                                 "Error in Creating DirectdrawSurface From FILE " + file,
                                 "Error in Creating DirectdrawSurface From FILE " + missing,
                                 "Error in Creating DirectdrawSurface From Bitmap " + missing}));
}

TEST_F(EngineTest, SurfaceFromBitmapFileOrBlank) {
  GM_REQUIRE_TESTDATA();
  BDirectx& e = MakeEngine(true, false);
  // Surfaces can be created only after the display is set up.
  ASSERT_TRUE(e.StartWindowed());
  log.Clear();
  plat::SurfacePtr blank = e.CreateDDSFromBMP4("", 32, 16, 0);
  ASSERT_TRUE(blank);
  EXPECT_EQ(blank->GetSurfaceDesc().width, 32);
  EXPECT_EQ(blank->GetSurfaceDesc().height, 16);
  plat::SurfacePtr fromFile = e.CreateDDSFromBMP4(Bmp("rgb24.bmp"), 20, 10, 0);
  ASSERT_TRUE(fromFile);
  EXPECT_EQ(fromFile->GetSurfaceDesc().width, 20);
  EXPECT_TRUE(log.Errors().empty());
  // Two surfaces were made since the log was cleared, yet just one event may match this text.
  EXPECT_EQ(log.Count("Attemt4: Creating DirectdrawSurface From Bitmap "), 1);
}

}  // namespace
}  // namespace gm::test
