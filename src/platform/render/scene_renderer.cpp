#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/frustum.h"

namespace gm::plat {

namespace {

std::array<float, 16> Mul(const std::array<float, 16>& a, const std::array<float, 16>& b) {
  std::array<float, 16> r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[i * 4 + k] * b[k * 4 + j];
      r[i * 4 + j] = s;
    }
  return r;
}

void Rgb(uint32_t packed, float out[3]) {
  out[0] = ((packed >> 16) & 0xFF) / 255.0f;
  out[1] = ((packed >> 8) & 0xFF) / 255.0f;
  out[2] = (packed & 0xFF) / 255.0f;
}

SceneUniforms MakeUniforms(const SceneCache& cache, const Frame& top, const RenderParams& p) {
  SceneUniforms u;
  u.viewProj = Mul(p.view, p.projection);
  u.view = p.view;
  u.eye[0] = p.eye.x;
  u.eye[1] = p.eye.y;
  u.eye[2] = p.eye.z;
  u.lighting = (p.quality & 0x18) == rm::LIGHT_ON;
  for (const SceneNode* n : cache.LightNodes()) {
    for (const auto& light : n->lights) {
      ColorRGBA c = light->GetColor();
      if (light->GetType() == LightType::Ambient) {
        u.ambient[0] += c.r;
        u.ambient[1] += c.g;
        u.ambient[2] += c.b;
        continue;
      }
      if (u.lightCount >= SceneUniforms::kMaxLights) continue;
      LightUniform& l = u.lights[u.lightCount++];
      l.type = light->GetType() == LightType::Directional ? 1 : 0;
      const auto& m = n->world.m;
      l.position[0] = m[12];
      l.position[1] = m[13];
      l.position[2] = m[14];
      float d[3] = {m[8], m[9], m[10]};  // the frame's +z in world coordinates
      float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      for (int k = 0; k < 3; ++k) l.direction[k] = len > 0 ? d[k] / len : (k == 2 ? 1.0f : 0.0f);
      l.color[0] = c.r;
      l.color[1] = c.g;
      l.color[2] = c.b;
    }
  }
  const SceneSettings& s = top.Scene();
  if (s.fogEnabled && s.fogMode != FogMode::None) {
    u.fogMode = static_cast<int>(s.fogMode);
    Rgb(s.fogColor, u.fogColor);
    u.fogStart = s.fogStart;
    u.fogEnd = s.fogEnd;
    u.fogDensity = s.fogDensity;
  }
  return u;
}

// The part of a chunk's run that can face the eye (first and count in vertices). Under a
// perspective projection a triangle faces the eye when the eye lies on its normal's side of its
// plane; a margin leaves triangles nearly edge-on for the driver to decide.
void FacingPart(const SceneChunk::Facing& run, int facing, const Vec3& eye, bool perspective,
                int& first, int& count) {
  first = run.first;
  count = run.count;
  if (!perspective || facing == SceneChunk::kFacings - 1 || run.planes.empty()) return;
  const float e = facing < 2 ? eye.x : facing < 4 ? eye.y : eye.z;
  const float margin = 1e-3f + 1e-5f * std::fabs(e);
  const auto& planes = run.planes;
  // Facing +axis, a triangle is seen from above its plane: the planes below the eye; facing
  // -axis, those above it.
  auto begin = facing % 2 == 0
                   ? std::upper_bound(planes.begin(), planes.end(), e + margin, std::greater<>())
                   : std::upper_bound(planes.begin(), planes.end(), e - margin);
  const int skip = static_cast<int>(begin - planes.begin()) * 3;
  first += skip;
  count -= skip;
}

float ViewDepth(const std::array<float, 16>& v, const float* p) {
  return p[0] * v[2] + p[1] * v[6] + p[2] * v[10] + v[14];
}

}  // namespace

SceneRenderer::SceneRenderer() : program_(std::make_unique<SceneProgram>()) {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  SceneProgram::SetVertexLayout();
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  caches_.clear();
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &streamVao_);
}

SceneCache& SceneRenderer::CacheFor(const FramePtr& root) {
  for (auto& c : caches_)
    if (c->IsFor(root)) return *c;
  // Caches of scenes that are gone make room for the new one.
  caches_.erase(
      std::remove_if(caches_.begin(), caches_.end(), [](const auto& c) { return c->Expired(); }),
      caches_.end());
  caches_.push_back(std::make_unique<SceneCache>(root));
  return *caches_.back();
}

void SceneRenderer::DrawStream(const std::vector<std::pair<uint32_t, std::vector<GLVertex>>>& runs,
                               Device::Stats& stats) {
  size_t total = 0;
  for (const auto& r : runs) total += r.second.size();
  if (total == 0) return;
  program_->SelectWhite(false);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(GLVertex)), nullptr,
               GL_STREAM_DRAW);
  size_t offset = 0;
  for (const auto& r : runs) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(GLVertex)),
                    static_cast<GLsizeiptr>(r.second.size() * sizeof(GLVertex)), r.second.data());
    offset += r.second.size();
  }
  offset = 0;
  for (const auto& r : runs) {
    if (r.second.empty()) continue;
    glBindTexture(GL_TEXTURE_2D, r.first);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(offset), static_cast<GLsizei>(r.second.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(r.second.size() / 3);
    offset += r.second.size();
  }
}

void SceneRenderer::Draw(const FramePtr& root, const RenderParams& p, Device::Stats& stats) {
  SceneCache& cache = CacheFor(root);
  cache.Sync();
  FramePtr top = root;
  while (FramePtr parent = top->GetParent()) top = parent;
  SceneUniforms u = MakeUniforms(cache, *top, p);
  Frustum frustum(u.viewProj);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // a face is seen from the side where its vertices run clockwise
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  bool wire = (p.quality & 0xC0) == 0x40;
  glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
  program_->Use(u);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, textures_.Sampler(p.textureQuality));

  // Merged chunks in view, nearest first so that the depth test rejects hidden walls early.
  const bool perspective = p.projection[11] != 0;
  std::vector<std::pair<float, SceneChunk*>> visible;
  for (auto& c : cache.Chunks()) {
    if (c.members.empty() || !c.boundsValid || !frustum.Intersects(c.min, c.max)) continue;
    float cx = (c.min.x + c.max.x) * 0.5f - p.eye.x, cy = (c.min.y + c.max.y) * 0.5f - p.eye.y,
          cz = (c.min.z + c.max.z) * 0.5f - p.eye.z;
    visible.push_back({cx * cx + cy * cy + cz * cz, &c});
  }
  std::sort(visible.begin(), visible.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [dist, c] : visible) {
    cache.CheckChunkMeshes(*c);
    if (c->members.empty()) continue;
    cache.UploadChunk(*c);
    c->lastVisible = cache.Pass();
    glBindVertexArray(c->vao);
    for (const auto& r : c->ranges) {
      GLint firsts[SceneChunk::kFacings];
      GLsizei counts[SceneChunk::kFacings];
      int runs = 0, vertices = 0;
      for (int f = 0; f < SceneChunk::kFacings; ++f) {
        int first = 0, count = 0;
        FacingPart(r.facings[f], f, p.eye, perspective, first, count);
        if (count == 0) continue;
        firsts[runs] = first;
        counts[runs++] = count;
        vertices += count;
      }
      if (runs == 0) continue;
      program_->SelectWhite(r.white);
      glBindTexture(GL_TEXTURE_2D, textures_.Get(r.texture));
      glMultiDrawArrays(GL_TRIANGLES, firsts, counts, runs);
      ++stats.drawCalls;
      stats.triangles += vertices / 3;
    }
  }

  // Frames that move: opaque ones from their meshes' own buffers under their world transform;
  // translucent ones as world-space triangles kept for sorting.
  std::vector<std::pair<uint32_t, std::vector<GLVertex>>> opaque;
  struct Tri {
    float depth;
    uint32_t texture;
    const GLVertex* v;
  };
  std::vector<Tri> translucent;
  ++frames_;
  cache.DynamicInView([&](const Vec3& lo, const Vec3& hi) { return frustum.Intersects(lo, hi); },
                      dynamicInView_);
  for (SceneNode* n : dynamicInView_) {
    cache.UpdateDynamicBounds(*n);
    // A frame that turned in place since its box was measured is culled by its reach.
    if (!n->hasGeometry || !(n->turnPending ? frustum.Intersects(n->reachMin, n->reachMax)
                                            : frustum.Intersects(n->min, n->max)))
      continue;
    if (!n->translucent) {
      cache.ResolveTurn(*n);
      bool transformSet = false;
      for (const auto& m : n->meshes) {
        const MeshBuffer& b = meshes_.Get(*m, n->alpha, frames_);
        if (b.ranges.empty()) continue;
        if (!transformSet) program_->SetModel(ModelTransform::Of(n->world));
        transformSet = true;
        glBindVertexArray(b.vao);
        for (const auto& r : b.ranges) {
          program_->SelectWhite(r.white);
          glBindTexture(GL_TEXTURE_2D, textures_.Get(r.texture));
          glDrawArrays(GL_TRIANGLES, r.first, r.count);
          ++stats.drawCalls;
          stats.triangles += r.count / 3;
        }
      }
      continue;
    }
    cache.RefreshDynamic(*n);  // triangles only for frames in view
    if (n->geometry->empty) continue;
    for (const auto& g : n->geometry->groups) {
      uint32_t tex = textures_.Get(g.texture);
      if (g.translucent) {
        for (size_t i = 0; i + 2 < g.vertices.size(); i += 3) {
          float d = (ViewDepth(p.view, g.vertices[i].position) +
                     ViewDepth(p.view, g.vertices[i + 1].position) +
                     ViewDepth(p.view, g.vertices[i + 2].position)) /
                    3;
          translucent.push_back({d, tex, &g.vertices[i]});
        }
        continue;
      }
      auto it = std::find_if(opaque.begin(), opaque.end(),
                             [tex](const auto& r) { return r.first == tex; });
      if (it == opaque.end()) it = opaque.insert(opaque.end(), {tex, {}});
      it->second.insert(it->second.end(), g.vertices.begin(), g.vertices.end());
    }
  }
  program_->SetModel(ModelTransform::Identity());
  DrawStream(opaque, stats);

  if (!translucent.empty()) {
    if (p.renderMode & rm::RENDERMODE_SORTEDTRANSPARENCY)
      std::stable_sort(translucent.begin(), translucent.end(),
                       [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
    std::vector<std::pair<uint32_t, std::vector<GLVertex>>> runs;
    for (const Tri& t : translucent) {
      if (runs.empty() || runs.back().first != t.texture) runs.push_back({t.texture, {}});
      runs.back().second.insert(runs.back().second.end(), t.v, t.v + 3);
    }
    if (p.renderMode & rm::RENDERMODE_BLENDEDTRANSPARENCY) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    DrawStream(runs, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  glBindVertexArray(0);
  glBindSampler(0, 0);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  cache.EvictChunks();
  if (frames_ % 64 == 0) meshes_.Evict(frames_);
}

SceneRenderer& RendererFor(GLWindow& window) {
  if (!window.rendererState) window.rendererState = std::make_shared<SceneRenderer>();
  return *static_cast<SceneRenderer*>(window.rendererState.get());
}

}  // namespace gm::plat
