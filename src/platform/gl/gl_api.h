// The OpenGL API the platform draws with: OpenGL 3.3 core through libepoxy on the desktop,
// OpenGL ES 3.0 (WebGL 2) in the browser. Only src/platform includes this.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#define GM_GL_ES 1
#else
#include <epoxy/gl.h>
#define GM_GL_ES 0
#endif

#if GM_GL_ES
// OpenGL ES names the default framebuffer's colour buffer GL_BACK.
#define GL_BACK_LEFT GL_BACK

// OpenGL ES names the single-precision form only.
inline void glClearDepth(double depth) {
  glClearDepthf(static_cast<float>(depth));
}
#endif
