// What the surfaces keep per GL context: the rectangle painter and the cache of text textures.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/ddraw/quad_painter.h"
#include "platform/forms/font.h"

namespace gm::plat {

class GLWindow;

// A text drawn once becomes a texture; drawing the same text in the same font and colour again
// uploads nothing and renders no glyph. Least recently used entries go beyond kCapacity.
class TextCache {
 public:
  struct Entry {
    uint32_t texture = 0;
    int width = 0, height = 0;
  };
  static constexpr size_t kCapacity = 256;
  ~TextCache();
  const Entry& Get(const std::string& text, const forms::Font& font, uint32_t rgb);
  // How many times a text had to be rendered to glyphs (tests: an unchanged overlay renders none).
  int GlyphRenders() const { return glyphRenders_; }

 private:
  using Key = std::tuple<std::string, std::string, double, bool, uint32_t>;
  struct Slot {
    Entry entry;
    std::list<Key>::iterator age;
  };
  std::map<Key, Slot> entries_;
  std::list<Key> ages_;  // most recent first
  int glyphRenders_ = 0;
};

class SurfaceState {
 public:
  QuadPainter& painter();
  TextCache& text() { return text_; }

 private:
  std::unique_ptr<QuadPainter> painter_;
  TextCache text_;
};

// The state of a window's context; its context must be current.
SurfaceState& StateFor(GLWindow& window);

}  // namespace gm::plat
