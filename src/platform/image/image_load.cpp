// Image files through SDL2_image, converted to 0xAARRGGBB rows, top row first.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/core/error.h"
#include "platform/image/bmp_bitfields.h"
#include "platform/image/image.h"
#include "platform/image/image_limits.h"

namespace gm::plat {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
struct RWCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error("Cannot read image " + path + ": " + why);
}

}  // namespace

Image LoadImageFile(const std::string& path) {
  std::unique_ptr<SDL_RWops, RWCloser> rw(SDL_RWFromFile(path.c_str(), "rb"));
  if (!rw) Fail(path, SDL_GetError());
  unsigned char head[64] = {};
  const size_t n = SDL_RWread(rw.get(), head, 1, sizeof head);
  if (n == 0) Fail(path, "the file is empty or unreadable");
  image_detail::CheckHeaderSize(path, head, n);
  if (auto own = image_detail::DecodeBitfieldBmp(path, head, n)) return std::move(*own);
  if (SDL_RWseek(rw.get(), 0, RW_SEEK_SET) != 0) Fail(path, SDL_GetError());
  SurfaceHandle loaded(IMG_Load_RW(rw.release(), 1));  // closes the file
  if (!loaded) Fail(path, IMG_GetError());
  image_detail::CheckImageSize(path, loaded->w, loaded->h);
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) Fail(path, SDL_GetError());

  Image img;
  img.width = argb->w;
  img.height = argb->h;
  img.argb.resize(static_cast<size_t>(img.width) * img.height);
  if (SDL_LockSurface(argb.get()) != 0) Fail(path, SDL_GetError());
  const auto* src = static_cast<const unsigned char*>(argb->pixels);
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.argb[static_cast<size_t>(y) * img.width],
                src + static_cast<size_t>(y) * argb->pitch, static_cast<size_t>(img.width) * 4);
  SDL_UnlockSurface(argb.get());
  if (image_detail::IsPaddedRgb32Bmp(head, n))
    for (uint32_t& px : img.argb) px |= 0xFF000000u;
  return img;
}

}  // namespace gm::plat
