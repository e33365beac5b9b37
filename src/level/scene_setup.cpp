/*
 * Applies the scene's fixed settings through the engine objects it is given, in one pass:
 * viewport, scene frame, device, then lights. Each object is checked only when its turn comes, so
 * a missing one throws with the earlier settings already applied.
 */
#include "level/scene_setup.h"

#include "platform/core/error.h"
#include "platform/core/vb.h"

namespace gm {

namespace {

template <typename T>
T& Need(const std::shared_ptr<T>& p, const char* what) {
  if (!p) throw Error(std::string("InitScene: the engine has no ") + what);
  return *p;
}

}  // namespace

void InitScene(const SceneObjects& o, int16_t cellSize) {
  // Red is the high byte: 20 * 65536 + 125 * 256 + 200.
  constexpr uint32_t kSkyBlue = 1342920;  // red 20, green 125, blue 200
  plat::Viewport& viewport = Need(o.Viewport, "viewport");
  viewport.SetBack(1000);
  viewport.SetFront(1);
  viewport.SetProjection(plat::rm::PROJECT_PERSPECTIVE);

  plat::Frame& scene = Need(o.SceneFrame, "scene frame");
  scene.SetSceneBackground(kSkyBlue);
  scene.SetSceneFogEnable(true);
  scene.SetSceneFogMethod(plat::rm::FOG_TABLE);
  scene.SetSceneFogColor(kSkyBlue);
  scene.SetSceneFogMode(plat::FogMode::Linear);
  // Fog is full at the back plane, in the background's colour, so geometry fades out before it is
  // clipped; at 760 it is half strength.
  scene.SetSceneFogParams(520, 1000, 1);

  plat::Device& device = Need(o.Device, "device");
  device.SetTextureQuality(plat::rm::TEXTURE_LINEARMIPLINEAR);
  device.SetQuality(plat::rm::RENDER_GOURAUD);
  device.SetDither(true);
  device.SetRenderMode(plat::rm::RENDERMODE_BLENDEDTRANSPARENCY |
                       plat::rm::RENDERMODE_SORTEDTRANSPARENCY);

  plat::Light& ambient = Need(o.AmbientLight, "ambient light");
  ambient.SetColorRGB(1, 1, 1);
  ambient.SetType(plat::LightType::Ambient);
  Need(o.DirLight, "light").SetType(plat::LightType::Point);

  // With cellSize 20 the light stands at (200, 100, 200); 10 * cellSize fits 16 bits up to
  // cellSize 3276.
  const int16_t x = Mul16(10, cellSize), y = Mul16(5, cellSize), z = Mul16(10, cellSize);
  Need(o.DirLightFrame, "light frame").SetPosition(o.SceneFrame.get(), x, y, z);
}

}  // namespace gm
