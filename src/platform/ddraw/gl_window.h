// The OpenGL window a display object is bound to: the forms window's SDL window and its context.
// Every DirectDraw object, surface and device on one window shares one GLWindow, so GL objects
// made by any of them live in the same context. Single-threaded, like the rest of the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;

namespace gm::plat {

// The objects users of a GL context keep per context (the renderer's programs, buffers and
// textures; the surfaces' quads and text), one of each type, made on first use. Destroyed with
// the context current, the latest made first; when the context is already gone they are dropped
// without running their destructors, which would call GL.
class ContextObjects {
 public:
  ContextObjects() = default;
  ContextObjects(const ContextObjects&) = delete;
  ContextObjects& operator=(const ContextObjects&) = delete;
  ~ContextObjects() { Destroy(); }
  // The context's T, made with T() on first use (the context must be current).
  template <typename T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    auto holder = std::make_unique<Holder<T>>();
    T& value = holder->value;
    slots_.emplace_back(Kind<T>(), std::move(holder));
    return value;
  }
  // The context's T, or null when none was made.
  template <typename T>
  T* Find() const {
    for (const auto& [kind, object] : slots_)
      if (kind == Kind<T>()) return &static_cast<Holder<T>*>(object.get())->value;
    return nullptr;
  }
  // Destroys every object, with the context current.
  void Destroy() {
    while (!slots_.empty()) slots_.pop_back();
  }
  // Forgets every object without destroying it (its context is gone).
  void Abandon() {
    for (auto& slot : slots_) static_cast<void>(slot.second.release());
    slots_.clear();
  }

 private:
  struct Object {
    virtual ~Object() = default;
  };
  template <typename T>
  struct Holder : Object {
    T value;
  };
  template <typename T>
  static const void* Kind() {
    static const char tag = 0;
    return &tag;
  }
  std::vector<std::pair<const void*, std::unique_ptr<Object>>> slots_;
};

class GLWindow {
 public:
  GLWindow(SDL_Window* window, void* context, std::function<void()> swap = {});
  // Frees the per-context state with the context current; when the window is already gone the
  // context took its objects with it, so the state is dropped without touching GL.
  ~GLWindow();
  GLWindow(const GLWindow&) = delete;
  GLWindow& operator=(const GLWindow&) = delete;

  // Makes this window's context current; false when the window is gone.
  bool MakeCurrent();
  // Throws gm::Error naming the operation when the context cannot be made current.
  void MakeCurrentOrThrow(const char* operation);
  // Presents the default framebuffer (never waits for the vertical refresh).
  void Swap();
  bool Alive() const;
  // The drawable size in pixels and the client size in window coordinates.
  void DrawableSize(int& w, int& h) const;
  void ClientSize(int& w, int& h) const;
  // The client area's top-left corner in screen coordinates (0, 0 when SDL cannot tell).
  void ClientOrigin(int& x, int& y) const;
  SDL_Window* Window() const;
  void* Context() const { return context_; }
  // What the renderer and the surfaces keep per context; owned here so that it lives exactly as
  // long as the window's context.
  ContextObjects contextObjects;

 private:
  uint32_t windowId_ = 0;
  void* context_ = nullptr;
  std::function<void()> swap_;
};
using GLWindowPtr = std::shared_ptr<GLWindow>;

// The GLWindow of a picture box handle (the engine's hWnd), through the forms layer. Throws
// gm::Error when the handle names no OpenGL window.
GLWindowPtr GLWindowForHandle(int32_t hwnd);

// Resolves a handle to an SDL window and its GL context; the default asks the forms layer.
// Tests that open their own SDL window install a resolver of their own.
struct NativeGL {
  SDL_Window* window = nullptr;
  void* context = nullptr;
  // Presents the window (the forms window's own, so that it knows the engine now draws);
  // empty: SDL's swap.
  std::function<void()> swap;
};
using GLResolver = std::function<NativeGL(int32_t hwnd)>;
void SetGLResolver(GLResolver resolver);  // empty: back to the forms layer

// Makes a context current for queries that need one (any live GLWindow's, or a hidden probe).
// Returns the GL_RENDERER string.
std::string CurrentRendererName();

}  // namespace gm::plat
