// What the front end decided to draw in one frame, as plain data the back end submits to GL in
// order: meshes to upload or free, then commands, each naming its source (a static chunk's
// buffer, a mesh's buffer under a transform, or the frame's stream of world-space triangles),
// its texture, its program and its blending. Testable without GL.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/chunk_mesh.h"
#include "platform/render/geometry.h"
#include "platform/render/scene_program.h"

namespace gm::plat {

struct DrawCommand {
  enum class Source : uint8_t {
    Chunk,   // runs of a static chunk's buffer (chunk, runs, firsts, counts)
    Mesh,    // every opaque range of a mesh's buffer under a model transform (mesh, alpha, model)
    Stream,  // vertices [first, first + count) of the list's stream
  };
  Source source = Source::Stream;
  TexturePtr texture;  // Chunk and Stream; null or not drawable: white
  bool white = false;  // Chunk, Stream: every vertex is opaque white (texture-only program)
  // Blended translucency: alpha blending on, depth writes off.
  bool blended = false;
  int chunk = -1;  // the cache's chunk index
  int runs = 0;
  int firsts[ChunkLayout::kFacings] = {}, counts[ChunkLayout::kFacings] = {};
  const Mesh* mesh = nullptr;
  float alpha = -1;
  int model = -1;            // index into DrawList::models; -1: the identity
  int first = 0, count = 0;  // Stream, in vertices
};

struct DrawList {
  struct Upload {
    int chunk;
    std::vector<GLVertex> vertices;
  };
  SceneUniforms uniforms;
  bool wireframe = false;
  int32_t textureQuality = 0;
  bool countSamples = false;
  std::vector<Upload> uploads;  // chunk meshes (re)built this frame, before any command
  std::vector<int> freed;       // chunks whose meshes the back end may free, after the commands
  std::vector<Matrix4> models;  // world transforms of Mesh commands
  std::vector<DrawCommand> commands;
  std::vector<GLVertex> stream;  // world-space triangles of Stream commands
  void Clear() {
    uploads.clear();
    freed.clear();
    models.clear();
    commands.clear();
    stream.clear();
  }
};

}  // namespace gm::plat
