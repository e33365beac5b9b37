/*
 * Draws a scene by finding or making the cache kept for its root, having the front end fill the
 * reused draw list from that cache, and submitting the list to the back end under the cache's id.
 */
#include "platform/render/scene_renderer.h"

#include <algorithm>

namespace gm::plat {

SceneRenderer::Cache& SceneRenderer::CacheFor(const FramePtr& root) {
  for (auto& c : caches_)
    if (c.cache->IsFor(root)) return c;
  // Caches of scenes that are gone make room for the new one.
  for (const Cache& c : caches_)
    if (c.cache->Expired()) backEnd_.FreeCache(c.id);
  // The erase drops the ids, so the back end has to free them first.
  caches_.erase(std::remove_if(caches_.begin(), caches_.end(),
                               [](const Cache& c) { return c.cache->Expired(); }),
                caches_.end());
  caches_.push_back({nextCacheId_++, std::make_unique<SceneCache>(root)});
  return caches_.back();
}

void SceneRenderer::Draw(const FramePtr& root, const RenderParams& p, Device::Stats& stats) {
  Cache& cache = CacheFor(root);
  FramePtr top = root;
  while (FramePtr parent = top->GetParent()) top = parent;
  frontEnd_.Build(*cache.cache, *top, p, list_);
  backEnd_.Submit(cache.id, list_, stats);
}

SceneRenderer& RendererFor(GLWindow& window) {
  return window.contextObjects.Get<SceneRenderer>();
}

}  // namespace gm::plat
