// Draws a frame tree into the bound framebuffer: merged chunks in view (near to far), then the
// moving frames' opaque triangles (each from its mesh's buffer under its transform), then every
// translucent triangle sorted far to near. One per GL context, shared by its devices and viewports
// (see RendererFor).
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "platform/ddraw/gl_window.h"
#include "platform/render/d3drm.h"
#include "platform/render/mesh_buffers.h"
#include "platform/render/scene_cache.h"
#include "platform/render/scene_program.h"
#include "platform/render/texture_store.h"

namespace gm::plat {

struct RenderParams {
  std::array<float, 16> view{}, projection{};  // row-major, row vectors
  Vec3 eye{0, 0, 0};
  int32_t quality = rm::RENDER_GOURAUD;
  int32_t textureQuality = 0;
  int32_t renderMode = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  // Draws root's subtree; the caller has bound the target, viewport and scissor.
  void Draw(const FramePtr& root, const RenderParams& params, Device::Stats& stats);
  TextureStore& Textures() { return textures_; }

 private:
  SceneCache& CacheFor(const FramePtr& root);
  void DrawStream(const std::vector<std::pair<uint32_t, std::vector<GLVertex>>>& runs,
                  Device::Stats& stats);
  TextureStore textures_;
  MeshBuffers meshes_;
  uint64_t frames_ = 0;
  std::vector<SceneNode*> dynamicInView_;  // kept between frames for its storage
  std::unique_ptr<SceneProgram> program_;
  std::vector<std::unique_ptr<SceneCache>> caches_;
  uint32_t streamVao_ = 0, streamVbo_ = 0;
};

// The renderer of a window's context (made on first use; the context must be current).
SceneRenderer& RendererFor(GLWindow& window);

}  // namespace gm::plat
