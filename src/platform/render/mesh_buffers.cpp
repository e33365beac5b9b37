#include "platform/render/mesh_buffers.h"

#include <epoxy/gl.h>

#include <algorithm>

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
    if (pass - it->second.lastUse > kIdlePasses) {
      Free(it->second);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

ModelTransform ModelTransform::Of(const Matrix4& world) {
  ModelTransform t;
  std::copy(world.m.begin(), world.m.end(), t.model.begin());
  auto a = [&](int r, int c) { return world.m[r * 4 + c]; };
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) t.givenNormal[r * 3 + c] = a(r, c);
  // Cofactors: entry (r, c) is the signed minor without row r and column c.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const int r0 = (r + 1) % 3, r1 = (r + 2) % 3, c0 = (c + 1) % 3, c1 = (c + 2) % 3;
      t.faceNormal[r * 3 + c] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
    }
  return t;
}

const ModelTransform& ModelTransform::Identity() {
  static const ModelTransform identity = Of(Matrix4::Identity());
  return identity;
}

}  // namespace gm::plat
