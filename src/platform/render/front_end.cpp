#include "platform/render/front_end.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/frustum.h"
#include "platform/render/occluders.h"
#include "platform/render/texture_store.h"

namespace gm::plat {

namespace {

// Takes the z of p times the view matrix, its third column, with the translation in element 14.
// Larger is farther: with an identity rotation and v[14] = 5, a point at z = 2 has depth 7.
float ViewDepth(const std::array<float, 16>& v, const float* p) {
  return p[0] * v[2] + p[1] * v[6] + p[2] * v[10] + v[14];
}

// Textures the back end would draw as white are all one texture to it: runs are grouped by what
// is drawn, not by the object named.
TexturePtr DrawnTexture(const TexturePtr& texture) {
  return TextureStore::Drawable(texture) ? texture : nullptr;
}

// The textures are moved out of runs, so the caller must not use them afterwards. With 6 vertices
// already in the stream, a run of 9 gets first 6 and count 9.
void AddStreamRuns(std::vector<std::pair<TexturePtr, std::vector<GLVertex>>>& runs, bool blended,
                   DrawList& out) {
  for (auto& [texture, vertices] : runs) {
    if (vertices.empty()) continue;
    DrawCommand c;
    c.source = DrawCommand::Source::Stream;
    c.texture = std::move(texture);
    c.blended = blended;
    c.first = static_cast<int>(out.stream.size());
    c.count = static_cast<int>(vertices.size());
    out.stream.insert(out.stream.end(), vertices.begin(), vertices.end());
    out.commands.push_back(std::move(c));
  }
}

}  // namespace

SceneUniforms MakeUniforms(const SceneCache& cache, const Frame& top, const RenderParams& p) {
  SceneUniforms u;
  u.viewProj = (Matrix4{p.view} * Matrix4{p.projection}).m;
  u.view = p.view;
  u.eye[0] = p.eye.x;
  u.eye[1] = p.eye.y;
  u.eye[2] = p.eye.z;
  u.lighting = (p.quality & rm::LIGHT_MASK) == rm::LIGHT_ON;
  for (const SceneNode* n : cache.LightNodes()) {
    for (const auto& light : n->lights) {
      ColorRGBA c = light->GetColor();
      if (light->GetType() == LightType::Ambient) {
        u.ambient[0] += c.r;
        u.ambient[1] += c.g;
        u.ambient[2] += c.b;
        continue;
      }
      // Skips rather than stops once the light array is full, so an ambient light later in the
      // list still adds to the sum.
      if (u.lightCount >= SceneUniforms::kMaxLights) continue;
      LightUniform& l = u.lights[u.lightCount++];
      l.type = light->GetType() == LightType::Directional ? 1 : 0;
      const auto& m = n->world.m;
      l.position[0] = m[12];
      l.position[1] = m[13];
      l.position[2] = m[14];
      const Vec3 d{m[8], m[9], m[10]};  // the frame's +z in world coordinates
      const float len = Length(d);
      const float dir[3] = {d.x, d.y, d.z};
      // Normalising takes out the frame's scale; a zero axis becomes (0, 0, 1) instead of dividing
      // by zero.
      for (int k = 0; k < 3; ++k) l.direction[k] = len > 0 ? dir[k] / len : (k == 2 ? 1.0f : 0.0f);
      l.color[0] = c.r;
      l.color[1] = c.g;
      l.color[2] = c.b;
    }
  }
  const SceneSettings& s = top.Scene();
  if (s.fogEnabled && s.fogMode != FogMode::None) {
    u.fogMode = static_cast<int>(s.fogMode);
    u.fogColor[0] = PackedChannel(s.fogColor, 16);
    u.fogColor[1] = PackedChannel(s.fogColor, 8);
    u.fogColor[2] = PackedChannel(s.fogColor, 0);
    u.fogStart = s.fogStart;
    u.fogEnd = s.fogEnd;
    u.fogDensity = s.fogDensity;
  }
  return u;
}

// Each plane is one triangle's coordinate along the axis, sorted descending for the even (+axis)
// facings and ascending for the odd ones, so the triangles facing away form a prefix that a binary
// search finds. With planes 30, 20, 10, facing 0 and eye.x = 15, the first two are skipped: first
// grows by 6 and count drops from 9 to 3.
void FacingPart(const ChunkLayout::Facing& run, int facing, const Vec3& eye, bool perspective,
                int& first, int& count) {
  first = run.first;
  count = run.count;
  if (!perspective || facing == ChunkLayout::kOtherFacing || run.planes.empty()) return;
  const float e = facing < 2 ? eye.x : facing < 4 ? eye.y : eye.z;
  // The margin grows with the coordinate because float rounding does: at e = 1000 it is 0.011.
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

void FrontEnd::Build(SceneCache& cache, const Frame& top, const RenderParams& p, DrawList& out) {
  out.Clear();
  cache.Sync();
  out.uniforms = MakeUniforms(cache, top, p);
  out.wireframe = (p.quality & rm::FILL_MASK) == rm::FILL_WIREFRAME;
  out.textureQuality = p.textureQuality;
  out.countSamples = p.countSamples;
  const Frustum frustum(out.uniforms.viewProj);
  // Only filled chunks hide anything (not wireframe).
  occlude_ = p.occlusion && !out.wireframe && p.width > 0 && p.height > 0;
  if (occlude_) occlusion_.Begin(out.uniforms.viewProj, p.width, p.height);
  AddChunks(cache, p, frustum, out);
  AddMovingFrames(cache, p, frustum, out);
  cache.EvictChunks(out.freed);
}

void FrontEnd::AddChunks(SceneCache& cache, const RenderParams& p, const Frustum& frustum,
                         DrawList& out) {
  // Nearest first, so that the depth test rejects hidden walls early.
  const bool perspective = p.projection[11] != 0;
  visible_.clear();
  for (auto& c : cache.Chunks()) {
    if (c.members.empty() || !c.boundsValid || !frustum.Intersects(c.min, c.max)) continue;
    const Vec3 d = Sub(BoxCentre(c.min, c.max), p.eye);
    visible_.push_back({Dot(d, d), &c});
  }
  std::sort(visible_.begin(), visible_.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [dist, c] : visible_) {
    cache.CheckChunkMeshes(*c);
    if (c->members.empty()) continue;
    // Kept as if seen while hidden, so that turning back does not build it again.
    c->lastVisible = cache.Pass();
    if (occlude_ && occlusion_.Hidden(c->min, c->max)) continue;
    const int index = static_cast<int>(c - cache.Chunks().data());
    if (c->dirty) {
      ChunkMesh mesh = cache.BuildChunk(*c);
      c->occluders = MakeOccluders(mesh.vertices);
      c->vertices = mesh.vertices;
      out.uploads.push_back({index, std::move(mesh.vertices)});
    }
    if (occlude_) occlusion_.Add(c->occluders);
    for (const auto& r : c->layout.ranges) {
      DrawCommand cmd;
      cmd.source = DrawCommand::Source::Chunk;
      cmd.chunk = index;
      for (int f = 0; f < ChunkLayout::kFacings; ++f) {
        int first = 0, count = 0;
        FacingPart(r.facings[f], f, p.eye, perspective, first, count);
        if (count == 0) continue;
        cmd.firsts[cmd.runs] = first;
        cmd.counts[cmd.runs++] = count;
      }
      if (cmd.runs == 0) continue;
      cmd.texture = r.texture;
      cmd.white = r.white;
      if (occlude_) KeepUnhidden(*c, cmd, out);
      if (cmd.runs > 0) out.commands.push_back(std::move(cmd));
    }
  }
}

void FrontEnd::KeepUnhidden(const SceneChunk& chunk, DrawCommand& cmd, DrawList& out) const {
  // A chunk's own faces hide others of it too (its occluders are in the buffer already: a
  // triangle's own polygon never lies nearer than the triangle, so it cannot hide it).
  // Triangles are looked at in blocks of kBlock under one box first (a chunk of small ones, such
  // as coins, costs a box each block where it is hidden).
  constexpr int kBlock = 16;
  const size_t start = out.stream.size();
  int total = 0, kept = 0;
  for (int k = 0; k < cmd.runs; ++k) {
    const int end = cmd.firsts[k] + cmd.counts[k];
    for (int block = cmd.firsts[k]; block + 3 <= end; block += 3 * kBlock) {
      const int blockEnd = std::min(end, block + 3 * kBlock);
      const int triangles = (blockEnd - block) / 3;
      total += triangles;
      const GLVertex* first = chunk.vertices.data() + block;
      Vec3 min{first->position[0], first->position[1], first->position[2]}, max = min;
      for (int v = block; v < blockEnd; ++v) {
        const float* p = chunk.vertices[v].position;
        GrowBox(min, max, {p[0], p[1], p[2]}, {p[0], p[1], p[2]});
      }
      if (occlusion_.Hidden(min, max)) continue;
      for (int v = block; v + 3 <= blockEnd; v += 3) {
        const GLVertex* t = chunk.vertices.data() + v;
        const Vec3 corners[3] = {{t[0].position[0], t[0].position[1], t[0].position[2]},
                                 {t[1].position[0], t[1].position[1], t[1].position[2]},
                                 {t[2].position[0], t[2].position[1], t[2].position[2]}};
        if (triangles > 1 && occlusion_.Hidden(corners, 3)) continue;
        out.stream.insert(out.stream.end(), t, t + 3);
        ++kept;
      }
    }
  }
  if (kept == total) {  // all of it: from the chunk's own buffer
    out.stream.resize(start);
    return;
  }
  // The triangles left, in the order the chunk's buffer has them, from the frame's stream.
  cmd.runs = 0;
  if (kept == 0) return;
  DrawCommand part;
  part.source = DrawCommand::Source::Stream;
  part.texture = cmd.texture;
  part.white = cmd.white;
  part.first = static_cast<int>(start);
  part.count = kept * 3;
  out.commands.push_back(std::move(part));
}

void FrontEnd::AddMovingFrames(SceneCache& cache, const RenderParams& p, const Frustum& frustum,
                               DrawList& out) {
  // Opaque frames from their meshes' own buffers under their world transform; translucent ones
  // as world-space triangles kept for sorting.
  std::vector<std::pair<TexturePtr, std::vector<GLVertex>>> opaque;
  struct Tri {
    float depth;
    const TexturePtr* texture;
    const GLVertex* v;
  };
  std::vector<Tri> translucent;
  cache.DynamicInView(frustum, occlude_ ? &occlusion_ : nullptr, dynamicInView_);
  for (SceneNode* n : dynamicInView_) {
    cache.UpdateDynamicBounds(*n);
    // A frame that turned in place since its box was measured is culled by its reach.
    if (!n->hasGeometry) continue;
    const Vec3& min = n->turnPending ? n->reachMin : n->min;
    const Vec3& max = n->turnPending ? n->reachMax : n->max;
    if (!frustum.Intersects(min, max) || (occlude_ && occlusion_.Hidden(min, max))) continue;
    if (!n->translucent) {
      cache.ResolveTurn(*n);
      const int model = static_cast<int>(out.models.size());
      out.models.push_back(n->world);
      for (const auto& m : n->meshes) {
        DrawCommand cmd;
        cmd.source = DrawCommand::Source::Mesh;
        cmd.mesh = m.get();
        cmd.alpha = n->alpha;
        cmd.model = model;
        out.commands.push_back(std::move(cmd));
      }
      continue;
    }
    cache.RefreshDynamic(*n);  // triangles only for frames in view
    if (n->geometry->empty) continue;
    for (const auto& g : n->geometry->groups) {
      if (g.translucent) {
        for (size_t i = 0; i + 2 < g.vertices.size(); i += 3) {
          float d = (ViewDepth(p.view, g.vertices[i].position) +
                     ViewDepth(p.view, g.vertices[i + 1].position) +
                     ViewDepth(p.view, g.vertices[i + 2].position)) /
                    3;
          translucent.push_back({d, &g.texture, &g.vertices[i]});
        }
        continue;
      }
      TexturePtr tex = DrawnTexture(g.texture);
      auto it = std::find_if(opaque.begin(), opaque.end(),
                             [&tex](const auto& r) { return r.first == tex; });
      if (it == opaque.end()) it = opaque.insert(opaque.end(), {tex, {}});
      it->second.insert(it->second.end(), g.vertices.begin(), g.vertices.end());
    }
  }
  AddStreamRuns(opaque, false, out);
  if (translucent.empty()) return;
  if (p.renderMode & rm::RENDERMODE_SORTEDTRANSPARENCY)
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Tri& a, const Tri& b) { return a.depth > b.depth; });
  std::vector<std::pair<TexturePtr, std::vector<GLVertex>>> runs;
  for (const Tri& t : translucent) {
    TexturePtr tex = DrawnTexture(*t.texture);
    if (runs.empty() || runs.back().first != tex) runs.push_back({tex, {}});
    runs.back().second.insert(runs.back().second.end(), t.v, t.v + 3);
  }
  AddStreamRuns(runs, (p.renderMode & rm::RENDERMODE_BLENDEDTRANSPARENCY) != 0, out);
}

}  // namespace gm::plat
