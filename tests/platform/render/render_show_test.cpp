// What the renderer shows: textures upright and unmirrored from the front, back faces culled,
// translucency over walls in far-to-near order, fog at the back, the background colour.
#include <gtest/gtest.h>

#include "platform/render/d3drm.h"
#include "support/render_fixture.h"

namespace gm::plat::test {
namespace {

constexpr uint32_t kBackground = 1342920;  // the game's mid blue: 20, 125, 200

// 2 x 2 texels: red top-left, green top-right, blue bottom-left, yellow bottom-right.
TexturePtr Quadrants() {
  return Texture::FromPixels("quadrants", 2, 2,
                             {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u});
}

TEST(RenderShow, BackgroundFillsEmptyPixels) {
  Display d(64, 48);
  d.scene->SetSceneBackground(kBackground);
  auto px = d.Frame();
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {32, 24}})
    EXPECT_TRUE(Near(d.At(px, x, y), kBackground)) << x << "," << y;
}

TEST(RenderShow, TexturedSquareFromTheFrontIsUprightAndFromBehindCulled) {
  Display d(64, 64);
  d.scene->SetSceneBackground(0);
  d.device->SetTextureQuality(0);  // nearest: the four texels stay crisp
  d.AddFrameWith(d.Square(-2.5f, 2.5f, 10, 1, 1, 1, Quadrants()));
  auto px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 22, 22), 0xFF0000));  // upper left of the screen
  EXPECT_TRUE(Near(d.At(px, 42, 22), 0x00FF00));
  EXPECT_TRUE(Near(d.At(px, 22, 42), 0x0000FF));
  EXPECT_TRUE(Near(d.At(px, 42, 42), 0xFFFF00));
  EXPECT_TRUE(Near(d.At(px, 4, 4), 0x000000));

  // From behind: the camera at z = 20 looking back toward -z sees the square's back: culled.
  d.camera->SetPosition(d.scene.get(), 0, 0, 20);
  d.camera->SetOrientation(d.scene.get(), 0, 0, -1, 0, 1, 0);
  px = d.Frame();
  for (auto [x, y] : {std::pair{22, 22}, {42, 22}, {32, 32}})
    EXPECT_TRUE(Near(d.At(px, x, y), 0x000000)) << x << "," << y;
}

TEST(RenderShow, TranslucentFaceShowsTheWallBehindIt) {
  Display d(64, 64);
  d.AddFrameWith(d.Square(-20, 20, 30, 1, 0, 0));  // an opaque red wall
  FramePtr ghost = d.AddFrameWith(d.Square(-2, 2, 10, 0, 0, 1));
  ghost->SetMaterialOverrideAlpha(true, 0.5f);
  auto px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x800080));
  EXPECT_TRUE(Near(d.At(px, 2, 2), 0xFF0000));
}

TEST(RenderShow, TwoTranslucentFacesBlendFarToNear) {
  Display d(64, 64);
  d.AddFrameWith(d.Square(-20, 20, 30, 1, 0, 0));
  // Added near first, so only sorting gets the order right.
  d.AddFrameWith(d.Square(-2, 2, 10, 0, 1, 0))->SetMaterialOverrideAlpha(true, 0.5f);
  d.AddFrameWith(d.Square(-3, 3, 15, 0, 0, 1))->SetMaterialOverrideAlpha(true, 0.5f);
  auto px = d.Frame();
  // ((red * .5 + blue * .5) * .5) + green * .5
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x408040));
}

TEST(RenderShow, FogReachesItsColourAtTheBackAndSparesNearFaces) {
  Display d(64, 64);
  d.scene->SetSceneBackground(kBackground);
  d.scene->SetSceneFogEnable(true);
  d.scene->SetSceneFogMethod(rm::FOG_TABLE);
  d.scene->SetSceneFogMode(FogMode::Linear);
  d.scene->SetSceneFogColor(0x00FF00);
  d.scene->SetSceneFogParams(520, 1000, 1);
  MeshPtr far = d.Square(-500, 500, 999, 1, 1, 1);
  FramePtr wall = d.AddFrameWith(far);
  auto px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x00FF00, 12));
  d.scene->DeleteChild(wall);
  d.AddFrameWith(d.Square(-250, 250, 500, 1, 1, 1));
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0xFFFFFF));
  // Half way through the fog the colour is half way too.
  d.scene->DeleteChild(d.scene->Children().back());
  d.AddFrameWith(d.Square(-380, 380, 760, 1, 1, 1));
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 32, 32), 0x80FF80, 12));
}

TEST(RenderShow, DiffuseLightAddsToAmbientAndClamps) {
  Display d(32, 32);
  d.ambient->SetColorRGB(0.25f, 0.25f, 0.25f);
  d.AddFrameWith(d.Square(-5, 5, 10, 1, 1, 1));
  auto px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 16, 16), 0x404040));
  // A directional light shining along +z hits the square (facing -z) head on.
  FramePtr lightFrame = d.d3drm->CreateFrame(d.scene);
  lightFrame->AddLight(d.d3drm->CreateLightRGB(LightType::Directional, 0.5f, 0.5f, 0.5f));
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 16, 16), 0xBFBFBF));
  d.ambient->SetColorRGB(1, 1, 1);
  px = d.Frame();
  EXPECT_TRUE(Near(d.At(px, 16, 16), 0xFFFFFF));
}

TEST(RenderShow, FogWhoseEndIsItsStartIsAStep) {
  Display d(64, 64);
  d.scene->SetSceneFogEnable(true);
  d.scene->SetSceneFogMethod(rm::FOG_TABLE);
  d.scene->SetSceneFogMode(FogMode::Linear);
  d.scene->SetSceneFogColor(0x00FF00);
  d.scene->SetSceneFogParams(500, 500, 1);
  FramePtr wall = d.AddFrameWith(d.Square(-200, 200, 400, 1, 1, 1));
  EXPECT_TRUE(Near(d.At(d.Frame(), 32, 32), 0xFFFFFF));
  d.scene->DeleteChild(wall);
  d.AddFrameWith(d.Square(-300, 300, 600, 1, 1, 1));
  EXPECT_TRUE(Near(d.At(d.Frame(), 32, 32), 0x00FF00));
}

// White faces under full-white ambient light are drawn as their texture alone; every way the
// lights can keep them below white must still show.
TEST(RenderShow, WhiteFacesShowEveryLightThatKeepsThemBelowWhite) {
  struct Case {
    const char* what;
    float ambient[3];
    float light;  // a directional light shining head on (0: none)
    bool lighting;
    uint32_t expected;
  } cases[] = {
      {"full ambient", {1, 1, 1}, 0, true, 0xFFFFFF},
      {"full ambient and a light", {1, 1, 1}, 0.5f, true, 0xFFFFFF},
      {"ambient short in blue", {1, 1, 0.5f}, 0, true, 0xFFFF80},
      {"a dark light under full ambient", {1, 1, 1}, -0.5f, true, 0x808080},
      {"lighting off", {0.25f, 0.25f, 0.25f}, 0, false, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Display d(32, 32);
    d.ambient->SetColorRGB(c.ambient[0], c.ambient[1], c.ambient[2]);
    if (c.light != 0) {
      FramePtr lightFrame = d.d3drm->CreateFrame(d.scene);
      lightFrame->AddLight(
          d.d3drm->CreateLightRGB(LightType::Directional, c.light, c.light, c.light));
    }
    if (!c.lighting) d.device->SetQuality(rm::SHADE_GOURAUD | rm::FILL_SOLID);  // no LIGHT_ON
    d.AddFrameWith(d.Square(-5, 5, 10, 1, 1, 1));
    EXPECT_TRUE(Near(d.At(d.Frame(), 16, 16), c.expected));
  }
}

}  // namespace
}  // namespace gm::plat::test
