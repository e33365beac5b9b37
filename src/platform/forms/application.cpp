// The event loop: SDL events to window and control handlers, due timers, automatic repaints.
#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <csignal>
#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/error.h"
#include "platform/core/printable.h"
#include "platform/forms/window_impl.h"
#include "platform/input/gamepads.h"
#include "platform/services/key_state.h"
#include "platform/services/keymap.h"
#include "platform/services/sdl_services.h"
#include "platform/services/services.h"

namespace gm::forms {
namespace {

constexpr uint32_t kRepaintEveryMs = 33;  // look for changes ~30 times a second

std::vector<Timer*>& Timers() {
  static auto* timers = new std::vector<Timer*>;  // outlives static windows and their timers
  return *timers;
}

bool Registered(Timer* t) {
  const auto& ts = Timers();
  return std::find(ts.begin(), ts.end(), t) != ts.end();
}

bool DueAt(uint32_t now, uint32_t due) {
  return static_cast<int32_t>(now - due) >= 0;
}

// The old runtime's Shift argument: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(Uint16 mod) {
  return ((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0);
}

void QueryUnload(Window* w) {
  bool cancel = false;
  if (w->onQueryUnload) w->onQueryUnload(cancel);
  if (!cancel) w->Unload();
}

}  // namespace

struct EventDispatch {
  static Window::Impl& ImplOf(Window* w) { return *w->impl_; }

  // The window whose own native window (the one canvas) the others draw on, or null when it
  // has gone and the others still share it.
  static Window* CanvasMaker(uint32_t sdlId) {
    for (Window* l : detail::LoadedWindows())
      if (!ImplOf(l).sharesNative && SDL_GetWindowID(ImplOf(l).sdl) == sdlId) return l;
    return nullptr;
  }

  static void WindowEvent(const SDL_WindowEvent& e) {
    Window* w = detail::WindowFromSdlId(e.windowID);
    if (!w) return;
    Window::Impl& m = ImplOf(w);
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        QueryUnload(w);
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The size is the native window's: on the one canvas, that of the window that made it,
        // whichever window is on top there.
        Window* sized = kOneCanvas ? CanvasMaker(e.windowID) : w;
        if (!sized) break;
        Window::Impl& s = ImplOf(sized);
        if (e.data1 > 0 && e.data2 > 0 &&
            (e.data1 != s.width || e.data2 != s.height || s.sizeReportDue)) {
          s.sizeReportDue = false;
          sized->TakeClientSize(e.data1, e.data2);
        }
        break;
      }
      case SDL_WINDOWEVENT_EXPOSED:
        m.needsPaint = true;
        break;
      case SDL_WINDOWEVENT_MINIMIZED:
        m.minimized = true;
        MinimizeOwnerWith(w);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_SHOWN:
        m.minimized = false;
        m.minimizeAsked = false;
        m.needsPaint = true;
        BringBackOwnedWindows(w);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        m.desktopFocus = true;
        detail::SetFocusedWindow(w);
        if (!m.minimizeAsked) BringBackOwnedWindows(w);
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        m.desktopFocus = false;
        if (w->onFocusLost) w->onFocusLost();
        break;
      case SDL_WINDOWEVENT_ENTER:
        detail::ApplyCursor(m.cursor);
        break;
      case SDL_WINDOWEVENT_LEAVE:
        SDL_SetCursor(SDL_GetDefaultCursor());
        break;
      default:
        break;
    }
  }

  // An owned window (the menu) has no taskbar entry of its own: minimised alone it could not be
  // found again. Its owner goes down with it, and coming back (or being activated) brings the
  // owned window back, with the keyboard.
  static void MinimizeOwnerWith(Window* owned) {
    Window* ownerWindow = owned->owner;
    if (!ownerWindow || !ownerWindow->Loaded()) return;
    Window::Impl& o = ImplOf(ownerWindow);
    if (o.minimized || o.minimizeAsked) return;
    o.minimizeAsked = true;  // its focus events until then are no reason to bring the menu back
    SDL_MinimizeWindow(o.sdl);
  }
  static void BringBackOwnedWindows(Window* ownerWindow) {
    for (Window* owned : detail::LoadedWindows()) {
      Window::Impl& o = ImplOf(owned);
      if (owned->owner != ownerWindow || !o.visible || !o.minimized) continue;
      o.minimized = false;
      SDL_RestoreWindow(o.sdl);
      owned->SetFocus();
    }
  }

  // Alt+Enter, or F11 (or the window's own choice of keys) with no modifier.
  static bool IsFullScreenKey(const Window& w, const SDL_Keysym& k) {
    const bool enter = k.scancode == SDL_SCANCODE_RETURN || k.scancode == SDL_SCANCODE_KP_ENTER;
    const Uint16 others = KMOD_SHIFT | KMOD_CTRL | KMOD_GUI;
    if (enter && (k.mod & KMOD_ALT) && !(k.mod & others)) return true;
    if (k.mod & (others | KMOD_ALT)) return false;
    return w.isFullScreenKey ? w.isFullScreenKey(plat::VirtualKeyFromScancode(k.scancode))
                             : k.scancode == SDL_SCANCODE_F11;
  }

  static void KeyEvent(const SDL_KeyboardEvent& e) {
    const bool down = e.type == SDL_KEYDOWN;
    Window* w = detail::WindowFromSdlId(e.windowID);
    if (!w) w = detail::FocusedWindow();
    if (!w) return;
    // The full-screen switch sits in front of the window's own key handlers, in the window that
    // has it and in the windows it owns (the menu switches the game window): Alt+Enter is never
    // an Enter there.
    Window* switched =
        w->fullScreenKeys ? w : (w->owner && w->owner->fullScreenKeys ? w->owner : nullptr);
    if (switched && IsFullScreenKey(*switched, e.keysym)) {
      if (down && !e.repeat) switched->SetFullScreen(!switched->IsFullScreen());
      return;
    }
    const int vk = plat::VirtualKeyFromScancode(e.keysym.scancode);
    if (vk == 0) return;
    auto& handler = down ? w->onKeyDown : w->onKeyUp;
    if (handler) handler(vk, ShiftState(e.keysym.mod));
  }

  static void PointerMoved(Window* w, int x, int y) {
    Window::Impl& m = ImplOf(w);
    m.pointerKnown = true;
    m.pointerX = x;
    m.pointerY = y;
    Control* c = w->ControlAt(x, y);
    if (c && c->onMouseMove) c->onMouseMove(x - c->bounds.left, y - c->bounds.top);
  }

  static void Click(Window* w, Control* c) {
    if (!c) return;
    if (auto* check = dynamic_cast<CheckBox*>(c)) {
      check->value = check->value == 0 ? 1 : 0;
      ImplOf(w).needsPaint = true;
    }
    if (c->onClick) c->onClick();
  }

  static void MouseMove(const SDL_MouseMotionEvent& e) {
    Window* w = detail::WindowFromSdlId(e.windowID);
    if (!w) return;
    Window::Impl& m = ImplOf(w);
    if (m.mouseCaptured) {
      // Bounded: a flood of motion events between two takes never overflows.
      constexpr long long kMost = 1 << 30;
      m.mouseDx = std::clamp(m.mouseDx + e.xrel, -kMost, kMost);
      m.mouseDy = std::clamp(m.mouseDy + e.yrel, -kMost, kMost);
      return;
    }
    if (PointerStillSinceShown(m)) return;
    PointerMoved(w, e.x - m.originX, e.y - m.originY);
  }

  // A window that appears under a pointer nobody moves gets a motion of the pointer's place;
  // where the desktop happened to put the window is no choice of the player's, so nothing
  // hovers until the mouse really moves (the menu opens the same on every desktop).
  static bool PointerStillSinceShown(Window::Impl& m) {
    if (!m.pointerStill) return false;
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    if (x == m.pointerAtShowX && y == m.pointerAtShowY) return true;
    m.pointerStill = false;
    return false;
  }

  static void MouseButton(const SDL_MouseButtonEvent& e) {
    if (e.button != SDL_BUTTON_LEFT) return;
    Window* w = detail::WindowFromSdlId(e.windowID);
    if (!w) return;
    Window::Impl& m = ImplOf(w);
    Control* c = w->ControlAt(e.x - m.originX, e.y - m.originY);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
      m.pressed = c;
      return;
    }
    // A click is a press and a release on the same control.
    const bool click = c && c == m.pressed;
    m.pressed = nullptr;
    if (click) Click(w, c);
  }

  // A key a game controller pressed or let go reaches the window with the keyboard as the
  // keyboard's own would.
  static void PadKey(int vk, bool down) {
    Window* w = detail::FocusedWindow();
    if (!w) return;
    auto& handler = down ? w->onKeyDown : w->onKeyUp;
    if (handler) handler(vk, ShiftState(SDL_GetModState()));
  }

  static void DropFile(const SDL_DropEvent& e) {
    // SDL hands over the path's memory with the event.
    std::unique_ptr<char, decltype(&SDL_free)> file(e.file, SDL_free);
    Window* w = detail::WindowFromSdlId(e.windowID);
    if (!w) w = detail::FocusedWindow();
    if (w && file && w->onDropFile) w->onDropFile(file.get());
  }

  static void Dispatch(const SDL_Event& e) {
    if (plat::Gamepads::Instance().HandleDeviceEvent(e)) return;
    switch (e.type) {
      case SDL_WINDOWEVENT:
        WindowEvent(e.window);
        break;
      case SDL_QUIT:
        for (Window* w : detail::LoadedWindows()) QueryUnload(w);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        KeyEvent(e.key);
        break;
      case SDL_MOUSEMOTION:
        MouseMove(e.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        MouseButton(e.button);
        break;
      case SDL_DROPFILE:
        DropFile(e.drop);
        break;
      default:
        break;
    }
  }

  // Looks for changes at least ~30 times a second, and at once after handlers ran.
  static void Repaint(bool handlersRan) {
    const uint32_t now = SDL_GetTicks();
    for (Window* w : detail::LoadedWindows()) {
      Window::Impl& m = ImplOf(w);
      if (!m.visible || m.engineFrames) continue;
      if (!handlersRan && !m.needsPaint && now - m.lastCheckTicks < kRepaintEveryMs) continue;
      m.lastCheckTicks = now;
      // Captions, colours and visibility change under the handlers' hands: repaint when the
      // window would look different, as the old controls repainted themselves.
      if (m.needsPaint ||
          PaintFingerprint(w->backColor, m.width, m.height, m.controls) != m.paintedFingerprint)
        w->Paint();
    }
  }
};

bool Window::PointerPosition(int& x, int& y) const {
  if (!impl_->pointerKnown) return false;
  x = impl_->pointerX;
  y = impl_->pointerY;
  return true;
}

void Window::MovePointerTo(int x, int y) {
  if (!impl_->sdl) return;
  // The warp's own motion event, if the desktop sends one, lands on the same point: harmless.
  if (impl_->visible) SDL_WarpMouseInWindow(impl_->sdl, x + impl_->originX, y + impl_->originY);
  EventDispatch::PointerMoved(this, x, y);
}

void Window::ClickAtPointer() {
  if (impl_->sdl && impl_->pointerKnown)
    EventDispatch::Click(this, ControlAt(impl_->pointerX, impl_->pointerY));
}

namespace {

// The displays the environment names, as the player would recognise them, e.g. "the X display
// :1 (DISPLAY)"; empty when it names none.
std::string NamedDisplays() {
  std::string named;
  const auto add = [&named](const char* variable, const char* kind) {
    const char* value = SDL_getenv(variable);
    if (!value || !*value) return;
    if (!named.empty()) named += " nor ";
    named += std::string("the ") + kind + " display " + Printable(value) + " (" + variable + ")";
  };
  add("WAYLAND_DISPLAY", "Wayland");
  add("DISPLAY", "X");
  return named;
}

// What the player reads when no display could be opened: which one failed and what to do. A
// headless driver is never suggested: the game would run where nobody sees it.
std::string NoDisplayText(const std::string& sdlSays) {
  const std::string named = NamedDisplays();
  if (named.empty())
    return "No display to show the game on: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL: " +
           sdlSays + "). Start the game from a desktop session.";
  const bool both = named.find(" nor ") != std::string::npos;
  return "No display to show the game on: " + std::string(both ? "neither " : "") + named +
         (both ? " could be opened" : " could not be opened") + " (SDL: " + sdlSays +
         "). Check that the desktop session is running and that this user may use it.";
}

bool ShowsNoWindow(const char* driver) {
  return plat::IsHeadlessVideoDriver(driver) || (driver && SDL_strcasecmp(driver, "evdev") == 0);
}

// Wayland's client library finds its socket through XDG_RUNTIME_DIR (or an absolute
// WAYLAND_DISPLAY); without either it cannot connect, and only prints a line of its own.
bool WaylandReachable() {
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  return (runtime && *runtime) || (display && display[0] == '/');
}

// SDL's drivers that show windows on a display, in SDL's order of preference.
std::string DisplayDrivers() {
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (ShowsNoWindow(driver)) continue;
    if (SDL_strcasecmp(driver, "wayland") == 0 && !WaylandReachable()) continue;
    if (!list.empty()) list += ",";
    list += driver;
  }
  return list;
}

// Without a display SDL would fall back to a driver that shows nothing, and the game would run
// unseen: only a headless driver asked for by name (the tests, the replay) is taken.
void StartVideoOnADisplay() {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool headlessAsked = plat::IsHeadlessVideoDriver(asked);
  if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, DisplayDrivers().c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw Error(NoDisplayText(SDL_GetError()));
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!headlessAsked && ShowsNoWindow(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw Error(NoDisplayText(std::string("its ") + driver + " video driver shows no window"));
  }
}

// A closed terminal (SIGHUP) ends the game the way SIGTERM does: through SDL's quit event, so the
// settings are saved on the same way out. Left alone when it is ignored (nohup).
void ForwardHangUp(int) {
  std::raise(SIGTERM);  // async-signal-safe; SDL's own handler takes it from there
}

void TreatHangUpAsTerminate() {
  struct sigaction now {};
  if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction forward {};
  forward.sa_handler = ForwardHangUp;
  sigemptyset(&forward.sa_mask);
  sigaction(SIGHUP, &forward, nullptr);
}

}  // namespace

Application& Application::Instance() {
  static Application app;
  return app;
}

void Application::Init() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    // A click on a window that is not active still clicks, as it did on the old desktop; a
    // full-screen window does not minimise when another window takes the focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    StartVideoOnADisplay();
    TreatHangUpAsTerminate();
  }
  CheckFonts();  // before the first window: without a font it says so and stops
  // The key-state query records key events as SDL queues them, whoever started the video.
  plat::WatchKeyEvents();
  plat::Gamepads::Instance().Start();
}

void Application::Shutdown() {
  if (!detail::LoadedWindows().empty() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  plat::Gamepads::Instance().Stop();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Application::Run(Window& startup) {
  Init();
  try {
    startup.Load();
    if (startup.Loaded() && !startup.Visible()) startup.Show();
    while (!detail::LoadedWindows().empty()) {
      WaitForEvents(kMaxSleepMs);  // until an event or a timer's tick
      ProcessEvents();
    }
    return 0;
  } catch (const EndGame& end) {
    return end.status;
  }
}

void Application::ProcessEvents() {
  if (beforeProcessEvents) beforeProcessEvents();
  SDL_Event e;
  bool dispatched = false;
  while (SDL_PollEvent(&e) > 0) {
    EventDispatch::Dispatch(e);
    dispatched = true;
  }
  // The key-state query saw the pads' keys as SDL queued them; their handlers run here.
  for (const auto& [vk, down] : plat::Gamepads::Instance().TakeKeyChanges()) {
    EventDispatch::PadKey(vk, down);
    dispatched = true;
  }

  // Due timers, at most one tick each. The next tick is due one interval after this one was;
  // when that has passed too (nobody processed events for a while), the missed ticks merge
  // into this one and the schedule goes on from its next due time after now.
  const uint32_t now = plat::services().clock->TickCount();
  const std::vector<Timer*> snapshot = Timers();
  for (Timer* t : snapshot) {
    if (!Registered(t) || !t->Ticking() || !DueAt(now, t->due_)) continue;
    const auto interval = static_cast<uint32_t>(t->interval);
    t->due_ += interval;
    if (DueAt(now, t->due_)) t->due_ += ((now - t->due_) / interval + 1) * interval;
    if (t->onTimer) t->onTimer();
    dispatched = true;
  }

  EventDispatch::Repaint(dispatched);
  plat::services().clock->EndOfPass();
}

void Application::WaitForEvents(int timeoutMs) {
  if (plat::services().clock->IsVirtual() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  int wait = std::clamp(timeoutMs, 0, kMaxSleepMs);
  const uint32_t now = plat::services().clock->TickCount();
  for (Timer* t : Timers()) {
    if (t->Ticking()) wait = std::clamp(static_cast<int32_t>(t->due_ - now), 0, wait);
  }
#ifdef __EMSCRIPTEN__
  // The browser delivers input only while the page's script is not running: the wait hands the
  // browser the time (Asyncify unwinds the game's loop and rewinds it after the sleep).
  if (wait > 0) emscripten_sleep(static_cast<unsigned>(wait));
#else
  if (wait > 0) SDL_WaitEventTimeout(nullptr, wait);
#endif
}

bool Application::CloseRequested() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_PumpEvents();
  if (SDL_HasEvent(SDL_QUIT)) return true;
  SDL_Event pending[64];
  const int n = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  for (int i = 0; i < n; ++i)
    if (pending[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
  return false;
}

void Application::End(int status) {
  throw EndGame{status};
}

void Application::RegisterTimer(Timer* t) {
  if (!Registered(t)) Timers().push_back(t);
}

void Application::UnregisterTimer(Timer* t) {
  auto& ts = Timers();
  ts.erase(std::remove(ts.begin(), ts.end(), t), ts.end());
}

Timer::~Timer() {
  Application::Instance().UnregisterTimer(this);
}

void Timer::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const uint32_t now = plat::services().clock->TickCount();
  if (paused)
    leftWhenPaused_ = DueAt(now, due_) ? 0 : due_ - now;
  else
    due_ = now + leftWhenPaused_;
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) {
    due_ = plat::services().clock->TickCount() + static_cast<uint32_t>(std::max(interval, 0));
    Application::Instance().RegisterTimer(this);
  } else {
    Application::Instance().UnregisterTimer(this);
  }
}

}  // namespace gm::forms
