/*
 * Loads the menu's pictures and makes plain or framed ones in memory. A load that throws a
 * std::exception becomes a reported null, which MenuPictureOr turns into a solid fill; SunkenFrame
 * draws its border, then copies the thumbnail pixel by pixel.
 */
#include "menu/menu_pictures.h"

#include <algorithm>
#include <exception>

#include "platform/core/report.h"

namespace gm {

std::shared_ptr<plat::Image> MenuPictureOrNull(const std::string& path) {
  try {
    return forms::LoadPicture(path);
  } catch (const std::exception& e) {
    // Decoration: the caller chooses a stand-in, and the reason is told, not lost.
    ReportLine(std::string(e.what()) + " (the menu goes on without it)");
    return nullptr;
  }
}

std::shared_ptr<plat::Image> MenuPictureOr(const std::string& path, int w, int h,
                                           forms::Color fill) {
  if (auto loaded = MenuPictureOrNull(path)) return loaded;
  auto plain = std::make_shared<plat::Image>();
  plain->width = w;
  plain->height = h;
  plain->argb.assign(size_t(w) * h, 0xFF000000u | fill);
  return plain;
}

std::shared_ptr<plat::Image> SunkenFrame(const plat::Image& thumb, int size) {
  constexpr uint32_t kShadow = 0xFF808080u, kDarkShadow = 0xFF404040u;
  constexpr uint32_t kHighlight = 0xFFFFFFFFu, kLight = 0xFFC0C0C0u;
  auto framed = std::make_shared<plat::Image>();
  framed->width = size;
  framed->height = size;
  framed->argb.assign(size_t(size) * size, kLight);
  auto at = [&](int x, int y) -> uint32_t& { return framed->argb[size_t(y) * size + x]; };
  for (int i = 0; i < size; ++i) {
    // Outer ring first, inner ring inside it; top and left lines win at the corners.
    at(i, size - 1) = kHighlight;
    at(size - 1, i) = kHighlight;
    at(i, 0) = kShadow;
    at(0, i) = kShadow;
    // The inner ring skips both ends of each side, which belong to the outer ring; this also keeps
    // size - 2 from going below zero when size is 1.
    if (i >= 1 && i < size - 1) {
      at(i, size - 2) = kLight;
      at(size - 2, i) = kLight;
      at(i, 1) = kDarkShadow;
      at(1, i) = kDarkShadow;
    }
  }
  const int inside = std::max(size - 4, 0);
  // A pixel buffer shorter than width x height is not read at all, and the frame stays empty. With
  // size 68 the inside is 64, so a 100 x 50 thumbnail shows its left 64 columns and all 50 rows.
  const bool complete = thumb.argb.size() >= size_t(thumb.width) * std::max(thumb.height, 0);
  const int w = complete ? std::min(thumb.width, inside) : 0;
  const int h = complete ? std::min(thumb.height, inside) : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      at(x + 2, y + 2) = 0xFF000000u | thumb.argb[size_t(y) * thumb.width + x];
  return framed;
}

}  // namespace gm
