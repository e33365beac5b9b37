/*
 * Puts a software-painted canvas on an OpenGL window by uploading it to a texture and drawing that
 * over a viewport with one triangle. The constructor makes the program, vertex array and texture
 * once, and Draw reuses them with fresh pixels on each call. Draw borrows the context from other
 * drawing code, so a scope object puts back the state it changes. Reading the window back is a
 * separate function that needs no painter. All of it works on the context current on the calling
 * thread.
 */
#include "platform/forms/gl_painter.h"

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_texture.h"

namespace gm::forms {
namespace {

// One triangle that covers the viewport; the texture's top row lands at the top.
constexpr const char* kVertexShader = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  uv = vec2(p.x, 1.0 - p.y);
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";

// The canvas's alpha byte is ignored: output is opaque.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 uv;
out vec4 color;
uniform sampler2D canvas;
void main() { color = vec4(texture(canvas, uv).rgb, 1.0); })";

// Saves the state the painter touches and restores it on scope exit.
struct SavedGlState {
  GLint program, vao, texture, activeTexture, viewport[4], drawFbo, unpackAlign, unpackRowLength;
  GLboolean depth, blend, scissor, cull, stencil;
  SavedGlState() {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    // Texture bindings belong to a unit, so the caller's active unit is noted first and unit 0,
    // which Draw uses, is selected before its binding is read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFbo);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlign);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength);
    depth = glIsEnabled(GL_DEPTH_TEST);
    blend = glIsEnabled(GL_BLEND);
    scissor = glIsEnabled(GL_SCISSOR_TEST);
    cull = glIsEnabled(GL_CULL_FACE);
    stencil = glIsEnabled(GL_STENCIL_TEST);
  }
  ~SavedGlState() {
    auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
    set(GL_DEPTH_TEST, depth);
    set(GL_BLEND, blend);
    set(GL_SCISSOR_TEST, scissor);
    set(GL_CULL_FACE, cull);
    set(GL_STENCIL_TEST, stencil);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlign);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFbo);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // Unit 0 is still active here; switching units first would bind its texture to the caller's
    // unit.
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(activeTexture);
    glBindVertexArray(vao);
    glUseProgram(program);
  }
};

}  // namespace

GlPainter::GlPainter() {
  program_ = plat::CompileProgram(kVertexShader, kFragmentShader, "window painter");
  GLuint vao = 0, tex = 0;
  // A core profile draws nothing without a bound vertex array, even though the shader reads no
  // attributes.
  glGenVertexArrays(1, &vao);
  glGenTextures(1, &tex);
  vao_ = vao;
  texture_ = tex;
  GLint savedTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, savedTexture);
}

// The context that owns these objects must still be current.
GlPainter::~GlPainter() {
  GLuint vao = vao_, tex = texture_;
  glDeleteVertexArrays(1, &vao);
  glDeleteTextures(1, &tex);
  glDeleteProgram(program_);
}

// x and y count from the framebuffer's lower-left corner, as glViewport does.
void GlPainter::Draw(const Canvas& canvas, int x, int y, int width, int height) {
  if (canvas.width <= 0 || canvas.height <= 0) return;
  SavedGlState saved;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(x, y, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glUseProgram(program_);
  glUniform1i(glGetUniformLocation(program_, "canvas"), 0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Zero means rows follow each other at the canvas's width; a caller's leftover length would
  // shear the picture.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  plat::TexImageArgb(canvas.width, canvas.height, canvas.argb.data());
  glBindVertexArray(vao_);
  // Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), so the triangle's overhang is clipped
  // away.
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

std::vector<uint32_t> ReadDefaultFramebuffer(int width, int height) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  if (pixels.empty()) return pixels;
  GLint readFbo = 0, packAlign = 0, packRowLength = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFbo);
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlign);
  glGetIntegerv(GL_PACK_ROW_LENGTH, &packRowLength);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  std::vector<uint32_t> bottomFirst(pixels.size());
  plat::ReadPixelsArgb(0, 0, width, height, bottomFirst.data());
  glPixelStorei(GL_PACK_ALIGNMENT, packAlign);
  glPixelStorei(GL_PACK_ROW_LENGTH, packRowLength);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
  for (int y = 0; y < height; ++y) {
    // OpenGL's first row is the bottom one: with height 3, output row 0 comes from row 2.
    const uint32_t* src = bottomFirst.data() + size_t(height - 1 - y) * width;
    uint32_t* dst = pixels.data() + size_t(y) * width;
    for (int x = 0; x < width; ++x) dst[x] = src[x] & 0xFFFFFFu;
  }
  return pixels;
}

}  // namespace gm::forms
