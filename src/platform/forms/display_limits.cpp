// How large a window this desktop and its OpenGL driver can give: a remembered size from another
// screen, or one typed into the settings file, must never ask for more.
#include <SDL.h>

#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/forms/window_impl.h"
#include "platform/gl/gl_api.h"

namespace gm::forms {

namespace {

// Every OpenGL 3.3 driver takes viewports and renderbuffers at least this large: a size within
// it needs no probe.
constexpr int kSideEveryDriverTakes = 1024;

// The driver's largest viewport and renderbuffer side, from a hidden 1 x 1 window of its own;
// 0 when no context can be made (the window's own Load then says why).
int LargestOpenGLSide() {
  // The one canvas has no room for a probe window; WebGL 2 gives every page at least this.
  if (kOneCanvas) return 2048;
  detail::RequestOpenGL33();
  SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!probe) return 0;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previous = SDL_GL_GetCurrentContext();
  int side = 0;
  if (SDL_GLContext gl = SDL_GL_CreateContext(probe)) {
    GLint viewport[2] = {0, 0}, renderbuffer = 0, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);  // the render surface is a texture too
    side = std::min({viewport[0], viewport[1], renderbuffer, texture});
    SDL_GL_MakeCurrent(probe, nullptr);
    SDL_GL_DeleteContext(gl);
  }
  SDL_DestroyWindow(probe);
  if (previous) SDL_GL_MakeCurrent(previousWindow, previous);
  return side;
}

std::string Dimensions(int w, int h) {
  return std::to_string(w) + " x " + std::to_string(h);
}

}  // namespace

std::string FitClientSize(int& width, int& height, bool openGL) {
  Application::Instance().Init();
  std::string limits;
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(0, &area) == 0 && area.w > 0 && area.h > 0 &&
      (width > area.w || height > area.h)) {
    width = std::min(width, area.w);
    height = std::min(height, area.h);
    limits = "the display's usable area is " + Dimensions(area.w, area.h);
  }
  if (openGL && std::max(width, height) > kSideEveryDriverTakes) {
    const int side = LargestOpenGLSide();
    if (side >= kSideEveryDriverTakes && std::max(width, height) > side) {
      width = std::min(width, side);
      height = std::min(height, side);
      limits += (limits.empty() ? "" : ", ") + std::string("the OpenGL driver draws at most ") +
                Dimensions(side, side);
    }
  }
  return limits;
}

}  // namespace gm::forms
