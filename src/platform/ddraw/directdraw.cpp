// The display object: binds to a window, makes the primary surface, off-screen surfaces and
// clippers, and switches between the windowed and the full-screen display.
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/core/ascii.h"
#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/surfaces.h"
#include "platform/gl/gl_api.h"
#include "platform/image/image.h"

namespace gm::plat {

namespace {

// CheckSize applies this limit to each side of an off-screen surface, for surfaces made empty and
// for those loaded from a file.
constexpr int kMaxSurfaceSide = 16384;

// Lowercases first so that case does not matter, and accepts the name anywhere in the string
// because drivers put other text around it. An empty string matches nothing and so counts as
// hardware.
bool NameIsSoftware(const std::string& renderer) {
  const std::string lower = AsciiLowercase(renderer);
  return lower.find("llvmpipe") != std::string::npos ||
         lower.find("softpipe") != std::string::npos || lower.find("swrast") != std::string::npos;
}

// Runs before a pixel buffer is allocated. The largest size let through, 16384 x 16384, is
// 268,435,456 pixels, or 1 GiB at four bytes each.
void CheckSize(const SurfaceDesc& desc, const char* operation) {
  if (desc.width <= 0 || desc.height <= 0 || desc.width > kMaxSurfaceSide ||
      desc.height > kMaxSurfaceSide)
    throw Error(std::string(operation) + ": an off-screen surface of " +
                std::to_string(desc.width) + " x " + std::to_string(desc.height) +
                " pixels is not possible");
}

// Holds the bound window, the cooperative flags and the saved full-screen state.
// SetCooperativeLevel binds the window and must come before SetDisplayMode and before primary or
// 3D surfaces; plain memory surfaces can be made without it.
class DirectDrawImpl : public DirectDraw {
 public:
  explicit DirectDrawImpl(int display) : display_(display) {}

  void SetCooperativeLevel(int32_t hwnd, int32_t flags) override {
    CheckFailPoint("SetCooperativeLevel");
    // Window 0 at the normal level is how the engine leaves full screen before a new windowed
    // set-up: it names no window, so the current one (if any) just leaves the exclusive mode.
    if (hwnd == 0 && !(flags & dd::SCL_FULLSCREEN)) {
      LeaveExclusive();
      flags_ = flags;
      return;
    }
    // Throws for a handle without an OpenGL window before any member changes, so a failed call
    // keeps the former binding and mode.
    GLWindowPtr next = GLWindowForHandle(hwnd);
    // Has to run while window_ is still the old window: LeaveExclusive acts on window_, and after
    // the assignment it would put the old window's saved state on the new one.
    if (next != window_) LeaveExclusive();
    window_ = std::move(next);
    flags_ = flags;
    if (flags & dd::SCL_FULLSCREEN)
      EnterExclusive(SDL_WINDOW_FULLSCREEN_DESKTOP);
    else
      LeaveExclusive();
  }

  void RestoreDisplayMode() override {
    CheckFailPoint("RestoreDisplayMode");
    LeaveExclusive();
  }

  void SetDisplayMode(int32_t w, int32_t h, int32_t bpp, int32_t refresh, int32_t) override {
    CheckFailPoint("SetDisplayMode");
    // Full screen must have been requested through SetCooperativeLevel first; a windowed level or
    // a missing window is refused.
    if (!window_ || !(flags_ & dd::SCL_FULLSCREEN))
      throw Error("SetDisplayMode: the display is not in exclusive full-screen mode");
    if (w <= 0 || h <= 0 || (bpp != 16 && bpp != 24 && bpp != 32))
      throw Error("SetDisplayMode: no display mode " + std::to_string(w) + " x " +
                  std::to_string(h) + " x " + std::to_string(bpp));
    // The pixel format stays zero, which lets SDL use the desktop's, so bpp is only checked and
    // not passed on. A refresh of 0 likewise leaves the rate to SDL.
    SDL_DisplayMode mode{};
    mode.w = w;
    mode.h = h;
    mode.refresh_rate = refresh;
    SDL_Window* win = window_->Window();
    // The mode is set before the switch because SDL_WINDOW_FULLSCREEN uses the window's display
    // mode, while the desktop variant chosen by SetCooperativeLevel keeps the desktop's size.
    if (!win || SDL_SetWindowDisplayMode(win, &mode) != 0 || !EnterExclusive(SDL_WINDOW_FULLSCREEN))
      throw Error(std::string("SetDisplayMode: ") + SDL_GetError());
  }

  SurfacePtr CreateSurface(const SurfaceDesc& desc) override {
    CheckFailPoint("CreateSurface");
    // Tested before CheckSize, so the width and height in a primary surface's description are not
    // checked here.
    if (desc.caps & dd::CAPS_PRIMARYSURFACE) {
      RequireWindow("CreateSurface");
      return std::make_shared<PrimarySurface>(desc, window_);
    }
    CheckSize(desc, "CreateSurface");
    // The flag only decides whether creation is refused: without CAPS_3DDEVICE the result is still
    // a MemorySurface.
    if (desc.caps & dd::CAPS_VIDEOMEMORY) RequireHardware();
    if (desc.caps & dd::CAPS_3DDEVICE) {
      RequireWindow("CreateSurface");
      return std::make_shared<RenderSurface>(desc, window_);
    }
    // The empty pixel vector makes the MemorySurface constructor fill the surface with opaque
    // black.
    return std::make_shared<MemorySurface>(desc, std::vector<uint32_t>{});
  }

  SurfacePtr CreateSurfaceFromFile(const std::string& path, const SurfaceDesc& desc) override {
    CheckFailPoint("CreateSurfaceFromFile");
    Image image = LoadImageFile(path);
    SurfaceDesc d = desc;
    // Each side falls back to the image's on its own, without keeping the aspect ratio: a 64 x 32
    // image with only a width of 128 given becomes 128 x 32.
    if (!(d.flags & dd::SD_WIDTH) || d.width == 0) d.width = image.width;
    if (!(d.flags & dd::SD_HEIGHT) || d.height == 0) d.height = image.height;
    CheckSize(d, "CreateSurfaceFromFile");
    if (d.caps & dd::CAPS_VIDEOMEMORY) RequireHardware();
    std::vector<uint32_t> pixels(static_cast<size_t>(d.width) * d.height);
    // Scales the whole image over the whole surface, so the pixel vector already has exactly the
    // size the surface needs.
    StretchPixels(image.argb, image.width, Rect{0, 0, image.width, image.height}, pixels, d.width,
                  d.height, Rect{0, 0, d.width, d.height});
    return std::make_shared<MemorySurface>(d, std::move(pixels));
  }

  ClipperPtr CreateClipper(int32_t) override {
    CheckFailPoint("CreateClipper");
    return std::make_shared<Clipper>();
  }

  std::vector<DisplayMode> GetDisplayModesEnum() override {
    CheckFailPoint("GetDisplayModesEnum");
    std::vector<DisplayMode> modes;
    // SDL returns a negative count on failure; the loop then does not run and the list is empty. A
    // single mode that cannot be read is skipped.
    int n = SDL_GetNumDisplayModes(display_);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m{};
      // SDL_BITSPERPIXEL leaves out unused bits, so a 32-bit format with a padding byte is listed
      // as 24, a depth SetDisplayMode accepts.
      if (SDL_GetDisplayMode(display_, i, &m) == 0)
        modes.push_back(
            {m.w, m.h, static_cast<int32_t>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
    }
    return modes;
  }

 private:
  // The exclusive mode is this object's own: it takes the window to full screen and, on leaving,
  // gives the window back the full-screen state it had before. A windowed set-up therefore
  // leaves a window the player made desktop full screen as it is (the windowed engine draws
  // into whatever size the window has).
  bool EnterExclusive(Uint32 mode) {
    SDL_Window* w = window_ ? window_->Window() : nullptr;
    if (!w) return false;
    // Saved on the first entry only. When SetDisplayMode follows SetCooperativeLevel, the window
    // is already full screen, and saving again would make LeaveExclusive restore that instead of
    // the earlier state. A saved 0 means windowed, which the optional keeps apart from "nothing
    // saved".
    if (!stateBeforeExclusive_)
      stateBeforeExclusive_ = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    return SDL_SetWindowFullscreen(w, mode) == 0;
  }
  void LeaveExclusive() {
    // Makes repeated calls harmless, so callers need not know whether the exclusive mode is on.
    if (!stateBeforeExclusive_) return;
    const Uint32 before = *stateBeforeExclusive_;
    // Cleared even when the SDL window is gone, so that the next entry saves a fresh state.
    stateBeforeExclusive_.reset();
    if (SDL_Window* w = window_ ? window_->Window() : nullptr) SDL_SetWindowFullscreen(w, before);
  }

  void RequireWindow(const char* operation) {
    if (!window_)
      throw Error(std::string(operation) + ": no cooperative level set on a window yet");
  }
  void RequireHardware() {
    // Without a bound window the answer comes from whatever context CurrentRendererName finds or
    // creates.
    if (window_) window_->MakeCurrentOrThrow("CreateSurface");  // ask the window's own renderer
    std::string renderer = CurrentRendererName();
    if (NameIsSoftware(renderer))
      throw Error("CreateSurface: no video memory under the software OpenGL renderer \"" +
                  renderer + "\"; use system memory");
  }

  int display_ = 0;
  GLWindowPtr window_;
  int32_t flags_ = 0;
  std::optional<Uint32> stateBeforeExclusive_;  // set while the exclusive mode holds the window
};

}  // namespace

DirectDrawPtr DirectDrawCreate(const std::string& guid) {
  CheckFailPoint("DirectDrawCreate");
  // The video subsystem must be up before the displays can be counted below.
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw Error(std::string("DirectDrawCreate: ") + SDL_GetError());
  int display = 0;
  if (!guid.empty()) {
    char* end = nullptr;
    long n = std::strtol(guid.c_str(), &end, 10);
    // Accepts a plain decimal index only: "abc" has no digits, "1x" leaves a rest, and "2" is out
    // of range with two displays. An empty guid skips this and means display 0.
    if (end == guid.c_str() || *end != '\0' || n < 0 || n >= SDL_GetNumVideoDisplays())
      throw Error("DirectDrawCreate: no display adapter \"" + guid + "\"");
    display = static_cast<int>(n);
  }
  return std::make_shared<DirectDrawImpl>(display);
}

// May leave another window's context current, or open a short-lived probe window, when no context
// is current on entry.
bool IsSoftwareRenderer() {
  return NameIsSoftware(CurrentRendererName());
}

// Blocks until the GL has carried out all commands issued so far. Without a current context there
// is nothing to wait for, and a GL call would be invalid.
void FinishRendering() {
  if (SDL_GL_GetCurrentContext()) glFinish();
}

}  // namespace gm::plat
