#include <epoxy/gl.h>

#include <string>

#include "platform/core/failpoint.h"
#include "platform/ddraw/surface_state.h"
#include "platform/ddraw/surfaces.h"

namespace gm::plat {

RenderSurface::RenderSurface(const SurfaceDesc& desc, GLWindowPtr window)
    : SurfaceBase(desc), window_(std::move(window)) {
  window_->MakeCurrentOrThrow("CreateSurface");
  fbo_ = std::make_unique<Framebuffer>(desc.width, desc.height);
}

RenderSurface::~RenderSurface() {
  if (!window_->MakeCurrent()) (void)fbo_.release();  // the context took the objects along
}

void RenderSurface::BindForDrawing(const char* operation) {
  window_->MakeCurrentOrThrow(operation);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_->Fbo());
}

void RenderSurface::Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect, int32_t) {
  CheckFailPoint("Blt");
  SurfaceBase* source = BltSource(src);
  Rect s = ResolveSourceRect(srcRect, source->Width(), source->Height(), "Blt");
  Rect d = destRect.IsZero() ? Rect{0, 0, desc_.width, desc_.height} : destRect;
  if (d.Width() <= 0 || d.Height() <= 0) return;
  BindForDrawing("Blt");
  if (auto* fbSource = dynamic_cast<RenderSurface*>(source);
      fbSource && fbSource->Window() == window_) {
    // GL rows run bottom-up: flip both rectangles' y.
    int sh = fbSource->Height(), dh = desc_.height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbSource->Fbo().Fbo());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_->Fbo());
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(s.left, sh - s.bottom, s.right, sh - s.top, d.left, dh - d.bottom, d.right,
                      dh - d.top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_->Fbo());
    return;
  }
  // Anything else goes through main memory: a texture of the source block.
  std::vector<uint32_t> block = OpaqueBlock(src->ReadPixels(), source->Width(), s);
  BindForDrawing("Blt");
  GLuint tex = UploadTexture(block.data(), s.Width(), s.Height());
  PainterFor(*window_).Draw(
      tex, QuadRect{float(d.left), float(d.top), float(d.Width()), float(d.Height())}, desc_.width,
      desc_.height, 0, 1, false, true);
  glDeleteTextures(1, &tex);
}

void RenderSurface::DrawText(int32_t x, int32_t y, const std::string& text, bool) {
  CheckFailPoint("DrawText");
  BindForDrawing("DrawText");
  const TextCache::Entry& entry = StateFor(*window_).text().Get(text, font_, foreColor_);
  if (entry.texture == 0) return;
  PainterFor(*window_).Draw(entry.texture,
                            QuadRect{float(x), float(y), float(entry.width), float(entry.height)},
                            desc_.width, desc_.height, 0, 1, true, false);
}

int RenderSurface::TextGlyphRenders() const {
  return window_->surfaceState ? StateFor(*window_).text().GlyphRenders() : 0;
}

std::vector<uint32_t> RenderSurface::ReadPixels() {
  window_->MakeCurrentOrThrow("ReadPixels");
  std::vector<uint32_t> pixels = fbo_->Read();
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::vector<uint32_t>* RenderSurface::DCPixels() {
  window_->MakeCurrentOrThrow("GetDC");
  dcPixels_ = fbo_->Read();
  return &dcPixels_;
}

void RenderSurface::WriteBackDCPixels() {
  window_->MakeCurrentOrThrow("ReleaseDC");
  fbo_->Write(dcPixels_);
  dcPixels_.clear();
  dcPixels_.shrink_to_fit();
}

}  // namespace gm::plat
