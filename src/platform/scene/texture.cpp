// Textures (pixels read once from an image file) and packed colours.
#include <string>

#include "platform/core/error.h"
#include "platform/image/image.h"
#include "platform/scene/scene.h"

namespace gm::plat {

// Makes textures from an image file or from ready pixels; both go through the size check in
// FromPixels, and only a file's texture gets a path.
TexturePtr Texture::FromFile(const std::string& path, const std::string& name) {
  Image img = LoadImageFile(path);
  auto t = FromPixels(name, img.width, img.height, std::move(img.argb));
  t->path_ = path;
  return t;
}

TexturePtr Texture::FromPixels(std::string name, int w, int h, std::vector<uint32_t> argb) {
  // The sign tests matter: converted to size_t, -2 x -3 would wrap round to 6 and match six
  // pixels.
  if (w <= 0 || h <= 0 || argb.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    throw Error("Texture " + name + ": " + std::to_string(w) + " x " + std::to_string(h) +
                " does not match " + std::to_string(argb.size()) + " pixels");
  auto t = std::make_shared<Texture>();
  t->name_ = std::move(name);
  t->width_ = w;
  t->height_ = h;
  t->pixels_ = std::move(argb);
  return t;
}

}  // namespace gm::plat
