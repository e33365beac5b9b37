// The renderer's back end: submits a draw list to GL into the bound framebuffer. It owns
// everything GL the lists name: the programs, the textures, the chunks' and meshes' buffers and
// the stream buffer. One per GL context (made and used with it current).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/d3drm.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_buffers.h"
#include "platform/render/scene_program.h"
#include "platform/render/texture_store.h"

namespace gm::plat {

class BackEnd {
 public:
  BackEnd();
  ~BackEnd();
  BackEnd(const BackEnd&) = delete;
  BackEnd& operator=(const BackEnd&) = delete;
  // Draws a list whose chunks belong to the cache numbered cacheId.
  void Submit(uint32_t cacheId, const DrawList& list, Device::Stats& stats);
  // Frees every chunk buffer of a cache that is gone.
  void FreeCache(uint32_t cacheId);
  TextureStore& Textures() { return textures_; }

 private:
  struct ChunkBuffer {
    uint32_t vao = 0, vbo = 0;
  };
  static uint64_t ChunkKey(uint32_t cacheId, int chunk) {
    return (uint64_t{cacheId} << 32) | static_cast<uint32_t>(chunk);
  }
  static void Free(ChunkBuffer& b);
  void UploadStream(const DrawList& list);
  // Issues the list's commands; stats may be null (a counting pass).
  void DrawCommands(uint32_t cacheId, const DrawList& list, Device::Stats* stats);
  // The samples that pass the depth test while the commands are drawn.
  long long CountSamples(uint32_t cacheId, const DrawList& list, Device::Stats* stats);
  TextureStore textures_;
  MeshBuffers meshes_;
  uint64_t frames_ = 0;
  std::unique_ptr<SceneProgram> program_;
  std::unordered_map<uint64_t, ChunkBuffer> chunks_;
  uint32_t streamVao_ = 0, streamVbo_ = 0;
  uint32_t sampleQuery_ = 0;
};

}  // namespace gm::plat
