// Writes pictures as 24-bit BMP, PNG or JPEG, chosen by the path's extension.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/core/error.h"
#include "platform/image/image.h"

namespace gm::plat {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string LowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error("Cannot write image " + path + ": " + why);
}

}  // namespace

void SaveImageFile(const std::string& path, const Image& image) {
  const std::string ext = LowerExtension(path);
  const bool jpeg = ext == "jpg" || ext == "jpeg";
  if (ext != "bmp" && ext != "png" && !jpeg) Fail(path, "only .bmp, .png and .jpg are written");
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() != static_cast<size_t>(image.width) * image.height)
    Fail(path, "the picture's size does not match its pixels");
  // SDL only reads the pixels here; the surface does not own them.
  SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.argb.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_ARGB8888));
  if (!view) Fail(path, SDL_GetError());
  if (jpeg) {
    if (IMG_SaveJPG(view.get(), path.c_str(), 95) != 0) Fail(path, IMG_GetError());
    return;
  }
  if (ext == "png") {
    if (IMG_SavePNG(view.get(), path.c_str()) != 0) Fail(path, IMG_GetError());
    return;
  }
  SurfaceHandle rgb(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_BGR24, 0));
  if (!rgb) Fail(path, SDL_GetError());
  if (SDL_SaveBMP(rgb.get(), path.c_str()) != 0) Fail(path, SDL_GetError());
}

}  // namespace gm::plat
