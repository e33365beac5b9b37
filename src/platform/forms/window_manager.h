// What the desktop's window manager does for our windows, where SDL cannot tell. On X a window
// manager is a program of its own, and a desktop may run none: then SDL's full-screen and
// activation requests reach nobody, and the window has to do those things itself.
#pragma once

struct SDL_Window;

namespace gm::forms::detail {

// Whether a window manager runs on the window's X display (one that names itself on the root
// window, as every current one does). True off X (Wayland, the headless drivers): there SDL's
// own requests are answered.
bool WindowManagerRuns(SDL_Window* window);
// Whether SDL's full-screen request is answered: off X, or an X window manager that offers full
// screen. False: the window covers its display by itself.
bool WindowManagerDoesFullScreen(SDL_Window* window);

}  // namespace gm::forms::detail
