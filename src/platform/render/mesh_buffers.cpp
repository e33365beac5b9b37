/*
 * Get builds a mesh's opaque triangles into one vertex buffer, untransformed, and returns the same
 * buffer while the mesh's change stamp holds. Each request marks the entry with the pass, which
 * Evict reads to free the idle ones.
 */
#include "platform/render/mesh_buffers.h"

#include <algorithm>

#include "platform/gl/gl_api.h"
#include "platform/render/geometry.h"
#include "platform/render/scene_program.h"

namespace gm::plat {

MeshBuffers::~MeshBuffers() {
  for (auto& [key, b] : buffers_) Free(b);
}

void MeshBuffers::Free(MeshBuffer& b) {
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  b.vbo = b.vao = 0;
}

const MeshBuffer& MeshBuffers::Get(const Mesh& mesh, float alpha, uint64_t pass) {
  MeshBuffer& b = buffers_[Key{&mesh, alpha}];
  b.lastUse = pass;
  // Stamps are unique: a new mesh at an old address never matches.
  if (b.vao && b.stamp == mesh.changeStamp) return b;
  WorldGeometry geo;
  AppendMeshGeometry(mesh, Matrix4::Identity(), alpha, geo);
  std::vector<GLVertex> all;
  all.reserve(geo.TriangleCount() * 3);
  b.ranges.clear();
  for (const auto& g : geo.groups) {
    // Translucent groups never enter the buffer, so ranges can end up empty.
    if (g.vertices.empty() || g.translucent) continue;
    b.ranges.push_back(
        {g.texture, static_cast<int>(all.size()), static_cast<int>(g.vertices.size()), g.white});
    all.insert(all.end(), g.vertices.begin(), g.vertices.end());
  }
  SceneProgram::UploadVertices(b.vao, b.vbo, all);
  b.stamp = mesh.changeStamp;
  return b;
}

void MeshBuffers::Evict(uint64_t pass) {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // Unsigned, so pass must not be below lastUse. An entry last used at 100 stays at 700 and goes
    // at 701.
    if (pass - it->second.lastUse > kIdlePasses) {
      Free(it->second);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace gm::plat
