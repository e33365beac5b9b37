/*
 * Puts pictures in the window: a copy or flip ends in Present, which draws the source through
 * DrawSource and swaps, or only swaps when the picture already lies in the window's back buffer.
 * Present also remembers the source and both rectangles, from which ReadPixels draws the picture
 * again into a scratch framebuffer. DrawSource works on whichever framebuffer is bound, so its
 * callers bind theirs first. Rectangles have a top-left origin and are turned over only for
 * framebuffer blits.
 */
#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/ddraw/surface_state.h"
#include "platform/ddraw/surfaces.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

PrimarySurface::PrimarySurface(const SurfaceDesc& desc, GLWindowPtr window)
    : SurfaceBase(desc), window_(std::move(window)) {
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  // The window's drawable size replaces whatever size the caller described, and the back buffers
  // below are made to match it.
  desc_.width = w;
  desc_.height = h;
  if (desc.caps & dd::CAPS_FLIP) {
    int count = desc.backBufferCount;
    if (count < 1 || count > 2)
      throw Error("CreateSurface: a flipping chain takes one or two back buffers, not " +
                  std::to_string(count));
    SurfaceDesc bb{dd::SD_CAPS | dd::SD_WIDTH | dd::SD_HEIGHT,
                   dd::CAPS_BACKBUFFER | dd::CAPS_3DDEVICE | (desc.caps & dd::CAPS_VIDEOMEMORY), w,
                   h, 0};
    for (int i = 0; i < count; ++i)
      backBuffers_.push_back(std::make_shared<RenderSurface>(bb, window_));
  }
}

SurfaceDesc PrimarySurface::GetSurfaceDesc() const {
  CheckFailPoint("GetSurfaceDesc");
  // Only the copy gets the current size; desc_ keeps the size from creation, so Width() and
  // Height() do not follow a resize.
  SurfaceDesc d = desc_;
  window_->DrawableSize(d.width, d.height);  // the window's size now
  d.backBufferCount = static_cast<int32_t>(backBuffers_.size());
  return d;
}

void PrimarySurface::DrawSource(Surface& src, const Rect& s, const Rect& d, int drawW, int drawH) {
  auto* fbSource = dynamic_cast<RenderSurface*>(&src);
  // Framebuffer objects are not shared between GL contexts, so only a surface of this same window
  // can be blitted directly.
  if (fbSource && fbSource->Window() != window_) fbSource = nullptr;
  // First, before the window's buffer is cleared: a picture drawn there is copied out.
  Framebuffer* picture = fbSource ? &fbSource->Picture() : nullptr;
  // The target is the window when Present calls and the scratch framebuffer when ReadPixels does,
  // so it is looked up rather than assumed.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  // An enabled scissor test would limit both the clear and the blit.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawW, drawH);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  if (picture) {
    int sh = fbSource->Height();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture->Fbo());
    // GL counts rows from the bottom: with sh = 480, rows 10 to 110 from the top become 370 to
    // 470.
    glBlitFramebuffer(s.left, sh - s.bottom, s.right, sh - s.top, d.left, drawH - d.bottom, d.right,
                      drawH - d.top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(target));
    return;
  }
  auto* base = dynamic_cast<SurfaceBase*>(&src);
  std::vector<uint32_t> block = OpaqueBlock(src.ReadPixels(), base->Width(), s);
  GLuint tex = UploadTexture(block.data(), s.Width(), s.Height());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  PainterFor(*window_).Draw(
      tex, QuadRect{float(d.left), float(d.top), float(d.Width()), float(d.Height())}, drawW, drawH,
      0, 1, false, true);
  glDeleteTextures(1, &tex);
}

void PrimarySurface::Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect,
                         int32_t) {
  CheckFailPoint("Blt");
  if (!src) throw Error("Blt: no source surface");
  auto* source = dynamic_cast<SurfaceBase*>(src.get());
  // This surface as its own source would end up in lastSource_, and ReadPixels would then call
  // itself through DrawSource without end.
  if (!source || source == this) throw Error("Blt: the source cannot be copied to the window");
  Rect s = ResolveSourceRect(srcRect, source->Width(), source->Height(), "Blt");
  window_->MakeCurrentOrThrow("Blt");
  int clientW = 0, clientH = 0, drawW = 0, drawH = 0, ox = 0, oy = 0;
  window_->ClientSize(clientW, clientH);
  window_->DrawableSize(drawW, drawH);
  // With no client or drawable area there is nothing to show, and the scaling below would divide
  // by zero.
  if (clientW <= 0 || clientH <= 0 || drawW <= 0 || drawH <= 0) return;
  // Screen coordinates to client coordinates, then to drawable pixels.
  Rect d{0, 0, clientW, clientH};
  if (!destRect.IsZero()) {
    window_->ClientOrigin(ox, oy);
    d = Rect{destRect.left - ox, destRect.top - oy, destRect.right - ox, destRect.bottom - oy};
  }
  auto scale = [](int v, int from, int to) {
    return static_cast<int>(static_cast<int64_t>(v) * to / from);
  };
  // Edges are scaled, not sizes, so rectangles that touch still touch afterwards. With 800 client
  // units over 1200 pixels, 100 to 300 becomes 150 to 450.
  d = Rect{scale(d.left, clientW, drawW), scale(d.top, clientH, drawH),
           scale(d.right, clientW, drawW), scale(d.bottom, clientH, drawH)};
  if (d.Width() <= 0 || d.Height() <= 0) return;
  Present(src, s, d, drawW, drawH);
}

void PrimarySurface::Flip(const SurfacePtr&, int32_t) {
  CheckFailPoint("Flip");
  if (backBuffers_.empty()) throw Error("Flip: the primary surface has no back buffer");
  window_->MakeCurrentOrThrow("Flip");
  int drawW = 0, drawH = 0;
  window_->DrawableSize(drawW, drawH);
  // The buffers do not rotate: each flip presents the same front() that GetAttachedSurface hands
  // out, so a caller's pointer stays good across flips.
  auto& bb = backBuffers_.front();
  // The sizes differ once the window has been resized; the picture is then stretched to the
  // drawable.
  Rect s{0, 0, bb->Width(), bb->Height()}, d{0, 0, drawW, drawH};
  Present(bb, s, d, drawW, drawH);
}

void PrimarySurface::Present(const SurfacePtr& src, const Rect& s, const Rect& d, int drawW,
                             int drawH) {
  auto* fbSource = dynamic_cast<RenderSurface*>(src.get());
  if (fbSource && fbSource->Window() != window_) fbSource = nullptr;
  const bool whole = s == Rect{0, 0, drawW, drawH} && d == Rect{0, 0, drawW, drawH};
  // A picture drawn into the window already needs no copy: the swap presents it.
  if (!(fbSource && whole && fbSource->InWindow())) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawSource(*src, s, d, drawW, drawH);
  }
  window_->Swap();
  // This must follow the InWindow test and DrawSource, since it resets the frame state that both
  // depend on.
  if (fbSource) fbSource->Presented();
  // Held weakly, so the window does not keep a source alive; once it is gone, ReadPixels returns
  // black.
  lastSource_ = src;
  lastSourceRect_ = s;
  lastDest_ = d;
}

SurfacePtr PrimarySurface::GetAttachedSurface(int32_t caps) {
  CheckFailPoint("GetAttachedSurface");
  if (!(caps & dd::CAPS_BACKBUFFER) || backBuffers_.empty())
    throw Error("GetAttachedSurface: the primary surface has no such attached surface");
  return backBuffers_.front();
}

void PrimarySurface::DrawText(int32_t x, int32_t y, const std::string& text, bool) {
  CheckFailPoint("DrawText");
  window_->MakeCurrentOrThrow("DrawText");
  int drawW = 0, drawH = 0;
  window_->DrawableSize(drawW, drawH);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const TextCache::Entry& entry = StateFor(*window_).text().Get(text, font_, foreColor_);
  // A text without a usable image has no texture, and nothing is drawn.
  if (entry.texture == 0) return;
  PainterFor(*window_).Draw(entry.texture,
                            QuadRect{float(x), float(y), float(entry.width), float(entry.height)},
                            drawW, drawH, 0, 1, true, false);
}

std::vector<uint32_t> PrimarySurface::ReadPixels() {
  window_->MakeCurrentOrThrow("ReadPixels");
  int drawW = 0, drawH = 0;
  window_->DrawableSize(drawW, drawH);
  Framebuffer scratch(drawW, drawH);
  glBindFramebuffer(GL_FRAMEBUFFER, scratch.Fbo());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, drawW, drawH);
  glClearColor(0, 0, 0, 1);
  // Cleared here as well as in DrawSource, which does not run when there is no source left.
  glClear(GL_COLOR_BUFFER_BIT);
  if (auto src = lastSource_.lock()) DrawSource(*src, lastSourceRect_, lastDest_, drawW, drawH);
  std::vector<uint32_t> pixels = scratch.Read();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::vector<uint32_t>* PrimarySurface::DCPixels() {
  dcPixels_ = ReadPixels();
  // ReadPixels strips the top byte, so the pixels are made opaque again for the device context.
  for (auto& p : dcPixels_) p |= 0xFF000000u;
  return &dcPixels_;
}

}  // namespace gm::plat
