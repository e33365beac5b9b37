// The three kinds of surface behind the DirectDraw interface: the primary (the window itself,
// optionally the front of a flipping chain), a 3D surface (a framebuffer object a device
// renders into) and a plain off-screen surface (CPU pixels). Internal to the platform.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/framebuffer.h"
#include "platform/ddraw/gl_window.h"

namespace gm::plat {

// What all surfaces share: the description, the clipper and the text settings.
class SurfaceBase : public Surface {
 public:
  explicit SurfaceBase(const SurfaceDesc& desc) : desc_(desc) {}
  SurfaceDesc GetSurfaceDesc() const override;
  void SetClipper(ClipperPtr c) override;
  void Flip(const SurfacePtr& target, int32_t flags) override;
  SurfacePtr GetAttachedSurface(int32_t caps) override;
  void Restore() override;
  bool IsLost() const override;
  void SetFont(const forms::Font& font) override;
  void SetForeColor(uint32_t rgb) override;
  HDC GetDC() override;
  void ReleaseDC(HDC dc) override;
  int Width() const { return desc_.width; }
  int Height() const { return desc_.height; }

 protected:
  // The pixels a device context is opened on (top row first); WriteBack stores them again.
  virtual std::vector<uint32_t>* DCPixels() = 0;
  virtual void WriteBackDCPixels() {}
  SurfaceDesc desc_;
  ClipperPtr clipper_;
  forms::Font font_;
  uint32_t foreColor_ = 0;
  HDC openDC_ = 0;
};

// Off-screen pixels in main memory: bitmaps, pictures, blank surfaces.
class MemorySurface : public SurfaceBase {
 public:
  MemorySurface(const SurfaceDesc& desc, std::vector<uint32_t> argb);
  void Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect,
           int32_t flags) override;
  void DrawText(int32_t x, int32_t y, const std::string& text, bool unused) override;
  std::vector<uint32_t> ReadPixels() override;
  const std::vector<uint32_t>& Pixels() const { return pixels_; }

 protected:
  std::vector<uint32_t>* DCPixels() override { return &pixels_; }

 private:
  std::vector<uint32_t> pixels_;  // 0xAARRGGBB, top row first
};

// The back buffer a 3D device draws into. While it has the window's drawable size and format and
// nobody reads its picture back, a frame is drawn straight into the window's own back buffer and
// presenting it is a swap. Otherwise (another size, or once a read-back has been asked for) it
// draws into a framebuffer object with depth, copied onto the window at the present.
class RenderSurface : public SurfaceBase {
 public:
  RenderSurface(const SurfaceDesc& desc, GLWindowPtr window);
  ~RenderSurface() override;
  void Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect,
           int32_t flags) override;
  void DrawText(int32_t x, int32_t y, const std::string& text, bool unused) override;
  std::vector<uint32_t> ReadPixels() override;
  // Binds where this frame is drawn (the window's context made current). The first drawing after
  // a present decides between the window and the framebuffer object for the whole frame.
  void BindForDrawing(const char* operation);
  // The framebuffer object holding the picture. A picture drawn into the window is copied in
  // first, and from the next frame on the surface draws off-screen: someone reads it back.
  Framebuffer& Picture();
  // Whether this frame's picture sits in the window's back buffer at the drawable's size, so that
  // presenting it whole is a swap.
  bool InWindow() const;
  // Told by the primary after a present: the next drawing starts a new frame.
  void Presented();
  const GLWindowPtr& Window() const { return window_; }
  int TextGlyphRenders() const;

 protected:
  std::vector<uint32_t>* DCPixels() override;
  void WriteBackDCPixels() override;

 private:
  enum class Target { Undecided, Window, Offscreen };
  bool MatchesWindow() const;
  uint32_t TargetFbo() const;
  GLWindowPtr window_;
  std::unique_ptr<Framebuffer> fbo_;
  std::vector<uint32_t> dcPixels_;
  bool windowFormatFits_ = false;  // the window's buffer has the object's colour and depth bits
  bool readBack_ = false;          // someone reads the picture: stay off-screen
  Target frame_ = Target::Undecided;
  bool presentedFromWindow_ = false;  // the last picture went from the window's buffer
};

// The window: copies onto it are presented at once. With back buffers it is a flipping chain.
class PrimarySurface : public SurfaceBase {
 public:
  PrimarySurface(const SurfaceDesc& desc, GLWindowPtr window);
  void Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect,
           int32_t flags) override;
  void Flip(const SurfacePtr& target, int32_t flags) override;
  SurfacePtr GetAttachedSurface(int32_t caps) override;
  SurfaceDesc GetSurfaceDesc() const override;
  void DrawText(int32_t x, int32_t y, const std::string& text, bool unused) override;
  // What the window shows: the last copy onto it, drawn again at the window's size into a
  // scratch framebuffer (the default framebuffer's contents are undefined after a swap).
  std::vector<uint32_t> ReadPixels() override;
  const GLWindowPtr& Window() const { return window_; }

 protected:
  std::vector<uint32_t>* DCPixels() override;

 private:
  // Draws src (see DrawSource) onto the window, shows it and remembers it for ReadPixels.
  void Present(const SurfacePtr& src, const Rect& srcRect, const Rect& dest, int drawW, int drawH);
  // Draws src's pixels (srcRect in src pixels) stretched to dest (drawable pixels, top-left
  // origin) into the bound framebuffer of drawW x drawH pixels, after clearing it to black.
  void DrawSource(Surface& src, const Rect& srcRect, const Rect& dest, int drawW, int drawH);
  GLWindowPtr window_;
  std::vector<std::shared_ptr<RenderSurface>> backBuffers_;
  std::vector<uint32_t> dcPixels_;
  std::weak_ptr<Surface> lastSource_;
  Rect lastSourceRect_, lastDest_;
};

// The source surface of a Blt as one of ours (never null); none or another kind throws gm::Error.
SurfaceBase* BltSource(const SurfacePtr& src);
// A source rectangle: all zero means the whole surface; anything outside throws gm::Error.
Rect ResolveSourceRect(const Rect& r, int width, int height, const char* operation);
// Block r of a surface's pixels (width per row, top row first), made opaque: what a copy through
// a texture draws.
std::vector<uint32_t> OpaqueBlock(const std::vector<uint32_t>& pixels, int width, const Rect& r);
// Nearest-neighbour stretch of a block of src into a block of dst, clipped to dst.
void StretchPixels(const std::vector<uint32_t>& src, int srcW, const Rect& srcRect,
                   std::vector<uint32_t>& dst, int dstW, int dstH, const Rect& dstRect);
// Draws a text image over CPU pixels with its alpha, clipped.
void BlendTextImage(std::vector<uint32_t>& dst, int dstW, int dstH, int x, int y,
                    const forms::TextImage& image);

}  // namespace gm::plat
