// x_pointer_grab: says whether some X client holds the pointer grabbed (as SDL's relative mouse
// mode does), for the window tests. It tries to grab the pointer itself: the X server refuses
// while another client holds it. Prints "grabbed" or "free"; exit status 0 for either, 2 when
// the display cannot be opened or answers otherwise.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_pointer_grab: cannot open the display\n");
    return 2;
  }
  // Confined to the root window: the X server takes the confinement of the grab being held away
  // when a grab asked for without one (even a refused one) comes in.
  const Window root = DefaultRootWindow(display);
  const int result =
      XGrabPointer(display, root, False, 0, GrabModeAsync, GrabModeAsync, root, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(display, CurrentTime);
  XCloseDisplay(display);
  // A grab that froze the pointer is held too.
  const bool held = result == AlreadyGrabbed || result == GrabFrozen;
  if (result != GrabSuccess && !held) {
    std::fprintf(stderr, "x_pointer_grab: the X server answered %d\n", result);
    return 2;
  }
  std::puts(held ? "grabbed" : "free");
  return 0;
}
