// The window manager questions, answered from the X root window's properties (EWMH).
#include "platform/forms/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef GM_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <vector>

namespace gm::forms::detail {

#ifdef GM_HAVE_X11
namespace {

struct X11Target {
  Display* display = nullptr;
  ::Window root = 0;
};

bool X11Of(SDL_Window* window, X11Target& target) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  target.display = info.info.x11.display;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(target.display, info.info.x11.window, &attributes)) return false;
  target.root = attributes.root;
  return true;
}

// A window named on the root may be gone (a window manager that died): asking about it raises
// an X error, which must not reach Xlib's default handler (that one ends the program).
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The 32-bit values of a property (windows, atoms), empty when it is not set or not readable.
std::vector<unsigned long> Longs(Display* d, ::Window of, const char* name, Atom type) {
  std::vector<unsigned long> values;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XSync(d, False);
  auto* previous = XSetErrorHandler(IgnoreXError);
  const int status = XGetWindowProperty(d, of, XInternAtom(d, name, False), 0, 4096, False, type,
                                        &actualType, &format, &count, &after, &data);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (status == Success && data && actualType == type && format == 32) {
    // Xlib hands 32-bit properties over as longs, whatever the size of a long.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

// The window manager's check window: named on the root and naming itself (a stale name left by
// a window manager that is gone names a window that is gone too).
bool CheckWindowAlive(const X11Target& x) {
  const auto named = Longs(x.display, x.root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (named.size() != 1) return false;
  const auto self = Longs(x.display, named[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  return self.size() == 1 && self[0] == named[0];
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  X11Target x;
  if (!X11Of(window, x)) return true;
  return CheckWindowAlive(x);
}

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  X11Target x;
  if (!X11Of(window, x)) return true;
  if (!CheckWindowAlive(x)) return false;
  const Atom fullScreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long atom : Longs(x.display, x.root, "_NET_SUPPORTED", XA_ATOM))
    if (atom == fullScreen) return true;
  return false;
}

#else  // built without X: SDL's requests are all there is

bool WindowManagerRuns(SDL_Window*) {
  return true;
}
bool WindowManagerDoesFullScreen(SDL_Window*) {
  return true;
}

#endif

}  // namespace gm::forms::detail
