// Our forms runtime on SDL2: windows, controls, timers, event processing and ending the game.
// Everything runs on one thread. Handlers run only inside ProcessEvents() (or inside the
// Application's own idle loop), never in the middle of other code.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/error.h"  // gm::EndGame, thrown by Application::End
#include "platform/forms/font.h"
#include "platform/image/image.h"  // plat::Image, the pictures controls show

struct SDL_Window;  // opaque to users of this header

namespace gm::forms {

using Color = uint32_t;  // 0x00RRGGBB
inline constexpr Color Rgb(int r, int g, int b) {
  return (Color(r) << 16) | (Color(g) << 8) | Color(b);
}
// The desktop's highlight-text colour (Windows system colour 14); white on desktops that don't say.
Color SystemHighlightText();
// The desktop's button-text colour; black on desktops that don't say.
Color SystemButtonText();

inline constexpr int kTwipsPerPixel = 15;

class Window;

// A rectangle in a window's client pixels.
struct Bounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool Contains(int x, int y) const {
    return x >= left && y >= top && x < left + width && y < top + height;
  }
};

class Control {
 public:
  virtual ~Control() = default;
  const std::string& Name() const { return name_; }
  Bounds bounds;
  bool visible = true;
  void SetBoundsTwips(int left, int top, int width, int height);  // 15 twips a pixel
  Window* Parent() const { return parent_; }

  std::function<void()> onClick;
  std::function<void(int x, int y)> onMouseMove;  // x, y relative to the control

 protected:
  friend class Window;
  std::string name_;
  Window* parent_ = nullptr;
};

enum class Alignment { Left, Center, Right };

class Label : public Control {
 public:
  std::string caption;
  Font font;  // face name, size in points (96 dpi), bold
  Color foreColor = Rgb(0, 0, 0);
  Color backColor = Rgb(255, 255, 255);
  bool backTransparent = false;
  Alignment alignment = Alignment::Center;
  // One line only, never wrapped: a caption too wide for the label ends in an ellipsis (names
  // from files, which the layout cannot know).
  bool oneLine = false;
};

// A picture file for a control, through the image reader that checks untrusted files; throws
// gm::Error naming the file.
std::shared_ptr<plat::Image> LoadPicture(const std::string& path);

class PictureBox : public Control {
 public:
  std::shared_ptr<plat::Image> picture;  // loaded from a file or made in memory
  Color backColor = Rgb(0, 0, 0);
  // Coordinate scale (ScaleWidth/ScaleHeight); the game sets it equal to the client size.
  double scaleWidth = 0, scaleHeight = 0;
  // The native handle the engine binds its display to (the old hWnd): a 32-bit id that
  // forms::NativeWindowOf() resolves.
  int32_t hWnd() const { return hwnd_; }

 private:
  friend class Window;
  int32_t hwnd_ = 0;
};

class CheckBox : public Control {
 public:
  std::string caption;
  Font font;
  Color foreColor = Rgb(0, 0, 0);
  Color backColor = Rgb(255, 255, 255);
  int value = 0;  // 0 unchecked, 1 checked; a click toggles it, then onClick runs
};

// A file list (never drawn): items of a folder matching a pattern, alphabetical without regard
// to case; the pattern matches without regard to case, as the old runtime did.
// The order a file list sorts names in: alphabetical, letter case ignored (names equal but for
// case in a fixed order).
bool FileListOrder(const std::string& a, const std::string& b);

class FileListBox {
 public:
  void SetPath(const std::string& folder);  // read back without a trailing separator
  const std::string& Path() const { return path_; }
  void SetPattern(const std::string& pattern);  // e.g. "*.mzr"
  int ListCount() const { return static_cast<int>(items_.size()); }
  const std::string& List(int i) const { return items_.at(i); }

 private:
  void Refresh();
  std::string path_, pattern_ = "*.*";
  std::vector<std::string> items_;
};

class ImageList {
 public:
  void Add(std::shared_ptr<plat::Image> p) { images_.push_back(std::move(p)); }
  int Count() const { return static_cast<int>(images_.size()); }
  std::shared_ptr<plat::Image> ListImage(int oneBased) const { return images_.at(oneBased - 1); }

 private:
  std::vector<std::shared_ptr<plat::Image>> images_;
};

// Ticks run only inside event processing, on the timer's own schedule: due times one interval
// apart from the moment it was enabled, whatever the rate of event processing. At most one tick
// per event processing: ticks that fell due while nobody processed events merge into one, as the
// old runtime's timer messages did, and the schedule goes on from the next due time. Time comes
// from plat::services().clock, so a virtual clock drives timers in tests.
class Timer {
 public:
  Timer() = default;
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int interval = 0;  // ms; 0 never ticks
  // Enabling starts a fresh interval (next tick due at now + interval); enabling an enabled
  // timer changes nothing.
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  // A paused timer does not tick; resumed, its next tick comes as long after the resume as it
  // was due after the pause (a minimised game stands still and goes on where it was).
  void SetPaused(bool paused);
  std::function<void()> onTimer;

 private:
  friend class Application;
  bool Ticking() const { return enabled_ && !paused_ && interval > 0; }
  bool enabled_ = false;
  bool paused_ = false;
  uint32_t due_ = 0;
  uint32_t leftWhenPaused_ = 0;
};

class Window {
 public:
  // openGL: the window gets an OpenGL 3.3 core context (the game window, whose render surface
  // the engine draws on); other windows are painted in software.
  Window(std::string name, std::string title, int clientWidth, int clientHeight,
         bool openGL = false);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Name() const { return name_; }
  // Creates the native window (hidden) and runs onLoad; a loaded window is left alone. When the
  // window or its OpenGL context cannot be made at the size asked for, it is made at the size
  // given to the constructor instead, with a line on stderr. Throws gm::Error when it cannot be
  // made at that size either.
  void Load();
  // Loads the window if needed, shows it and gives it the keyboard; the first Show after a Load
  // raises onResize, as the old runtime did when a window first appeared.
  void Show();
  void Hide();
  // Destroys the native window (and its OpenGL context); the controls stay, and onLoad runs
  // again on the next Load. Runs no query-unload handler: that is for the user's close. When
  // this window had the keyboard, the most recently loaded window left gets it.
  void Unload();
  bool Loaded() const;
  bool Visible() const;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int w, int h);  // raises onResize like a user's resize
  void Centre();
  // Desktop full screen: the window covers its display at the display's own mode (no mode
  // change). Switching raises onResize like any other resize; coming back restores the size the
  // window had. Before Load it only chooses how the window will open.
  void SetFullScreen(bool on);
  bool IsFullScreen() const;
  // The client size the window has (or will have again) when not full screen.
  void WindowedSize(int& w, int& h) const;
  // When set, Alt+Enter and F11 switch full screen on and off before any key handler runs, in
  // this window and in the windows it owns; those keys then never reach their onKeyDown or
  // onKeyUp.
  bool fullScreenKeys = false;
  // With fullScreenKeys: the keys (virtual-key codes, pressed with no modifier) that switch in
  // F11's place, the player's choice; unset, F11. Alt+Enter switches either way.
  std::function<bool(int vk)> isFullScreenKey;
  // Raised in a window whose owner has switched to or from full screen (by SetFullScreen or the
  // full-screen keys): a dialog that shows its owner's state shows it anew at once.
  std::function<void()> onOwnerFullScreenChange;
  // The picture the desktop shows for the window (title bar, task switcher); null: the default.
  void SetIcon(std::shared_ptr<plat::Image> icon);
  // Read by Load: a window with an owner stays above it and has no taskbar entry of its own
  // (a transient dialog of the owner), when the owner is loaded first.
  Window* owner = nullptr;
  Color backColor = Rgb(0, 0, 0);
  bool resizable = true;  // whether the user may resize the window; read by Load
  // A custom pointer over this window (32 x 32; fully transparent pixels see through); the
  // hot spot is the pointer's tip. Null restores the system arrow.
  void SetCursorImage(std::shared_ptr<plat::Image> cursor32x32, int hotX = 0, int hotY = 0);
  // Gives this window the keyboard: key events without a window of their own go to it.
  void SetFocus();
  bool HasFocus() const;
  // Raised when the desktop takes the keyboard away from the window (another window is
  // activated, the window is minimised on most desktops).
  std::function<void()> onFocusLost;
  // False from the desktop taking the keyboard away until it gives it back.
  bool HasDesktopFocus() const;

  // Mouse capture (SDL's relative mouse mode): the pointer is hidden and held in the window, and
  // the mouse's travel is gathered for TakeMouseMotion instead of moving a pointer. Taking or
  // letting go of the pointer forgets the travel gathered so far.
  void CaptureMouse(bool on);
  bool MouseCaptured() const;
  // The mouse's travel since the last call (right and down are positive), then 0.
  void TakeMouseMotion(int& dx, int& dy);

  // Controls, drawn in the order added; hit-tested last-added first.
  Label& AddLabel(const std::string& name);
  PictureBox& AddPictureBox(const std::string& name);
  CheckBox& AddCheckBox(const std::string& name);
  Control* Find(const std::string& name);
  Control* ControlAt(int x, int y);  // the visible control under a client point, or null

  // The pointer as this window last saw it; false until the mouse or MovePointerTo put it there.
  bool PointerPosition(int& x, int& y) const;
  // Moves the pointer to a client point: the system pointer follows where the desktop allows it,
  // and the move reaches the controls at once as the mouse's own would.
  void MovePointerTo(int x, int y);
  // A left-button click at the pointer, as the mouse's: a check box toggles, then onClick runs.
  void ClickAtPointer();

  // Events.
  std::function<void()> onLoad;
  std::function<void()> onResize;
  // Query-unload: the close button or the system closes the window; set cancel to keep it.
  std::function<void(bool& cancel)> onQueryUnload;
  std::function<void(int keyCode, int shift)> onKeyDown, onKeyUp;  // Windows virtual-key codes
  // A file dropped on the window from the desktop (a file manager's drag and drop): its path.
  std::function<void(const std::string& path)> onDropFile;

  // Synthetic input, for tests and the replay driver: delivered as if the user did it, at the
  // next ProcessEvents.
  void InjectMouseMove(int x, int y);
  void InjectClick(int x, int y);
  void InjectKey(int vk, bool down);
  void InjectClose();
  // A file manager drops the file at path on the window.
  void InjectDropFile(const std::string& path);
  // The window manager minimises (true) or restores (false) the window.
  void InjectMinimize(bool minimized);
  // The desktop gives the window the keyboard (true) or takes it away (false).
  void InjectFocus(bool gained);
  // The mouse travels by dx, dy (what a captured window gathers).
  void InjectMouseMotion(int dx, int dy);
  // Whether the window is minimised (iconified): nothing of it is on the screen.
  bool Minimized() const;
  // The highest frame rate worth drawing in this OpenGL window: 0 (no limit) with vsync turned
  // off; else 120 a second, or a little above the display's refresh rate where that is higher,
  // so that vsync, where it works, paces the frames by itself.
  double FrameCapHz() const;

  // Paints the controls into the window now (software windows present at once; the GL window
  // draws them as its background until the engine presents frames of its own).
  void Paint();
  // Reads back the window's client pixels as 0x00RRGGBB, top row first (for tests, screenshots).
  // Software windows: the window surface. The OpenGL window: its default framebuffer's drawing
  // buffer, which after a swap only off-screen (single-buffered) drivers keep; on a real display
  // read before SwapBuffers. Makes the window's context current.
  std::vector<uint32_t> ReadPixels() const;

  SDL_Window* NativeWindow() const;

  // The OpenGL window's drawing, for the display layer. All throw gm::Error on a software window
  // or before Load.
  bool IsOpenGL() const;
  void* GLContext() const;  // the SDL_GLContext, null before Load
  void MakeCurrent();       // makes this window's context current on the calling thread
  // Presents the back buffer. Once the display layer presents through here, the window stops
  // repainting its controls by itself (the engine's frames replace the splash).
  void SwapBuffers();
  // The drawable size in pixels (equals the client size except on scaled displays).
  void DrawableSize(int& w, int& h) const;

 private:
  struct Impl;
  void ApplyIcon();
  // The native window (and its context) at the client size now set, or null with why.
  SDL_Window* CreateNative(uint32_t flags, std::string& why);
  // The rest of Load once the window has its native window (its own, or the one canvas).
  void FinishLoad();
  void UnloadFromSharedNative();
  // The window has taken a new client size: it repaints and raises onResize.
  void TakeClientSize(int w, int h);
  // A window drawing on another's canvas sits centred on it at the canvas's size now.
  void CentreOnCanvas(int canvasWidth, int canvasHeight);
  // Switches the native window to or from full screen; false when the desktop refuses.
  bool SwitchNativeFullScreen(bool on);
  // Raises onOwnerFullScreenChange in the loaded windows this one owns.
  void TellOwnedWindowsOfFullScreen();
  // Full screen without a window manager: the window covers its display itself.
  bool CoverDisplay(bool on);
  // Raises the native window and gives it the desktop's keyboard focus.
  void ActivateNative();
  std::unique_ptr<Impl> impl_;
  std::string name_;
  friend class Application;
  friend struct EventDispatch;
};

// Resolves the 32-bit handle of a picture box (the engine's hWnd) to its window.
struct NativeTarget {
  SDL_Window* window = nullptr;
  Window* form = nullptr;
  PictureBox* box = nullptr;
};
NativeTarget NativeWindowOf(int32_t hwnd);
// Sets the current OpenGL context's swap interval from Application::vsync: adaptive vsync (-1)
// where the driver offers it, else plain vsync (1); 0 with vsync off. Returns the interval in
// effect (0 when the driver refuses vsync).
int ApplyVsyncToCurrentContext();
// The loaded windows, in load order (the replay driver finds the menu window here).
std::vector<Window*> LoadedWindows();

class Application {
 public:
  static Application& Instance();
  // Shuts SDL's video down (tests that start and stop it repeatedly); windows must be unloaded.
  void Shutdown();
  // Starts SDL's video (offscreen under SDL_VIDEODRIVER=offscreen) if not started yet.
  void Init();
  // Loads the start-up window (running its load handler), shows it, then runs the idle event
  // loop until the game ends or no window is loaded. Returns the exit status: End()'s, or 0
  // when the last window unloads. gm::Error and other exceptions pass through to the caller.
  int Run(Window& startup);
  // Dispatches every pending window, key, mouse and timer event, then returns (DoEvents).
  void ProcessEvents();
  // Sleeps in the event wait until an event arrives, a timer's tick is due or timeoutMs pass;
  // dispatches nothing. Never sleeps on a virtual clock. Each sleep is cut at kMaxSleepMs so that
  // a signal caught on another thread (SIGTERM during a long wait) is seen soon after.
  void WaitForEvents(int timeoutMs);
  static constexpr int kMaxSleepMs = 50;
  // Whether a quit (SIGTERM, SIGINT, the session ending) or a window's close button waits in the
  // event queue, without dispatching anything: for code that must end promptly although it
  // processes no events (a run of round restarts).
  bool CloseRequested();
  // Ends the game at once: throws gm::EndGame, which unwinds to Run; no further handler runs.
  [[noreturn]] void End(int status = 0);
  void RegisterTimer(Timer* t);
  void UnregisterTimer(Timer* t);
  // Called at the start of every turn of ProcessEvents (the replay driver's script hook).
  std::function<void()> beforeProcessEvents;
  // Vsync for the OpenGL windows (on by default; adaptive where the driver offers it). Read when
  // a window's context is made; --no-vsync and the vsync setting turn it off, for benchmarks.
  bool vsync = true;
};

// Shrinks a client size to what a window can have here: the usable area of the first display
// and, for an OpenGL window, the driver's largest viewport and render surface. Returns what the
// size met ("the display's usable area is 1024 x 768"), or "" when it fitted. Starts the video.
std::string FitClientSize(int& width, int& height, bool openGL);

inline void DoEvents() {
  Application::Instance().ProcessEvents();
}

}  // namespace gm::forms
