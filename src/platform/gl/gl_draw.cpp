#include "platform/gl/gl_draw.h"

#include <cstring>

#include "platform/gl/gl_api.h"

#if GM_GL_ES
#include <webgl/webgl1_ext.h>
#endif

namespace gm::plat {

#if GM_GL_ES
namespace {

// Emscripten enables WEBGL_multi_draw by itself where the browser offers it and lists it then
// among the context's extensions. One WebGL context serves the whole page, so asking once will do.
bool HasMultiDraw() {
  static const bool has = [] {
    const auto* list = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return list && std::strstr(list, "WEBGL_multi_draw") != nullptr;
  }();
  return has;
}

}  // namespace
#endif

void MultiDrawTriangles(const int* firsts, const int* counts, int runs) {
#if GM_GL_ES
  if (HasMultiDraw()) {
    glMultiDrawArraysWEBGL(GL_TRIANGLES, firsts, counts, runs);
    return;
  }
  for (int i = 0; i < runs; ++i) glDrawArrays(GL_TRIANGLES, firsts[i], counts[i]);
#else
  glMultiDrawArrays(GL_TRIANGLES, firsts, counts, runs);
#endif
}

void SetWireframe(bool wire) {
#if GM_GL_ES
  (void)wire;
#else
  glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
#endif
}

}  // namespace gm::plat
