/*
 * Keeps text textures for reuse within a GL context. Get looks a text up by content, font and
 * colour, and renders and uploads it only on a miss. The map finds entries while the list orders
 * them by last use, so both must change together.
 */
#include "platform/ddraw/surface_state.h"

#include "platform/ddraw/gl_window.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

TextCache::~TextCache() {
  for (auto& [key, slot] : entries_) glDeleteTextures(1, &slot.entry.texture);
}

const TextCache::Entry& TextCache::Get(const std::string& text, const forms::Font& font,
                                       uint32_t rgb) {
  Key key{text, font.name, font.size, font.bold, rgb & 0xFFFFFF};
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Splicing moves the node without invalidating the iterator stored in the slot.
    ages_.splice(ages_.begin(), ages_, it->second.age);
    return it->second.entry;
  }
  const forms::TextImage& image = forms::RenderText(text, font, rgb & 0xFFFFFF);
  ++glyphRenders_;
  Entry entry;
  entry.width = image.width;
  entry.height = image.height;
  if (image.width > 0 && image.height > 0 &&
      image.argb.size() >= static_cast<size_t>(image.width) * image.height)
    entry.texture = UploadTexture(image.argb.data(), image.width, image.height);
  // Room is made before the new key is added, so the entry about to be returned is never the one
  // dropped.
  if (entries_.size() >= kCapacity) {
    auto oldest = entries_.find(ages_.back());
    glDeleteTextures(1, &oldest->second.entry.texture);
    entries_.erase(oldest);
    ages_.pop_back();
  }
  ages_.push_front(key);
  auto [it, inserted] = entries_.emplace(key, Slot{entry, ages_.begin()});
  return it->second.entry;
}

QuadPainter& SurfaceState::painter() {
  if (!painter_) painter_ = std::make_unique<QuadPainter>();
  return *painter_;
}

SurfaceState& StateFor(GLWindow& window) {
  return window.contextObjects.Get<SurfaceState>();
}

}  // namespace gm::plat
