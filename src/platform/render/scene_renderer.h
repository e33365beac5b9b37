// Draws a frame tree into the bound framebuffer: the front end makes the frame's draw list from
// the scene's cache, the back end submits it. One per GL context, shared by its devices and
// viewports (see RendererFor); one cache per scene drawn.
#pragma once

#include <memory>
#include <vector>

#include "platform/ddraw/gl_window.h"
#include "platform/render/back_end.h"
#include "platform/render/d3drm.h"
#include "platform/render/front_end.h"
#include "platform/render/scene_cache.h"

namespace gm::plat {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  // Draws root's subtree; the caller has bound the target, viewport and scissor.
  void Draw(const FramePtr& root, const RenderParams& params, Device::Stats& stats);
  TextureStore& Textures() { return backEnd_.Textures(); }

 private:
  struct Cache {
    uint32_t id;
    std::unique_ptr<SceneCache> cache;
  };
  Cache& CacheFor(const FramePtr& root);
  BackEnd backEnd_;
  FrontEnd frontEnd_;
  DrawList list_;  // kept between frames for its storage
  std::vector<Cache> caches_;
  uint32_t nextCacheId_ = 0;
};

// The renderer of a window's context (made on first use; the context must be current).
SceneRenderer& RendererFor(GLWindow& window);

}  // namespace gm::plat
