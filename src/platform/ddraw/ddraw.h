// Display surfaces, after the old DirectDraw: a display object bound to a window, the primary
// surface (the window), off-screen surfaces (an OpenGL framebuffer object when made for a 3D
// device, CPU pixels otherwise), a clipper bound to a window, stretched copies, flipping chains,
// and text drawn on a surface. Failures throw gm::Error; each operation first calls
// CheckFailPoint with its own name ("CreateSurface", "Blt", ...).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/font.h"

namespace gm::plat {

// Flags and capabilities, with the old values.
namespace dd {
inline constexpr int32_t SCL_FULLSCREEN = 1, SCL_NORMAL = 8, SCL_EXCLUSIVE = 0x10,
                         SCL_ALLOWMODEX = 0x40;
inline constexpr int32_t SD_CAPS = 1, SD_HEIGHT = 2, SD_WIDTH = 4, SD_BACKBUFFERCOUNT = 0x20;
inline constexpr int32_t CAPS_BACKBUFFER = 4, CAPS_COMPLEX = 8, CAPS_FLIP = 0x10,
                         CAPS_OFFSCREENPLAIN = 0x40, CAPS_PRIMARYSURFACE = 0x200,
                         CAPS_SYSTEMMEMORY = 0x800, CAPS_3DDEVICE = 0x2000,
                         CAPS_VIDEOMEMORY = 0x4000;
inline constexpr int32_t BLT_WAIT = 0x01000000, FLIP_WAIT = 1;
}  // namespace dd

struct Rect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct SurfaceDesc {
  int32_t flags = 0;
  int32_t caps = 0;
  int32_t width = 0, height = 0;
  int32_t backBufferCount = 0;
};

class Clipper {
 public:
  void SetHWnd(int32_t hwnd) { hwnd_ = hwnd; }
  int32_t GetHWnd() const { return hwnd_; }

 private:
  int32_t hwnd_ = 0;
};
using ClipperPtr = std::shared_ptr<Clipper>;

class Surface;
using SurfacePtr = std::shared_ptr<Surface>;

// A device context over a surface's pixels, for the bitmap class's block copies (see gdi.h).
using HDC = int32_t;

class Surface {
 public:
  virtual ~Surface() = default;
  virtual SurfaceDesc GetSurfaceDesc() const = 0;
  virtual void SetClipper(ClipperPtr c) = 0;
  // Copies src (srcRect all zero: the whole surface) onto this surface's destRect, stretched;
  // on the primary surface destRect is in screen coordinates and clipped to the clipper's window.
  virtual void Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect,
                   int32_t flags) = 0;
  // Full screen: presents the next back buffer of the chain.
  virtual void Flip(const SurfacePtr& target, int32_t flags) = 0;
  virtual SurfacePtr GetAttachedSurface(int32_t caps) = 0;
  virtual void Restore() = 0;
  virtual bool IsLost() const = 0;
  // A device context over the pixels; ReleaseDC writes them back where needed.
  virtual HDC GetDC() = 0;
  virtual void ReleaseDC(HDC dc) = 0;

  // Text: set a font and a colour, then draw with the upper-left corner at (x, y), transparent
  // background, clipped at the edges. A drawn text is cached as a texture until its text, font
  // or colour changes. The last argument is the old API's and is ignored.
  virtual void SetFont(const forms::Font& font) = 0;
  virtual void SetForeColor(uint32_t rgb) = 0;
  virtual void DrawText(int32_t x, int32_t y, const std::string& text, bool unused) = 0;

  // Reads the pixels back as 0x00RRGGBB, top row first (tests, screenshots).
  virtual std::vector<uint32_t> ReadPixels() = 0;
};

class DirectDraw {
 public:
  virtual ~DirectDraw() = default;
  virtual void SetCooperativeLevel(int32_t hwnd, int32_t flags) = 0;
  virtual void RestoreDisplayMode() = 0;
  virtual void SetDisplayMode(int32_t w, int32_t h, int32_t bpp, int32_t refresh,
                              int32_t flags) = 0;
  // Primary (the window), a flipping chain, or an off-screen surface. A video-memory surface can
  // only be made when the OpenGL renderer is hardware: under llvmpipe, softpipe or swrast that
  // request throws. System memory always works.
  virtual SurfacePtr CreateSurface(const SurfaceDesc& desc) = 0;
  virtual SurfacePtr CreateSurfaceFromFile(const std::string& path, const SurfaceDesc& desc) = 0;
  virtual ClipperPtr CreateClipper(int32_t flags) = 0;
  struct DisplayMode {
    int32_t width, height, bpp, refresh;
  };
  virtual std::vector<DisplayMode> GetDisplayModesEnum() = 0;
};
using DirectDrawPtr = std::shared_ptr<DirectDraw>;

// guid "" is the default display; otherwise the index of an SDL display as text ("1").
DirectDrawPtr DirectDrawCreate(const std::string& guid);
// True when the current OpenGL renderer is a software one (llvmpipe, softpipe, swrast).
bool IsSoftwareRenderer();
// Waits until every drawing command issued so far has completed (benchmarks time frames up to
// here). Does nothing when no OpenGL context is current.
void FinishRendering();

}  // namespace gm::plat
