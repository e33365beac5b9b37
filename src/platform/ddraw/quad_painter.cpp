/*
 * Draws a texture into a pixel rectangle of the bound framebuffer, using one shader program and no
 * vertex buffer. Draw converts the rectangle to clip space, passes it in uniforms and issues four
 * vertices, whose corners the vertex shader derives from gl_VertexID. It sets the GL state it
 * needs and does not put the earlier state back, so code that draws afterwards must set its own.
 */
#include "platform/ddraw/quad_painter.h"

#include "platform/ddraw/gl_window.h"
#include "platform/ddraw/surface_state.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/gl_texture.h"

namespace gm::plat {

namespace {

// Vertex 2, for example, gives corner (2 & 1, 2 >> 1) = (0, 1), the upper left, as clip space
// points up. The texture's t is therefore mixed from vBottom to vTop, the reverse of the order in
// uTexRect.
const char* kVertex = R"(#version 330 core
uniform vec4 uRect;     // x0, y0, x1, y1 in clip space
uniform vec4 uTexRect;  // u0, vTop, u1, vBottom
out vec2 vUv;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);  // (0,0) (1,0) (0,1) (1,1)
  gl_Position = vec4(mix(uRect.x, uRect.z, corner.x), mix(uRect.y, uRect.w, corner.y), 0, 1);
  vUv = vec2(mix(uTexRect.x, uTexRect.z, corner.x), mix(uTexRect.w, uTexRect.y, corner.y));
}
)";

const char* kFragment = R"(#version 330 core
uniform sampler2D uTex;
in vec2 vUv;
out vec4 outColor;
void main() { outColor = texture(uTex, vUv); }
)";

}  // namespace

QuadPainter::QuadPainter() {
  program_ = CompileProgram(kVertex, kFragment, "surface painter shader");
  rectLoc_ = glGetUniformLocation(program_, "uRect");
  texRectLoc_ = glGetUniformLocation(program_, "uTexRect");
  samplerLoc_ = glGetUniformLocation(program_, "uTex");
  // It holds no attributes, but a core profile context refuses to draw without a bound vertex
  // array.
  glGenVertexArrays(1, &vao_);
}

QuadPainter::~QuadPainter() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void QuadPainter::Draw(uint32_t texture, const QuadRect& d, int targetW, int targetH, float vTop,
                       float vBottom, bool blend, bool linear) {
  // Also keeps the divisions below away from a zero target size.
  if (targetW <= 0 || targetH <= 0 || d.width <= 0 || d.height <= 0) return;
  // On a 200 x 100 target, a 50 x 50 rectangle at the top left gives x from -1 to -0.5 and y from
  // 1 down to 0.
  float x0 = d.left / targetW * 2 - 1, x1 = (d.left + d.width) / targetW * 2 - 1;
  float yTop = 1 - d.top / targetH * 2, yBottom = 1 - (d.top + d.height) / targetH * 2;
  glViewport(0, 0, targetW, targetH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  if (blend) {
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that an opaque target stays opaque: half-transparent over
    // opaque gives 0.5 + 1 x 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glUseProgram(program_);
  glUniform4f(rectLoc_, x0, yBottom, x1, yTop);
  glUniform4f(texRectLoc_, 0, vTop, 1, vBottom);
  glUniform1i(samplerLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A sampler object left on unit 0 would override the texture's own filters set below.
  glBindSampler(0, 0);
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  // Filters belong to the texture, so this choice outlasts the draw.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

QuadPainter& PainterFor(GLWindow& window) {
  return StateFor(window).painter();
}

// The caller owns the returned texture. Clamping keeps linear filtering at an edge from mixing in
// the opposite edge, and the minifying filter is one that needs no mipmaps.
uint32_t UploadTexture(const uint32_t* argb, int width, int height) {
  GLuint tex = UploadArgbTexture(argb, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return tex;
}

}  // namespace gm::plat
