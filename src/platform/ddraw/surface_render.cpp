#include <string>

#include "platform/core/failpoint.h"
#include "platform/ddraw/surface_state.h"
#include "platform/ddraw/surfaces.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

namespace {

// The default framebuffer's bits for an attachment's property, 0 when the driver cannot tell.
GLint WindowBits(GLenum attachment, GLenum property) {
  GLint bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, property, &bits);
  if (glGetError() != GL_NO_ERROR) return 0;
  return bits;
}

// Drawing into the window gives the same pixels as the framebuffer object only with the same
// colour and depth precision (8-bit colour, 24-bit depth).
bool WindowFormatFits() {
  GLint old = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &old);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  while (glGetError() != GL_NO_ERROR) {
  }
  bool fits = WindowBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
              WindowBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
              WindowBits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8 &&
              WindowBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) == 24;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(old));
  return fits;
}

}  // namespace

RenderSurface::RenderSurface(const SurfaceDesc& desc, GLWindowPtr window)
    : SurfaceBase(desc), window_(std::move(window)) {
  window_->MakeCurrentOrThrow("CreateSurface");
  fbo_ = std::make_unique<Framebuffer>(desc.width, desc.height);
  windowFormatFits_ = WindowFormatFits();
}

bool RenderSurface::MatchesWindow() const {
  int w = 0, h = 0;
  window_->DrawableSize(w, h);
  return windowFormatFits_ && w == desc_.width && h == desc_.height;
}

bool RenderSurface::InWindow() const {
  return frame_ == Target::Window && MatchesWindow();
}

uint32_t RenderSurface::TargetFbo() const {
  return frame_ == Target::Window ? 0 : fbo_->Fbo();
}

void RenderSurface::Presented() {
  if (frame_ != Target::Undecided) presentedFromWindow_ = frame_ == Target::Window;
  frame_ = Target::Undecided;
}

Framebuffer& RenderSurface::Picture() {
  window_->MakeCurrentOrThrow("ReadPixels");
  // A picture already presented from the window is read from its buffer as the swap left it
  // (drivers that keep the back buffer, as Mesa's do): the one read-back a frame drawn there
  // allows before the surface moves off-screen.
  if (frame_ == Target::Window || (frame_ == Target::Undecided && presentedFromWindow_)) {
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_->Fbo());
    glBlitFramebuffer(0, 0, desc_.width, desc_.height, 0, 0, desc_.width, desc_.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    if (frame_ == Target::Window) frame_ = Target::Offscreen;
    presentedFromWindow_ = false;
    readBack_ = true;
  }
  return *fbo_;
}

RenderSurface::~RenderSurface() {
  if (!window_->MakeCurrent()) (void)fbo_.release();  // the context took the objects along
}

void RenderSurface::BindForDrawing(const char* operation) {
  window_->MakeCurrentOrThrow(operation);
  if (frame_ == Target::Undecided) {
    frame_ = !readBack_ && MatchesWindow() ? Target::Window : Target::Offscreen;
    presentedFromWindow_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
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
    const uint32_t from = fbSource->Picture().Fbo();
    BindForDrawing("Blt");  // the picture's copy may have moved this surface off-screen
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(s.left, sh - s.bottom, s.right, sh - s.top, d.left, dh - d.bottom, d.right,
                      dh - d.top, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, TargetFbo());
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
  // A window's back buffer holds the drawable's pixels. On a scaled (high-DPI) display those
  // outnumber the client's units, in which the overlay places and sizes its text: scale both.
  double scale = 1;
  if (desc_.caps & dd::CAPS_BACKBUFFER) {
    int clientW = 0, clientH = 0, drawW = 0, drawH = 0;
    window_->ClientSize(clientW, clientH);
    window_->DrawableSize(drawW, drawH);
    if (clientW > 0 && drawW == desc_.width && drawW != clientW) scale = double(drawW) / clientW;
  }
  forms::Font font = font_;
  font.size *= scale;
  const TextCache::Entry& entry = StateFor(*window_).text().Get(text, font, foreColor_);
  if (entry.texture == 0) return;
  PainterFor(*window_).Draw(
      entry.texture,
      QuadRect{float(x * scale), float(y * scale), float(entry.width), float(entry.height)},
      desc_.width, desc_.height, 0, 1, true, false);
}

int RenderSurface::TextGlyphRenders() const {
  SurfaceState* state = window_->contextObjects.Find<SurfaceState>();
  return state ? state->text().GlyphRenders() : 0;
}

std::vector<uint32_t> RenderSurface::ReadPixels() {
  std::vector<uint32_t> pixels = Picture().Read();
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::vector<uint32_t>* RenderSurface::DCPixels() {
  window_->MakeCurrentOrThrow("GetDC");
  dcPixels_ = Picture().Read();
  return &dcPixels_;
}

void RenderSurface::WriteBackDCPixels() {
  window_->MakeCurrentOrThrow("ReleaseDC");
  fbo_->Write(dcPixels_);
  dcPixels_.clear();
  dcPixels_.shrink_to_fit();
}

}  // namespace gm::plat
