// One vertex buffer per mesh in its own coordinates, so that frames that move (spinning coins,
// walking ghosts) are drawn with their transform applied on the GPU: a frame's CPU cost does not
// grow with its mesh's face count, and thousands of frames showing one mesh share its buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/scene/scene.h"

namespace gm::plat {

struct MeshBuffer {
  struct Range {
    TexturePtr texture;
    int first = 0, count = 0;
    bool white = false;  // every vertex's colour is opaque white
  };
  uint64_t stamp = 0;
  uint32_t vao = 0, vbo = 0;
  std::vector<Range> ranges;  // opaque triangles by texture
  uint64_t lastUse = 0;
};

class MeshBuffers {
 public:
  // Buffers of meshes not drawn for this many passes are freed.
  static constexpr uint64_t kIdlePasses = 600;
  MeshBuffers() = default;
  ~MeshBuffers();  // with the context current
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;
  // The mesh's buffer under an alpha override (< 0: none), rebuilt when the mesh changed.
  const MeshBuffer& Get(const Mesh& mesh, float alpha, uint64_t pass);
  // Frees the buffers idle since long before pass.
  void Evict(uint64_t pass);

 private:
  struct Key {
    const Mesh* mesh;
    float alpha;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.mesh) ^ std::hash<float>()(k.alpha);
    }
  };
  static void Free(MeshBuffer& b);
  std::unordered_map<Key, MeshBuffer, KeyHash> buffers_;
};

}  // namespace gm::plat
