// The scene's tuning for the maze, done once after the engine's display set-up: clipping
// planes, the blue background and its fog, the device's shading and transparency, and lights.
#pragma once

#include <cstdint>

#include "platform/render/d3drm.h"
#include "platform/scene/scene.h"

namespace gm {

// The engine's objects InitScene adjusts.
struct SceneObjects {
  plat::ViewportPtr Viewport;
  plat::FramePtr SceneFrame;
  plat::DevicePtr Device;
  plat::LightPtr AmbientLight;
  plat::LightPtr DirLight;
  plat::FramePtr DirLightFrame;
};

// Back plane 1000, front 1, perspective; background and linear table fog (520 to 1000) in
// colour 1342920; texture quality 5, quality 0x89, dithering, blended sorted transparency;
// white ambient light; the light becomes a point light at (10, 5, 10)·cellSize (16-bit).
// Throws gm::Error when an object is missing (the display set-up failed) or an operation fails.
void InitScene(const SceneObjects& objects, int16_t cellSize);

}  // namespace gm
