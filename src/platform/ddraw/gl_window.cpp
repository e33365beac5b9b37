/*
 * Turns window handles into shared GLWindow objects and runs context, swap and size calls on them.
 * GLWindowForHandle asks the resolver for the SDL window and context, then reuses a live registry
 * entry or makes a new one. A GLWindow keeps the SDL window's ID and looks the window up at each
 * use, so a closed window shows up as null instead of a dangling pointer. GL work has to follow a
 * successful MakeCurrent. CurrentRendererName also works before any window is bound, by opening a
 * hidden one.
 */
#include "platform/ddraw/gl_window.h"

#include <SDL.h>

#include <map>

#include "platform/core/error.h"
#include "platform/forms/forms.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

namespace {

// An empty function, the initial value, means that handles go through ResolveThroughForms.
GLResolver& Resolver() {
  static GLResolver resolver;
  return resolver;
}

// One GLWindow per SDL window, shared by everything bound to it.
std::map<uint32_t, std::weak_ptr<GLWindow>>& Registry() {
  // Weak pointers leave the lifetime to the surfaces and display objects. An entry whose GLWindow
  // has died stays in the map until the same ID is registered again, so users must check lock().
  static std::map<uint32_t, std::weak_ptr<GLWindow>> registry;
  return registry;
}

}  // namespace

NativeGL ResolveThroughForms(int32_t hwnd);  // gl_window_forms.cpp

GLWindow::GLWindow(SDL_Window* window, void* context, std::function<void()> swap)
    : windowId_(SDL_GetWindowID(window)), context_(context), swap_(std::move(swap)) {}

// Both paths empty contextObjects, so the member's own destructor, which runs after this body,
// finds nothing left to destroy.
GLWindow::~GLWindow() {
  if (!MakeCurrent()) {
    contextObjects.Abandon();  // their destructors would call GL without a context
    return;
  }
  contextObjects.Destroy();
}

SDL_Window* GLWindow::Window() const {
  return SDL_GetWindowFromID(windowId_);
}

bool GLWindow::Alive() const {
  return Window() != nullptr && context_ != nullptr;
}

bool GLWindow::MakeCurrent() {
  SDL_Window* w = Window();
  if (!w || !context_) return false;
  // Skips a needless switch. Both parts are compared because one context can be current on a
  // different window.
  if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == w) return true;
  return SDL_GL_MakeCurrent(w, static_cast<SDL_GLContext>(context_)) == 0;
}

void GLWindow::MakeCurrentOrThrow(const char* operation) {
  if (!MakeCurrent()) throw Error(std::string(operation) + ": the window's OpenGL context is gone");
}

void GLWindow::Swap() {
  SDL_Window* w = Window();
  if (!w) return;
  if (swap_)
    swap_();
  else
    SDL_GL_SwapWindow(w);
}

// Differs from ClientSize on high-density displays: an 800 x 600 window at scale 2 has a 1600 x
// 1200 drawable. Both give 0 x 0 once the window is gone.
void GLWindow::DrawableSize(int& w, int& h) const {
  w = h = 0;
  if (SDL_Window* win = Window()) SDL_GL_GetDrawableSize(win, &w, &h);
}

void GLWindow::ClientSize(int& w, int& h) const {
  w = h = 0;
  if (SDL_Window* win = Window()) SDL_GetWindowSize(win, &w, &h);
}

void GLWindow::ClientOrigin(int& x, int& y) const {
  x = y = 0;
  SDL_Window* win = Window();
  if (!win) return;
  SDL_GetWindowPosition(win, &x, &y);
  // Offscreen and some compositors report "undefined" positions; the origin is then the screen's.
  if (x == static_cast<int>(SDL_WINDOWPOS_UNDEFINED) ||
      x == static_cast<int>(SDL_WINDOWPOS_CENTERED))
    x = 0;
  if (y == static_cast<int>(SDL_WINDOWPOS_UNDEFINED) ||
      y == static_cast<int>(SDL_WINDOWPOS_CENTERED))
    y = 0;
}

void SetGLResolver(GLResolver resolver) {
  Resolver() = std::move(resolver);
}

GLWindowPtr GLWindowForHandle(int32_t hwnd) {
  NativeGL native = Resolver() ? Resolver()(hwnd) : ResolveThroughForms(hwnd);
  if (!native.window || !native.context)
    throw Error("window handle " + std::to_string(hwnd) + " names no OpenGL window");
  uint32_t id = SDL_GetWindowID(native.window);
  auto& registry = Registry();
  if (auto it = registry.find(id); it != registry.end()) {
    if (auto existing = it->second.lock()) {
      // The ID alone is not enough: if the window now has another context, a new GLWindow takes
      // over the entry, and holders of the old one keep theirs.
      if (existing->Context() == native.context) return existing;
    }
  }
  auto made = std::make_shared<GLWindow>(native.window, native.context, native.swap);
  registry[id] = made;
  // If this throws, the new GLWindow is destroyed and its entry expires, so a later call starts
  // afresh. The vsync call after it needs the context to be current.
  made->MakeCurrentOrThrow("SetCooperativeLevel");
  forms::ApplyVsyncToCurrentContext();  // the game's vsync choice, as the window's own context
  return made;
}

// Tries the current context, then any registered window, then a probe, so the costly window
// creation is the last resort. In the second case that window's context stays current.
std::string CurrentRendererName() {
  auto name = [] {
    const GLubyte* n = glGetString(GL_RENDERER);
    return std::string(n ? reinterpret_cast<const char*>(n) : "");
  };
  if (SDL_GL_GetCurrentContext()) return name();
  for (auto& [id, weak] : Registry())
    if (auto w = weak.lock(); w && w->MakeCurrent()) return name();
  // No context anywhere yet: ask a hidden probe window.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Error(std::string("OpenGL probe: ") + SDL_GetError());
  // These attributes must be set before the window is created. They ask for a 3.3 core context,
  // the level the shaders' "#version 330 core" needs.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* probe =
      SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) throw Error(std::string("OpenGL probe: ") + SDL_GetError());
  SDL_GLContext ctx = SDL_GL_CreateContext(probe);
  std::string result;
  if (ctx) {
    // SDL_GL_CreateContext has made the new context current, so the name can be read at once; it
    // is copied into a string before the context is deleted.
    result = name();
    SDL_GL_MakeCurrent(probe, nullptr);
    SDL_GL_DeleteContext(ctx);
  }
  // Destroyed before the failure check, so the throw does not leave the hidden window behind.
  SDL_DestroyWindow(probe);
  if (!ctx) throw Error(std::string("OpenGL probe: ") + SDL_GetError());
  return result;
}

}  // namespace gm::plat
