// The menu window's pictures: the frame strips, the pointer and the texture thumbnails, read
// from the application folder's Graphics/ui, where the game's art generator lays them.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/forms.h"

namespace gm {

// The picture at path, or, when it is missing or cannot be read, a w x h picture of one opaque
// colour (0x00RRGGBB): the menu's pictures are decoration, and a damaged one is no reason not
// to play.
std::shared_ptr<plat::Image> MenuPictureOr(const std::string& path, int w, int h,
                                           forms::Color fill);

// The picture at path, or null when it is missing or cannot be read.
std::shared_ptr<plat::Image> MenuPictureOrNull(const std::string& path);

// A size x size picture showing thumb at (2, 2) inside a two-pixel sunken border (dark at the
// top and left, light at the bottom and right), as a bordered picture box shows its picture.
// The part of thumb beyond the border's inside is cut off; uncovered inside is button face.
std::shared_ptr<plat::Image> SunkenFrame(const plat::Image& thumb, int size);

}  // namespace gm
