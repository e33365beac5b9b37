/*
 * Replays a draw list as GL calls. Submit drives a frame: it uploads the list's new chunks, sets
 * the depth and culling state, has DrawCommands issue the commands in list order, then puts the
 * state back and frees the chunks the list gives up. Chunk buffers outlive a frame, keyed by cache
 * and chunk number, while the stream buffer is refilled for each list that uses it. When the list
 * asks for sample counts, the commands run twice inside queries.
 */
#include "platform/render/back_end.h"

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_draw.h"

namespace gm::plat {

BackEnd::BackEnd() : program_(std::make_unique<SceneProgram>()) {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  SceneProgram::SetVertexLayout();
  glBindVertexArray(0);
}

BackEnd::~BackEnd() {
  for (auto& [key, b] : chunks_) Free(b);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &streamVao_);
  if (sampleQuery_) glDeleteQueries(1, &sampleQuery_);
}

// Zeroes the names, so a second call does nothing; the map entry is left to the caller.
void BackEnd::Free(ChunkBuffer& b) {
  if (b.vbo) glDeleteBuffers(1, &b.vbo);
  if (b.vao) glDeleteVertexArrays(1, &b.vao);
  b.vbo = b.vao = 0;
}

void BackEnd::FreeCache(uint32_t cacheId) {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // The cache number is the key's upper half: cache 3, chunk 5 is 0x300000005, which shifts down
    // to 3.
    if (it->first >> 32 == cacheId) {
      Free(it->second);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

void BackEnd::UploadStream(const DrawList& list) {
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.stream.size() * sizeof(GLVertex)),
               list.stream.data(), GL_STREAM_DRAW);
}

void BackEnd::DrawCommands(uint32_t cacheId, const DrawList& list, Device::Stats* stats) {
  int model = -1;  // the model transform set: Use starts with the identity
  bool streamUploaded = false, blending = false;
  Device::Stats ignored;
  Device::Stats& counted = stats ? *stats : ignored;
  for (const DrawCommand& c : list.commands) {
    switch (c.source) {
      case DrawCommand::Source::Chunk: {
        // Chunk vertices are in world space and no transform is set here, so the identity must
        // still be in force: chunk commands have to come before mesh ones, or after a stream
        // command has restored it.
        glBindVertexArray(chunks_[ChunkKey(cacheId, c.chunk)].vao);
        program_->SelectWhite(c.white);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(c.texture));
        MultiDrawTriangles(c.firsts, c.counts, c.runs);
        ++counted.drawCalls;
        for (int r = 0; r < c.runs; ++r) counted.triangles += c.counts[r] / 3;
        break;
      }
      case DrawCommand::Source::Mesh: {
        const MeshBuffer& b = meshes_.Get(*c.mesh, c.alpha, frames_);
        if (b.ranges.empty()) break;
        if (model != c.model) program_->SetModel(ModelTransform::Of(list.models[c.model]));
        model = c.model;
        glBindVertexArray(b.vao);
        for (const auto& r : b.ranges) {
          program_->SelectWhite(r.white);
          glBindTexture(GL_TEXTURE_2D, textures_.Get(r.texture));
          glDrawArrays(GL_TRIANGLES, r.first, r.count);
          ++counted.drawCalls;
          counted.triangles += r.count / 3;
        }
        break;
      }
      case DrawCommand::Source::Stream: {
        if (model != -1) program_->SetModel(ModelTransform::Identity());
        model = -1;
        if (!streamUploaded) UploadStream(list);
        streamUploaded = true;
        // Once on, blending lasts to the end of the list, so opaque stream commands must precede
        // blended ones. A counting pass (null stats) keeps the state Submit chose.
        if (c.blended && !blending && stats) {
          glEnable(GL_BLEND);
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
          blending = true;
        }
        program_->SelectWhite(c.white);
        glBindVertexArray(streamVao_);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(c.texture));
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
        ++counted.drawCalls;
        counted.triangles += c.count / 3;
        break;
      }
    }
  }
}

long long BackEnd::CountSamples(uint32_t cacheId, const DrawList& list, Device::Stats* stats) {
#if GM_GL_ES
  // OpenGL ES (WebGL) only says whether any sample passed: no counts there.
  DrawCommands(cacheId, list, stats);
  return 0;
#else
  if (!sampleQuery_) glGenQueries(1, &sampleQuery_);
  glBeginQuery(GL_SAMPLES_PASSED, sampleQuery_);
  DrawCommands(cacheId, list, stats);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint64 samples = 0;
  // Asking for the result waits until the GPU has finished the pass, so counting slows the frame.
  glGetQueryObjectui64v(sampleQuery_, GL_QUERY_RESULT, &samples);
  return static_cast<long long>(samples);
#endif
}

void BackEnd::Submit(uint32_t cacheId, const DrawList& list, Device::Stats& stats) {
  ++frames_;
  for (const auto& up : list.uploads) {
    ChunkBuffer& b = chunks_[ChunkKey(cacheId, up.chunk)];
    SceneProgram::UploadVertices(b.vao, b.vbo, up.vertices);
  }

  glEnable(GL_DEPTH_TEST);
  // Equal depth must pass: BuildChunkMesh drops the earlier of two identical triangles, counting
  // on the later one to paint over it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // a face is seen from the side where its vertices run clockwise
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  SetWireframe(list.wireframe);
  program_->Use(list.uniforms);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, textures_.Sampler(list.textureQuality));

  if (!list.countSamples) {
    DrawCommands(cacheId, list, &stats);
  } else {
    stats.samplesShaded = CountSamples(cacheId, list, &stats);
    // Again with every fragment passing and nothing written: all that the triangles cover.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The first pass may end on a mesh's transform, but DrawCommands assumes it starts from the
    // identity.
    program_->SetModel(ModelTransform::Identity());
    // Two squares over the same 100 samples, the nearer drawn first, give 100 shaded and 200
    // rasterised. Culling stays on, so back faces count in neither.
    stats.samplesRasterised = CountSamples(cacheId, list, nullptr);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LEQUAL);
  }

  // Blended commands leave depth writes off, and glClear would then not clear the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // A sampler left bound would override the parameters of any texture used on unit 0 later.
  glBindSampler(0, 0);
  SetWireframe(false);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  // Freed only after drawing, so this list's commands can still use these chunks; a number not in
  // the map is skipped.
  for (int chunk : list.freed) {
    auto it = chunks_.find(ChunkKey(cacheId, chunk));
    if (it == chunks_.end()) continue;
    Free(it->second);
    chunks_.erase(it);
  }
  if (frames_ % 64 == 0) meshes_.Evict(frames_);
}

}  // namespace gm::plat
