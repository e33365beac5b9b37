// The scene's tuning: every setting lands on its object with its value.
#include "level/scene_setup.h"

#include <gtest/gtest.h>

#include "platform/core/error.h"

namespace gm {
namespace {

// InitScene runs against two recording doubles, for the device and the viewport, and against real
// frames and lights, and each setting is then read back from the object it belongs to. The doubles
// keep the values the test reads; their other overrides do nothing or answer with a fixed value.
// The lights start with types and colours that tell apart what InitScene changes and what it
// leaves. A last call with no viewport takes the failure path and must throw.
class RecordingDevice : public plat::Device {
 public:
  void Update() override {}
  void SetQuality(int32_t q) override { quality = q; }
  int32_t GetQuality() const override { return quality; }
  void SetTextureQuality(int32_t q) override { textureQuality = q; }
  int32_t GetTextureQuality() const override { return textureQuality; }
  void SetDither(int32_t on) override { dither = on; }
  int32_t GetDither() const override { return dither; }
  void SetRenderMode(int32_t m) override { renderMode = m; }
  int32_t GetRenderMode() const override { return renderMode; }
  void SetShades(int32_t) override {}
  int32_t GetShades() const override { return 0; }
  void SetName(const std::string&) override {}
  std::string GetName() const override { return ""; }
  int32_t GetWidth() const override { return 0; }
  int32_t GetHeight() const override { return 0; }
  Stats LastFrameStats() const override { return {}; }
  // For quality, textureQuality and renderMode, -1 differs from the expected 0x89, 5 and 3, so a
  // setter that is never called fails the test.
  int32_t quality = -1, textureQuality = -1, dither = -1, renderMode = -1;
};

class RecordingViewport : public plat::Viewport {
 public:
  void Clear(int32_t) override {}
  void Render(const plat::FramePtr&) override {}
  void SetBack(float d) override { back = d; }
  float GetBack() const override { return back; }
  void SetFront(float d) override { front = d; }
  float GetFront() const override { return front; }
  void SetField(float) override {}
  float GetField() const override { return 0.5f; }
  void SetProjection(int32_t t) override { projection = t; }
  int32_t GetProjection() const override { return projection; }
  void SetPlane(float, float, float, float) override {}
  void GetPlane(float&, float&, float&, float&) const override {}
  void SetUniformScaling(int32_t) override {}
  int32_t GetUniformScaling() const override { return 0; }
  void SetName(const std::string&) override {}
  std::string GetName() const override { return ""; }
  plat::FramePtr GetCamera() const override { return nullptr; }
  // Zero is neither of the expected distances, 1000 and 1, so a clipping plane left unset is
  // noticed.
  float back = 0, front = 0;
  int32_t projection = -1;
};

TEST(InitScene, SetsClippingFogDeviceAndLights) {
  auto viewport = std::make_shared<RecordingViewport>();
  auto device = std::make_shared<RecordingDevice>();
  plat::FramePtr scene = plat::Frame::Create(nullptr);
  // The frame hangs under the scene because its position is later read relative to the scene.
  plat::FramePtr lightFrame = plat::Frame::Create(scene);
  // Starts at a dim 0.2 so that the full white expected below can only come from InitScene.
  auto ambient = std::make_shared<plat::Light>(plat::LightType::Ambient, 0.2f, 0.2f, 0.2f);
  // Starts as Directional, so reading Point afterwards shows that the type was changed on this
  // same object.
  auto light = std::make_shared<plat::Light>(plat::LightType::Directional, 1, 1, 1);
  InitScene({viewport, scene, device, ambient, light, lightFrame}, 60);

  EXPECT_EQ(viewport->back, 1000);
  EXPECT_EQ(viewport->front, 1);
  EXPECT_EQ(viewport->projection, plat::rm::PROJECT_PERSPECTIVE);
  const plat::SceneSettings& s = scene->Scene();
  EXPECT_EQ(s.background, 1342920u);
  // The same number by its bytes: 20 * 65536 + 125 * 256 + 200 = 1342920.
  EXPECT_EQ(s.background, (20u << 16) | (125u << 8) | 200u);
  EXPECT_TRUE(s.fogEnabled);
  EXPECT_EQ(s.fogMethod, 2);
  // Fog and background share one colour, so geometry in full fog merges with what lies behind it.
  EXPECT_EQ(s.fogColor, 1342920u);
  EXPECT_EQ(s.fogMode, plat::FogMode::Linear);
  EXPECT_EQ(s.fogStart, 520);
  // Equal to the viewport's back distance: linear fog from 520 is half way at 760 and complete at
  // 1000, just where clipping begins, so objects don't pop in at the far plane.
  EXPECT_EQ(s.fogEnd, 1000);
  EXPECT_EQ(s.fogDensity, 1);
  EXPECT_EQ(device->textureQuality, 5);
  EXPECT_EQ(device->quality, 0x89);
  EXPECT_NE(device->dither, 0);
  EXPECT_EQ(device->renderMode, 3);
  EXPECT_EQ(ambient->GetColor(), (plat::ColorRGBA{1, 1, 1, 1}));
  EXPECT_EQ(ambient->GetType(), plat::LightType::Ambient);
  EXPECT_EQ(light->GetType(), plat::LightType::Point);
  EXPECT_EQ(light->GetColor(), (plat::ColorRGBA{1, 1, 1, 1}));  // the engine's colour stays
  EXPECT_EQ(lightFrame->GetPosition(scene.get()), (Vector{600, 300, 600}));

  // Without display objects (a failed set-up) the first operation fails.
  EXPECT_THROW(InitScene({nullptr, scene, device, ambient, light, lightFrame}, 60), Error);
}

}  // namespace
}  // namespace gm
