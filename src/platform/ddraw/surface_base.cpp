/*
 * Holds what the surface kinds share: the description, the clipper, the text settings and the
 * device context protocol. GetDC opens a context over the pixels that DCPixels supplies, and
 * ReleaseDC closes it and then calls WriteBackDCPixels. Only one context can be open at a time,
 * tracked by openDC_.
 */
#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/ddraw/surfaces.h"
#include "platform/gdi/gdi.h"

namespace gm::plat {

SurfaceDesc SurfaceBase::GetSurfaceDesc() const {
  CheckFailPoint("GetSurfaceDesc");
  return desc_;
}

void SurfaceBase::SetClipper(ClipperPtr c) {
  CheckFailPoint("SetClipper");
  clipper_ = std::move(c);
}

void SurfaceBase::Flip(const SurfacePtr&, int32_t) {
  CheckFailPoint("Flip");
  throw Error("Flip: the surface is not the front of a flipping chain");
}

SurfacePtr SurfaceBase::GetAttachedSurface(int32_t) {
  CheckFailPoint("GetAttachedSurface");
  throw Error("GetAttachedSurface: the surface has no attached back buffer");
}

// Our surfaces live in GL objects or main memory, which the system never takes away.
void SurfaceBase::Restore() {
  CheckFailPoint("Restore");
}
bool SurfaceBase::IsLost() const {
  return false;
}

void SurfaceBase::SetFont(const forms::Font& font) {
  CheckFailPoint("SetFont");
  font_ = font;
}

void SurfaceBase::SetForeColor(uint32_t rgb) {
  CheckFailPoint("SetForeColor");
  // Drops the top byte, so 0xFF112233 is kept as 0x112233.
  foreColor_ = rgb & 0xFFFFFF;
}

HDC SurfaceBase::GetDC() {
  CheckFailPoint("GetDC");
  if (openDC_ != 0) throw Error("GetDC: the surface's device context is already open");
  std::vector<uint32_t>* pixels = DCPixels();
  // The view holds a raw pointer, so the vector must not be resized while the context is open.
  gdi::PixelView view{pixels->data(), desc_.width, desc_.height, desc_.width};
  HDC dc = gdi::CreateDCForPixels(view);
  if (dc == 0) throw Error("GetDC: no device context over the surface's pixels");
  openDC_ = dc;
  return dc;
}

void SurfaceBase::ReleaseDC(HDC dc) {
  CheckFailPoint("ReleaseDC");
  // Zero is refused separately because openDC_ is also zero when nothing is open, and the two
  // would match.
  if (dc == 0 || dc != openDC_) throw Error("ReleaseDC: the context is not this surface's");
  gdi::DeleteDC(dc);
  // Cleared before the write-back, so the surface counts as closed even if that step throws.
  openDC_ = 0;
  WriteBackDCPixels();
}

}  // namespace gm::plat
