// The retained-mode root: meshes from .x files (real files made by other programs) are drawn,
// malformed ones fail cleanly, textures are shared by path, devices and viewports check what
// they are given, and every operation can be made to fail by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "support/render_fixture.h"
#include "support/test_data.h"

namespace gm::plat::test {
namespace {

// Turns a path relative to the test data into the full one, so the tests below name their files
// briefly.
std::string TestData(const std::string& rel) {
  return gm::test::TestDataFile(rel);
}

TEST(RenderFactory, AMeshFileIsDrawnWhereItsFrameIs) {
  GM_REQUIRE_TESTDATA();
  Display d(64, 64);
  d.scene->SetSceneBackground(0x000000);
  MeshPtr cube = d.d3drm->CreateMesh();
  d.d3drm->LoadMesh(cube, TestData("x/test_cube_text.x"));
  ASSERT_GT(cube->GetFaceCount(), 0);
  Vec3 lo, hi;
  cube->GetBox(lo, hi);
  float size = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  FramePtr f = d.AddFrameWith(cube);
  // Centres the box on x and y and puts its near side at z = 3 * size. A box from -1 to 1 has size
  // 2, so the frame goes to z = 7 and the near side lies at 6, leaving the corner pixel to the
  // background.
  f->SetPosition(d.scene.get(), -(lo.x + hi.x) / 2, -(lo.y + hi.y) / 2, 3 * size - lo.z);
  auto px = d.Frame();
  EXPECT_FALSE(Near(d.At(px, 32, 32), 0x000000, 2));  // something of the cube covers the centre
  EXPECT_TRUE(Near(d.At(px, 1, 1), 0x000000, 2));
}

TEST(RenderFactory, MalformedMeshFilesAndMissingTexturesFailCleanly) {
  GM_REQUIRE_TESTDATA();
  Display d(16, 16);
  for (const char* name :
       {"x/malformed_vertex_count.x", "x/malformed_fvf_texcoord_oob.x", "x/OV_GetNextToken",
        "x/test_cube_compressed_truncated.x", "x/no_such_file.x"}) {
    // A new mesh for each file, so that nothing left by one failed load can affect the next.
    MeshPtr m = d.d3drm->CreateMesh();
    EXPECT_THROW(d.d3drm->LoadMesh(m, TestData(name)), Error) << name;
  }
  EXPECT_THROW(d.d3drm->LoadTexture(TestData("bmp/no_such.bmp")), Error);
  // The count covers successful reads only: the missing bitmap must not raise it.
  EXPECT_EQ(d.d3drm->TextureFilesRead(), 0);
}

TEST(RenderFactory, DevicesAndViewportsCheckWhatTheyAreGiven) {
  Display d(32, 32);
  SurfacePtr plain =
      d.dd->CreateSurface({7, dd::CAPS_OFFSCREENPLAIN | dd::CAPS_SYSTEMMEMORY, 8, 8, 0});
  EXPECT_THROW(d.d3drm->CreateDeviceFromSurface("", d.dd, plain, 0), Error);  // no 3D surface
  EXPECT_THROW(d.d3drm->CreateDeviceFromSurface("IID_Nonsense", d.dd, d.back, 0), Error);
  // One pixel wider than the 32 pixel device, the smallest width that no longer fits.
  EXPECT_THROW(d.d3drm->CreateViewport(d.device, d.camera, 0, 0, 33, 32), Error);
  EXPECT_THROW(d.d3drm->CreateViewport(d.device, nullptr, 0, 0, 32, 32), Error);
  EXPECT_THROW(d.viewport->SetBack(0.5f), Error);  // behind the front plane
  EXPECT_THROW(d.viewport->SetField(0), Error);
  // Each name serves twice: it arms the failure and selects the call below. A name added here
  // needs its own branch, because the last else runs Update for whatever did not match.
  for (const char* op : {"CreateDeviceFromSurface", "CreateDeviceFromClipper", "CreateViewport",
                         "LoadTexture", "LoadMesh", "Render", "Clear", "Update"}) {
    // Lives for one pass of the loop, so a single operation is set to fail at a time.
    ScopedFailPoint fail(op);
    EXPECT_THROW(
        {
          std::string o = op;
          if (o == "CreateDeviceFromSurface")
            d.d3drm->CreateDeviceFromSurface("", d.dd, d.back, 0);
          else if (o == "CreateDeviceFromClipper")
            d.d3drm->CreateDeviceFromClipper(d.clipper, "", 32, 32);
          else if (o == "CreateViewport")
            d.d3drm->CreateViewport(d.device, d.camera, 0, 0, 32, 32);
          else if (o == "LoadTexture")
            d.d3drm->LoadTexture("x.bmp");
          else if (o == "LoadMesh")
            d.d3drm->LoadMesh(d.d3drm->CreateMesh(), "x.x");
          else if (o == "Render")
            d.viewport->Render(d.scene);
          else if (o == "Clear")
            d.viewport->Clear(3);
          else
            d.device->Update();
        },
        Error)
        << op;
  }
}

// This device is made from the clipper instead of a surface, so no back buffer is passed in. The
// order matters: Clear lays down the background, Render draws over it, and Update then shows the
// result.
TEST(RenderFactory, AClipperDeviceDrawsStraightIntoTheWindow) {
  Display d(32, 32);
  DevicePtr direct = d.d3drm->CreateDeviceFromClipper(d.clipper, "IID_IDirect3DRGBDevice", 32, 32);
  ViewportPtr vp = d.d3drm->CreateViewport(direct, d.camera, 0, 0, 32, 32);
  d.scene->SetSceneBackground(0xFF00FF);
  vp->Clear(3);
  vp->Render(d.scene);
  EXPECT_NO_THROW(direct->Update());  // presents the window
  // The width is the one passed at creation, as there is no surface to take it from.
  EXPECT_EQ(direct->GetWidth(), 32);
}

}  // namespace
}  // namespace gm::plat::test
