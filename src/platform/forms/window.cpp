// Windows: the native SDL window, its controls, painting and read-back.
#include <SDL.h>

#include <algorithm>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/core/report.h"
#include "platform/forms/gl_painter.h"
#include "platform/forms/window_impl.h"
#include "platform/forms/window_manager.h"
#include "platform/services/keymap.h"
#include "platform/services/sdl_services.h"
#include "platform/services/services.h"

#ifdef __EMSCRIPTEN__
// clang-format off
EM_ASYNC_JS(void, gm_wait_for_animation_frame, (), {
  await new Promise(function(resolve) { requestAnimationFrame(resolve); });
});
// clang-format on
#endif

namespace gm::forms {

namespace {

// Tells the page (its tests and benchmark) that a window was shown or painted, or a frame drawn.
void TellPage([[maybe_unused]] const char* event, [[maybe_unused]] const std::string& window) {
#ifdef __EMSCRIPTEN__
  EM_ASM(
      {
        if (Module.gameEvent) Module.gameEvent(UTF8ToString($0), UTF8ToString($1));
      },
      event, window.c_str());
#endif
}

struct SharedNative {
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
  int users = 0;
};

// The one canvas's native window and context, and how many windows draw on it.
SharedNative& Shared() {
  static SharedNative shared;
  return shared;
}

// The browser shows a frame once the page's script returns to it: a presented frame waits here
// (Asyncify unwinds the game's loop and rewinds it later) for the next animation frame, so that
// frames follow the display as vsync does on the desktop; without vsync only for a turn of the
// browser's event loop.
void WaitForAnimationFrame() {
#ifdef __EMSCRIPTEN__
  if (Application::Instance().vsync)
    gm_wait_for_animation_frame();
  else
    emscripten_sleep(0);
#endif
}

}  // namespace

void detail::RequestOpenGL33() {
  if (kOneCanvas) {
    // WebGL 2 is OpenGL ES 3.0; an opaque canvas, so that nothing of the page shows through
    // where a frame leaves alpha below one.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

Window::Window(std::string name, std::string title, int clientWidth, int clientHeight, bool openGL)
    : impl_(std::make_unique<Impl>()), name_(std::move(name)) {
  impl_->title = std::move(title);
  impl_->width = std::max(clientWidth, 1);
  impl_->height = std::max(clientHeight, 1);
  impl_->designWidth = impl_->width;
  impl_->designHeight = impl_->height;
  impl_->openGL = openGL;
}

SDL_Window* Window::CreateNative(uint32_t flags, std::string& why) {
  try {
    plat::CheckFailPoint("CreateWindow");
  } catch (const Error& e) {
    why = e.what();
    return nullptr;
  }
  SDL_Window* w = SDL_CreateWindow(impl_->title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, impl_->width, impl_->height, flags);
  if (!w) {
    why = std::string("cannot create the window: ") + SDL_GetError();
    return nullptr;
  }
  if (!impl_->openGL && !kOneCanvas) return w;
  SDL_GLContext gl = SDL_GL_CreateContext(w);
  if (!gl) {
    why = std::string("cannot create an ") +
          (kOneCanvas ? "OpenGL ES 3.0 (WebGL 2)" : "OpenGL 3.3") + " context: " + SDL_GetError();
    SDL_DestroyWindow(w);
    return nullptr;
  }
  impl_->gl = gl;
  impl_->swapInterval = ApplyVsyncToCurrentContext();
  return w;
}

Window::~Window() {
  Unload();
  detail::UnregisterPictureBoxesOf(this);
}

void Window::Load() {
  if (impl_->sdl) return;
  Application::Instance().Init();
  if (kOneCanvas && Shared().sdl) {
    // A second window on the one canvas: it sits centred on it and draws through its context.
    SharedNative& shared = Shared();
    ++shared.users;
    impl_->sdl = shared.sdl;
    impl_->gl = shared.gl;
    impl_->sharesNative = true;
    int cw = 0, ch = 0;
    SDL_GetWindowSize(shared.sdl, &cw, &ch);
    CentreOnCanvas(cw, ch);
    FinishLoad();
    return;
  }
  // The page sizes the one canvas (scaled to fit, its pixels kept): SDL must not resize it to
  // the page's layout.
  const bool userResizes = resizable && !kOneCanvas;
  Uint32 flags =
      SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI | (userResizes ? SDL_WINDOW_RESIZABLE : 0);
  if (impl_->fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* ownerWindow = owner ? owner->NativeWindow() : nullptr;
  if (ownerWindow) flags |= SDL_WINDOW_SKIP_TASKBAR;
  // On the one canvas even a software window draws through OpenGL: a canvas that has a WebGL
  // context can show nothing else.
  if (impl_->openGL || kOneCanvas) {
    flags |= SDL_WINDOW_OPENGL;
    detail::RequestOpenGL33();
  }
  // A size the desktop or the driver cannot give (a remembered one, say) falls back to the size
  // the window was designed for, with a line saying so; at that size a failure is final.
  std::string why;
  SDL_Window* w = CreateNative(flags, why);
  if (!w && (impl_->width != impl_->designWidth || impl_->height != impl_->designHeight)) {
    ReportLine("window " + name_ + " cannot be made at " + std::to_string(impl_->width) + " x " +
               std::to_string(impl_->height) + " (" + why + "); it opens at " +
               std::to_string(impl_->designWidth) + " x " + std::to_string(impl_->designHeight));
    impl_->width = impl_->designWidth;
    impl_->height = impl_->designHeight;
    w = CreateNative(flags, why);
  }
  if (!w) throw Error("window " + name_ + ": " + why);
  impl_->sdl = w;
  if (ownerWindow) SDL_SetWindowModalFor(w, ownerWindow);  // transient for the owner
  if (impl_->fullScreen) {
    // A full-screen window has the display's size from the start: the load handler sees it.
    impl_->windowedWidth = impl_->width;
    impl_->windowedHeight = impl_->height;
    if (!detail::WindowManagerDoesFullScreen(w)) SwitchNativeFullScreen(true);
    SDL_GetWindowSize(w, &impl_->width, &impl_->height);
  }
  if (kOneCanvas) Shared() = {w, impl_->gl, 1};
  ApplyIcon();
  FinishLoad();
}

void Window::FinishLoad() {
  SDL_Window* w = impl_->sdl;
  impl_->visible = false;
  impl_->shownSinceLoad = false;
  impl_->engineFrames = false;
  impl_->needsPaint = true;
  detail::RegisterLoadedWindow(this, SDL_GetWindowID(w));
  if (impl_->cursorImage) SetCursorImage(impl_->cursorImage, impl_->cursorHotX, impl_->cursorHotY);
  if (onLoad) onLoad();
}

void Window::Show() {
  if (!impl_->sdl) Load();
  if (!impl_->sdl) return;  // the load handler unloaded it again
  const bool first = !impl_->shownSinceLoad;
  impl_->visible = true;
  impl_->shownSinceLoad = true;
  SDL_ShowWindow(impl_->sdl);
  detail::SetFocusedWindow(this);  // a shown window is the active one
  // On a display the player sees, the pointer's place when the window appears is no hover.
  impl_->pointerStill = !plat::IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
  SDL_GetGlobalMouseState(&impl_->pointerAtShowX, &impl_->pointerAtShowY);
  TellPage("shown", name_);
  // Showing a window for the first time raises its resize event, as the old runtime did.
  if (first && onResize) onResize();
  if (impl_->sdl && !impl_->engineFrames) Paint();
  // A software window's first paint may make SDL recreate its native window (to draw through
  // OpenGL), which forgets the owner: name it again.
  if (SDL_Window* ownerWindow =
          owner && impl_->sdl && !impl_->sharesNative ? owner->NativeWindow() : nullptr)
    SDL_SetWindowModalFor(impl_->sdl, ownerWindow);
  // The shown window takes the keyboard from the desktop too (its native window is final now).
  if (impl_->sdl && HasFocus()) ActivateNative();
}

void Window::Hide() {
  impl_->visible = false;
  if (impl_->sdl && !impl_->sharesNative) SDL_HideWindow(impl_->sdl);
  if (impl_->sharesNative) {
    // The window under it on the canvas shows again.
    if (Window* top = detail::WindowFromSdlId(SDL_GetWindowID(impl_->sdl)))
      top->impl_->needsPaint = true;
  }
}

void Window::Unload() {
  if (!impl_->sdl) return;
  CaptureMouse(false);  // a window that is gone holds no pointer
  if (kOneCanvas) {
    if (Shared().users > 1) {
      UnloadFromSharedNative();
      return;
    }
    Shared() = {};  // the last window on the canvas: it goes with its context
  }
  if (impl_->gl) {
    SDL_GL_MakeCurrent(impl_->sdl, impl_->gl);
    impl_->painter.reset();
    SDL_GL_MakeCurrent(impl_->sdl, nullptr);
    SDL_GL_DeleteContext(impl_->gl);
    impl_->gl = nullptr;
  }
  if (impl_->cursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(impl_->cursor);
    impl_->cursor = nullptr;
  }
  const bool hadFocus = HasFocus();
  detail::UnregisterLoadedWindow(this);
  SDL_DestroyWindow(impl_->sdl);
  impl_->sdl = nullptr;
  impl_->visible = false;
  impl_->pressed = nullptr;
  impl_->pointerKnown = false;
  // The keyboard goes back to the window left behind (the game window when the menu closes).
  if (Window* next = detail::FocusedWindow(); hadFocus && next) next->SetFocus();
}

void Window::UnloadFromSharedNative() {
  // Others still draw on the canvas: it stays, and the window now on top paints it again.
  SharedNative& shared = Shared();
  if (impl_->gl) SDL_GL_MakeCurrent(impl_->sdl, impl_->gl);
  impl_->painter.reset();
  --shared.users;
  const bool hadFocus = HasFocus();
  const uint32_t id = SDL_GetWindowID(impl_->sdl);
  detail::UnregisterLoadedWindow(this);
  impl_->sdl = nullptr;
  impl_->gl = nullptr;
  impl_->sharesNative = false;
  impl_->originX = impl_->originY = 0;
  impl_->visible = false;
  impl_->pressed = nullptr;
  impl_->pointerKnown = false;
  if (Window* top = detail::WindowFromSdlId(id)) top->impl_->needsPaint = true;
  if (Window* next = detail::FocusedWindow(); hadFocus && next) next->SetFocus();
}

bool Window::Loaded() const {
  return impl_->sdl != nullptr;
}
bool Window::Visible() const {
  return impl_->sdl != nullptr && impl_->visible;
}
int Window::ClientWidth() const {
  return impl_->width;
}
int Window::ClientHeight() const {
  return impl_->height;
}

void Window::SetClientSize(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  if (w == impl_->width && h == impl_->height) return;
  if (impl_->sdl && !impl_->sharesNative) SDL_SetWindowSize(impl_->sdl, w, h);
  TakeClientSize(w, h);
}

void Window::TakeClientSize(int w, int h) {
  impl_->width = w;
  impl_->height = h;
  impl_->needsPaint = true;
  // The window that made the one canvas has its size: the others on it follow (the menu stays
  // in the middle when the game window goes full screen under it).
  if (kOneCanvas && !impl_->sharesNative)
    for (Window* other : detail::LoadedWindows())
      if (other->impl_->sharesNative && other->impl_->sdl == impl_->sdl)
        other->CentreOnCanvas(w, h);
  if (onResize) onResize();
}

void Window::CentreOnCanvas(int canvasWidth, int canvasHeight) {
  impl_->originX = (canvasWidth - impl_->width) / 2;
  impl_->originY = (canvasHeight - impl_->height) / 2;
  impl_->needsPaint = true;
}

void Window::SetFullScreen(bool on) {
  Impl& m = *impl_;
  if (on == m.fullScreen) return;
  if (on) {
    m.windowedWidth = m.width;
    m.windowedHeight = m.height;
  }
  m.fullScreen = on;
  if (!m.sdl) {  // Load opens the window as chosen
    TellOwnedWindowsOfFullScreen();
    return;
  }
  if (!SwitchNativeFullScreen(on)) {
    m.fullScreen = !on;  // the desktop refused: the window stays as it was
    return;
  }
  m.sizeReportDue = true;
  // Some video drivers resize at once and say nothing: take the new size now. Those that tell
  // later (X11, Wayland) reach the same handler through their size event.
  int w = 0, h = 0;
  SDL_GetWindowSize(m.sdl, &w, &h);
  if (w > 0 && h > 0 && (w != m.width || h != m.height)) TakeClientSize(w, h);
  TellOwnedWindowsOfFullScreen();
}

void Window::TellOwnedWindowsOfFullScreen() {
  for (Window* owned : detail::LoadedWindows())
    if (owned->owner == this && owned->onOwnerFullScreenChange) owned->onOwnerFullScreenChange();
}

// Without a window manager that does full screen nobody answers SDL's request (SDL then only
// believes the window has the display's size): the window covers its display by itself, and
// comes back to where it was.
bool Window::CoverDisplay(bool on) {
  Impl& m = *impl_;
  if (on) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(m.sdl), 0), &display) != 0)
      return false;
    SDL_GetWindowPosition(m.sdl, &m.windowedX, &m.windowedY);
    SDL_SetWindowPosition(m.sdl, display.x, display.y);
    SDL_SetWindowSize(m.sdl, display.w, display.h);
    SDL_RaiseWindow(m.sdl);
    // Nobody keeps the windows it owns above it: they come up again over the covered display.
    for (Window* owned : detail::LoadedWindows())
      if (owned->owner == this && owned->Visible()) SDL_RaiseWindow(owned->NativeWindow());
  } else {
    SDL_SetWindowSize(m.sdl, m.windowedWidth, m.windowedHeight);
    SDL_SetWindowPosition(m.sdl, m.windowedX, m.windowedY);
  }
  return true;
}

// A window manager that does full screen answers SDL's request; where none runs, the window
// covers the display itself (SDL's own idea of the window's state is taken back first).
bool Window::SwitchNativeFullScreen(bool on) {
  Impl& m = *impl_;
  if (!detail::WindowManagerDoesFullScreen(m.sdl)) {
    if (SDL_GetWindowFlags(m.sdl) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(m.sdl, 0);
    return CoverDisplay(on);
  }
  if (SDL_SetWindowFullscreen(m.sdl, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  if (!on && m.windowedWidth > 0) SDL_SetWindowSize(m.sdl, m.windowedWidth, m.windowedHeight);
  return true;
}

bool Window::IsFullScreen() const {
  return impl_->fullScreen;
}

void Window::WindowedSize(int& w, int& h) const {
  w = impl_->fullScreen && impl_->windowedWidth > 0 ? impl_->windowedWidth : impl_->width;
  h = impl_->fullScreen && impl_->windowedHeight > 0 ? impl_->windowedHeight : impl_->height;
}

void Window::SetIcon(std::shared_ptr<plat::Image> icon) {
  impl_->icon = std::move(icon);
  ApplyIcon();
}

namespace {

// An SDL surface over a picture's pixels (no copy), or null for an empty or short picture. The
// caller frees it before the picture changes.
SDL_Surface* SurfaceOver(const plat::Image* p) {
  if (!p || p->width <= 0 || p->height <= 0 || p->argb.size() < size_t(p->width) * p->height)
    return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(p->argb.data()), p->width,
                                            p->height, 32, p->width * 4, SDL_PIXELFORMAT_ARGB8888);
}

}  // namespace

void Window::ApplyIcon() {
  if (!impl_->sdl) return;
  SDL_Surface* s = SurfaceOver(impl_->icon.get());
  if (!s) return;
  SDL_SetWindowIcon(impl_->sdl, s);  // SDL keeps its own copy
  SDL_FreeSurface(s);
}

void Window::Centre() {
  if (impl_->sdl) SDL_SetWindowPosition(impl_->sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::SetCursorImage(std::shared_ptr<plat::Image> cursor, int hotX, int hotY) {
  impl_->cursorImage = std::move(cursor);
  impl_->cursorHotX = hotX;
  impl_->cursorHotY = hotY;
  if (impl_->cursor) {
    SDL_SetCursor(SDL_GetDefaultCursor());
    SDL_FreeCursor(impl_->cursor);
    impl_->cursor = nullptr;
  }
  const plat::Image* p = impl_->cursorImage.get();
  SDL_Surface* s = impl_->sdl ? SurfaceOver(p) : nullptr;
  if (!s) return;
  impl_->cursor = SDL_CreateColorCursor(s, std::clamp(hotX, 0, p->width - 1),
                                        std::clamp(hotY, 0, p->height - 1));
  SDL_FreeSurface(s);
  if (SDL_GetMouseFocus() == impl_->sdl) detail::ApplyCursor(impl_->cursor);
}

void Window::SetFocus() {
  detail::SetFocusedWindow(this);
  if (impl_->sdl && impl_->visible) ActivateNative();
}

void Window::ActivateNative() {
  // The raise asks the window manager to activate the window; where none runs nobody answers,
  // and the window takes the keyboard itself.
  SDL_RaiseWindow(impl_->sdl);
  if (!detail::WindowManagerRuns(impl_->sdl)) SDL_SetWindowInputFocus(impl_->sdl);
}

bool Window::HasFocus() const {
  return detail::FocusedWindow() == this;
}

namespace {

template <typename T>
T& AddControl(std::vector<std::unique_ptr<Control>>& list) {
  list.push_back(std::make_unique<T>());
  return static_cast<T&>(*list.back());
}

}  // namespace

Label& Window::AddLabel(const std::string& name) {
  auto& label = AddControl<Label>(impl_->controls);
  label.name_ = name;
  label.parent_ = this;
  return label;
}

PictureBox& Window::AddPictureBox(const std::string& name) {
  auto& box = AddControl<PictureBox>(impl_->controls);
  box.name_ = name;
  box.parent_ = this;
  box.hwnd_ = detail::RegisterPictureBox(this, &box);
  return box;
}

CheckBox& Window::AddCheckBox(const std::string& name) {
  auto& check = AddControl<CheckBox>(impl_->controls);
  check.name_ = name;
  check.parent_ = this;
  return check;
}

Control* Window::Find(const std::string& name) {
  for (auto& c : impl_->controls) {
    if (c->Name() == name) return c.get();
  }
  return nullptr;
}

Control* Window::ControlAt(int x, int y) {
  for (auto it = impl_->controls.rbegin(); it != impl_->controls.rend(); ++it) {
    if ((*it)->visible && (*it)->bounds.Contains(x, y)) return it->get();
  }
  return nullptr;
}

void Window::Paint() {
  Impl& m = *impl_;
  if (!m.sdl) return;
  m.canvas.Resize(m.width, m.height);
  PaintControls(m.canvas, backColor, m.controls);
  m.needsPaint = false;
  m.paintedFingerprint = PaintFingerprint(backColor, m.width, m.height, m.controls);
  if (m.gl) {
    // On a canvas shared with others only its top visible window draws.
    if (detail::WindowFromSdlId(SDL_GetWindowID(m.sdl)) != this) return;
    // Leave whichever context was current as it was: the display layer may draw elsewhere.
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(m.sdl, m.gl);
    if (!m.painter) m.painter = std::make_unique<GlPainter>();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m.sdl, &dw, &dh);
    if (m.sharesNative)
      m.painter->Draw(m.canvas, m.originX, dh - m.originY - m.height, m.width, m.height);
    else
      m.painter->Draw(m.canvas, dw, dh);
    TellPage("painted", name_);
    SDL_GL_SwapWindow(m.sdl);
    if (previous && previous != m.gl) SDL_GL_MakeCurrent(previousWindow, previous);
    return;
  }
  SDL_Surface* target = SDL_GetWindowSurface(m.sdl);
  if (!target) return;
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(m.canvas.argb.data(), m.canvas.width, m.canvas.height, 32,
                                         m.canvas.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(m.sdl);
}

std::vector<uint32_t> Window::ReadPixels() const {
  const Impl& m = *impl_;
  if (!m.sdl) throw Error("window " + name_ + ": ReadPixels before Load");
  if (m.gl) {
    SDL_GL_MakeCurrent(m.sdl, m.gl);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m.sdl, &dw, &dh);
    std::vector<uint32_t> all = ReadDefaultFramebuffer(dw, dh);
    if (!m.sharesNative) return all;
    // A window on a shared canvas: its own rectangle of it.
    std::vector<uint32_t> own(size_t(m.width) * m.height, 0);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const int cx = m.originX + x, cy = m.originY + y;
        if (cx >= 0 && cy >= 0 && cx < dw && cy < dh)
          own[size_t(y) * m.width + x] = all[size_t(cy) * dw + cx];
      }
    return own;
  }
  std::vector<uint32_t> pixels;
  SDL_Surface* surface = SDL_GetWindowSurface(m.sdl);
  if (!surface) throw Error("window " + name_ + ": no window surface: " + SDL_GetError());
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) throw Error("window " + name_ + ": cannot read the pixels: " + SDL_GetError());
  pixels.resize(size_t(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                        size_t(y) * argb->pitch);
    for (int x = 0; x < argb->w; ++x) pixels[size_t(y) * argb->w + x] = row[x] & 0xFFFFFFu;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return pixels;
}

SDL_Window* Window::NativeWindow() const {
  return impl_->sdl;
}
bool Window::IsOpenGL() const {
  return impl_->openGL;
}
void* Window::GLContext() const {
  return impl_->gl;
}

void Window::MakeCurrent() {
  if (!impl_->openGL || !impl_->gl) throw Error("window " + name_ + ": no OpenGL context");
  if (SDL_GL_MakeCurrent(impl_->sdl, impl_->gl) != 0)
    throw Error("window " + name_ + ": cannot make its OpenGL context current: " + SDL_GetError());
}

void Window::SwapBuffers() {
  if (!impl_->openGL || !impl_->gl) throw Error("window " + name_ + ": no OpenGL context");
  impl_->engineFrames = true;
  SDL_GL_SwapWindow(impl_->sdl);
  TellPage("frame", name_);
  WaitForAnimationFrame();
}

void Window::DrawableSize(int& w, int& h) const {
  w = impl_->width;
  h = impl_->height;
  if (impl_->sdl && impl_->openGL) SDL_GL_GetDrawableSize(impl_->sdl, &w, &h);
}

void Window::InjectMouseMove(int x, int y) {
  if (!impl_->sdl) return;
  // The pointer has moved, though SDL's own pointer state (which tells a still pointer) never
  // learns of a synthetic move.
  impl_->pointerStill = false;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(impl_->sdl);
  // Where the native window reports it: a window on a shared canvas sits at its origin there.
  e.motion.x = x + impl_->originX;
  e.motion.y = y + impl_->originY;
  SDL_PushEvent(&e);
}

void Window::InjectClick(int x, int y) {
  if (!impl_->sdl) return;
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(impl_->sdl);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x + impl_->originX;
    e.button.y = y + impl_->originY;
    SDL_PushEvent(&e);
  }
}

void Window::InjectKey(int vk, bool down) {
  const int scancode = plat::ScancodeFromVirtualKey(vk);
  if (!impl_->sdl || scancode == 0) return;
  // SDL's own modifier state never sees injected keys: the injected Shift, Ctrl and Alt are
  // remembered here, so that an injected Shift+Tab arrives as one.
  static Uint16 injectedModifiers = 0;
  const Uint16 modifier = vk == plat::vk::Shift     ? KMOD_LSHIFT
                          : vk == plat::vk::Control ? KMOD_LCTRL
                          : vk == plat::vk::Alt     ? KMOD_LALT
                                                    : 0;
  injectedModifiers = down ? (injectedModifiers | modifier) : (injectedModifiers & ~modifier);
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = SDL_GetWindowID(impl_->sdl);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
  e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState() | injectedModifiers);
  SDL_PushEvent(&e);
}

void Window::InjectDropFile(const std::string& path) {
  if (!impl_->sdl) return;
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  e.drop.windowID = SDL_GetWindowID(impl_->sdl);
  e.drop.file = SDL_strdup(path.c_str());  // the dispatch frees it, as SDL's own
  if (SDL_PushEvent(&e) != 1) SDL_free(e.drop.file);
}

void Window::InjectFocus(bool gained) {
  if (!impl_->sdl) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(impl_->sdl);
  SDL_PushEvent(&e);
}

void Window::InjectMouseMotion(int dx, int dy) {
  if (!impl_->sdl) return;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(impl_->sdl);
  e.motion.x = impl_->pointerX;
  e.motion.y = impl_->pointerY;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

void Window::CaptureMouse(bool on) {
  if (on == impl_->mouseCaptured) return;
  impl_->mouseCaptured = on;
  impl_->mouseDx = impl_->mouseDy = 0;
  // Drivers without a pointer (offscreen) refuse relative mode: the window still gathers the
  // travel it is given, so the game plays the same.
  if (impl_->sdl) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
}

bool Window::HasDesktopFocus() const {
  return impl_->desktopFocus;
}

bool Window::MouseCaptured() const {
  return impl_->mouseCaptured;
}

void Window::TakeMouseMotion(int& dx, int& dy) {
  dx = static_cast<int>(impl_->mouseDx);
  dy = static_cast<int>(impl_->mouseDy);
  impl_->mouseDx = impl_->mouseDy = 0;
}

void Window::InjectMinimize(bool minimized) {
  if (!impl_->sdl) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = minimized ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
  e.window.windowID = SDL_GetWindowID(impl_->sdl);
  SDL_PushEvent(&e);
}

bool Window::Minimized() const {
  return impl_->sdl != nullptr && impl_->minimized;
}

double Window::FrameCapHz() const {
  if (!Application::Instance().vsync) return 0;
  constexpr double kCapWithoutVsync = 120;
  // Headless drivers present without waiting for any display.
  const bool headless = plat::IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
  SDL_DisplayMode mode{};
  if (headless || !impl_->sdl || impl_->swapInterval == 0 ||
      SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(impl_->sdl), 0), &mode) != 0)
    return kCapWithoutVsync;
  return std::max(kCapWithoutVsync, mode.refresh_rate * 1.1);
}

int ApplyVsyncToCurrentContext() {
  // The browser paces frames itself (animation frames); SDL's swap interval there would ask for
  // a main loop the game does not have.
  if (kOneCanvas) return Application::Instance().vsync ? 1 : 0;
  if (!Application::Instance().vsync) {
    SDL_GL_SetSwapInterval(0);
    return 0;
  }
  if (SDL_GL_SetSwapInterval(-1) == 0) return -1;
  return SDL_GL_SetSwapInterval(1) == 0 ? 1 : 0;
}

void Window::InjectClose() {
  if (!impl_->sdl) return;
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  e.window.windowID = SDL_GetWindowID(impl_->sdl);
  SDL_PushEvent(&e);
}

}  // namespace gm::forms
