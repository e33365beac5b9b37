// The inside of a Window, shared by the window, the event loop and the painters.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/forms.h"

namespace gm::forms {

// The browser has one canvas and one WebGL context on it: every window draws there, the top
// visible one owning it. The desktop opens a native window for each.
#ifdef __EMSCRIPTEN__
inline constexpr bool kOneCanvas = true;
#else
inline constexpr bool kOneCanvas = false;
#endif

class GlPainter;

struct Window::Impl {
  std::string title;
  bool openGL = false;
  int width = 0, height = 0;              // client size in pixels
  int designWidth = 0, designHeight = 0;  // the size it was made for: the fallback in Load
  bool fullScreen = false;
  int windowedWidth = 0, windowedHeight = 0;  // the size to come back to from full screen
  int windowedX = 0, windowedY = 0;  // where it comes back to when it covered the display itself
  // A full-screen switch was asked for: the desktop's next size report raises onResize even when
  // the size was already taken (its drawable may only now have the new size).
  bool sizeReportDue = false;
  std::shared_ptr<plat::Image> icon;
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
  // One canvas (the browser): the window draws into the native window another one opened, at
  // this offset from its top left, while it is the top visible window there.
  bool sharesNative = false;
  int originX = 0, originY = 0;
  int swapInterval = 0;  // of its OpenGL context: -1 adaptive vsync, 1 vsync, 0 none
  std::unique_ptr<GlPainter> painter;
  bool visible = false;
  bool minimized = false;      // the window manager has iconified it
  bool minimizeAsked = false;  // we asked the window manager to iconify it (with its menu)
  bool shownSinceLoad = false;
  bool engineFrames = false;        // the display layer presents its own frames
  bool needsPaint = true;           // something to show that the window does not show yet
  uint32_t lastCheckTicks = 0;      // real ms when the automatic repaint last looked
  uint64_t paintedFingerprint = 0;  // what the window shows now
  std::vector<std::unique_ptr<Control>> controls;
  Canvas canvas;
  std::shared_ptr<plat::Image> cursorImage;
  int cursorHotX = 0, cursorHotY = 0;
  SDL_Cursor* cursor = nullptr;
  Control* pressed = nullptr;  // the control under the left button's press
  bool pointerKnown = false;   // the pointer has been over the window since it loaded
  int pointerX = 0, pointerY = 0;
  // Since the window was shown the desktop's pointer has stayed at (pointerAtShowX, Y).
  bool pointerStill = false;
  int pointerAtShowX = 0, pointerAtShowY = 0;
  bool desktopFocus = true;    // no focus-lost event since the last focus-gained one
  bool mouseCaptured = false;  // relative mouse mode: travel is gathered, not pointed
  long long mouseDx = 0, mouseDy = 0;
};

namespace detail {
// The OpenGL 3.3 core context with depth and stencil that the game draws with, for the next
// window SDL makes.
void RequestOpenGL33();
// Loaded windows by SDL window id, in load order.
void RegisterLoadedWindow(Window* w, uint32_t sdlId);
void UnregisterLoadedWindow(Window* w);
// The window that owns an SDL window: where windows share one (the browser's single canvas),
// the top visible one, that is the last loaded of those visible.
Window* WindowFromSdlId(uint32_t id);
std::vector<Window*> LoadedWindows();
// The window with the keyboard, or null.
Window* FocusedWindow();
void SetFocusedWindow(Window* w);

// Picture box handles.
int32_t RegisterPictureBox(Window* w, PictureBox* box);
void UnregisterPictureBoxesOf(Window* w);

// Applies the window's pointer image while the mouse is over it.
void ApplyCursor(SDL_Cursor* custom);
}  // namespace detail

}  // namespace gm::forms
