/*
 * Implements a surface whose pixels are a plain vector in main memory, so copies, text and reads
 * need no GL call of their own. Stored pixels carry an alpha byte, while ReadPixels hands out
 * copies without it.
 */
#include <string>

#include "platform/core/failpoint.h"
#include "platform/ddraw/surfaces.h"

namespace gm::plat {

MemorySurface::MemorySurface(const SurfaceDesc& desc, std::vector<uint32_t> argb)
    : SurfaceBase(desc), pixels_(std::move(argb)) {
  // An empty vector becomes all opaque black; one that already has width x height pixels is
  // unchanged.
  pixels_.resize(static_cast<size_t>(desc.width) * desc.height, 0xFF000000u);
}

void MemorySurface::Blt(const Rect& destRect, const SurfacePtr& src, const Rect& srcRect, int32_t) {
  CheckFailPoint("Blt");
  SurfaceBase* source = BltSource(src);
  Rect s = ResolveSourceRect(srcRect, source->Width(), source->Height(), "Blt");
  // An all-zero destination rectangle stands for the whole surface.
  Rect d = destRect.IsZero() ? Rect{0, 0, desc_.width, desc_.height} : destRect;
  std::vector<uint32_t> pixels;
  if (auto* mem = dynamic_cast<MemorySurface*>(source)) {
    if (mem == this) pixels = pixels_;  // a copy within one surface reads the old pixels
    StretchPixels(mem == this ? pixels : mem->Pixels(), mem->Width(), s, pixels_, desc_.width,
                  desc_.height, d);
    return;
  }
  pixels = src->ReadPixels();
  // Makes pixels read from other surface kinds opaque: 0x00123456 becomes 0xFF123456. The memory
  // path above passes its pixels on with their stored alpha.
  for (auto& p : pixels) p |= 0xFF000000u;
  StretchPixels(pixels, source->Width(), s, pixels_, desc_.width, desc_.height, d);
}

void MemorySurface::DrawText(int32_t x, int32_t y, const std::string& text, bool) {
  CheckFailPoint("DrawText");
  BlendTextImage(pixels_, desc_.width, desc_.height, x, y,
                 forms::RenderText(text, font_, foreColor_));
}

std::vector<uint32_t> MemorySurface::ReadPixels() {
  std::vector<uint32_t> out(pixels_);
  for (auto& p : out) p &= 0xFFFFFF;
  return out;
}

}  // namespace gm::plat
