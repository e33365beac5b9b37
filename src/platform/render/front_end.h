// The renderer's front end: turns the scene cache and the camera into a draw list (what to draw,
// in what order, with which program and state) without touching GL. Merged chunks in view come
// first, nearest first, each texture's triangles limited to the runs that can face the eye; then
// the moving frames' opaque triangles, each from its mesh's buffer under its transform; then
// every translucent triangle, sorted far to near when the device asks for it. Chunks and moving
// frames that the chunks listed before them hide (OcclusionBuffer) are left out.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/d3drm.h"
#include "platform/render/draw_list.h"
#include "platform/render/occlusion_buffer.h"
#include "platform/render/scene_cache.h"

namespace gm::plat {

struct RenderParams {
  std::array<float, 16> view{}, projection{};  // row-major, row vectors
  Vec3 eye{0, 0, 0};
  int32_t quality = rm::RENDER_GOURAUD;
  int32_t textureQuality = 0;
  int32_t renderMode = 0;
  bool countSamples = false;  // see GLDevice::SetSampleCounting
  int width = 0, height = 0;  // the viewport's pixels
  bool occlusion = true;      // leave out what nearer chunks hide (see GLDevice)
};

class FrontEnd {
 public:
  // Brings the cache up to date and fills out with this frame's list. top is the scene's root
  // frame (its settings give the fog).
  void Build(SceneCache& cache, const Frame& top, const RenderParams& params, DrawList& out);

 private:
  void AddChunks(SceneCache& cache, const RenderParams& params, const Frustum& frustum,
                 DrawList& out);
  // Leaves out of a chunk's command the triangles the buffer hides; when some are, the rest
  // go into the frame's stream as a command of their own and cmd is emptied (runs 0).
  void KeepUnhidden(const SceneChunk& chunk, DrawCommand& cmd, DrawList& out) const;
  void AddMovingFrames(SceneCache& cache, const RenderParams& params, const Frustum& frustum,
                       DrawList& out);
  std::vector<std::pair<float, SceneChunk*>> visible_;  // kept between frames for their storage
  std::vector<SceneNode*> dynamicInView_;
  OcclusionBuffer occlusion_;
  bool occlude_ = false;  // this frame's list leaves out what the buffer says is hidden
};

// The uniforms of a frame: its view, the lights the cache holds and the scene's fog.
SceneUniforms MakeUniforms(const SceneCache& cache, const Frame& top, const RenderParams& p);

// The part of a chunk's run that can face the eye (first and count in vertices). Under a
// perspective projection a triangle faces the eye when the eye lies on its normal's side of its
// plane; a margin leaves triangles nearly edge-on for the driver to decide.
void FacingPart(const ChunkLayout::Facing& run, int facing, const Vec3& eye, bool perspective,
                int& first, int& count);

}  // namespace gm::plat
