// Image files through SDL2_image, converted to 0xAARRGGBB rows, top row first.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/error.h"
#include "platform/image/bmp_bitfields.h"
#include "platform/image/image.h"
#include "platform/image/image_limits.h"
#include "platform/image/jpeg_size.h"

namespace gm::plat {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
struct RWCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWHandle = std::unique_ptr<SDL_RWops, RWCloser>;

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw Error("Cannot read image " + name + ": " + why);
}

Image FromSurface(const std::string& name, SDL_Surface* loaded) {
  image_detail::CheckImageSize(name, loaded->w, loaded->h);
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) Fail(name, SDL_GetError());
  Image img;
  img.width = argb->w;
  img.height = argb->h;
  img.argb.resize(static_cast<size_t>(img.width) * img.height);
  if (SDL_LockSurface(argb.get()) != 0) Fail(name, SDL_GetError());
  const auto* src = static_cast<const unsigned char*>(argb->pixels);
  for (int y = 0; y < img.height; ++y)
    std::memcpy(&img.argb[static_cast<size_t>(y) * img.width],
                src + static_cast<size_t>(y) * argb->pitch, static_cast<size_t>(img.width) * 4);
  SDL_UnlockSurface(argb.get());
  return img;
}

// Decodes a whole stream: our own checks on its first bytes, our bit-field decoder where SDL
// has no pixel format, SDL2_image for everything else.
Image Decode(const std::string& name, RWHandle rw) {
  unsigned char head[128] = {};
  const size_t n = SDL_RWread(rw.get(), head, 1, sizeof head);
  if (n == 0) Fail(name, "the file is empty or unreadable");
  const image_detail::ImageKind kind = image_detail::DetectKind(head, n);
  if (kind == image_detail::ImageKind::Unknown) Fail(name, "not a BMP, PNG or JPEG picture");
  image_detail::CheckHeaderSize(name, head, n);
  if (kind == image_detail::ImageKind::Jpeg) image_detail::CheckJpegSize(name, rw.get());
  if (SDL_RWseek(rw.get(), 0, RW_SEEK_SET) != 0) Fail(name, SDL_GetError());

  if (auto layout = image_detail::ParseBitfieldBmp(name, head, n)) {
    const Sint64 size = SDL_RWsize(rw.get());
    if (size < 0 || static_cast<uint64_t>(size) < layout->BytesNeeded())
      Fail(name, "the file is truncated");
    std::vector<unsigned char> bytes(static_cast<size_t>(layout->BytesNeeded()));
    if (SDL_RWread(rw.get(), bytes.data(), 1, bytes.size()) != bytes.size())
      Fail(name, "the file is truncated");
    return image_detail::DecodeBitfieldPixels(name, *layout, bytes.data(), bytes.size());
  }

  // The type named, so that no other loader gets to guess at the stream.
  const char* type = kind == image_detail::ImageKind::Bmp   ? "BMP"
                     : kind == image_detail::ImageKind::Png ? "PNG"
                                                            : "JPG";
  SurfaceHandle loaded(IMG_LoadTyped_RW(rw.release(), 1, type));  // closes the stream
  if (!loaded) Fail(name, IMG_GetError());
  Image img = FromSurface(name, loaded.get());
  if (image_detail::IsPaddedRgb32Bmp(head, n))
    for (uint32_t& px : img.argb) px |= 0xFF000000u;
  return img;
}

}  // namespace

Image LoadImageFile(const std::string& path) {
  RWHandle rw(SDL_RWFromFile(path.c_str(), "rb"));
  if (!rw) Fail(path, SDL_GetError());
  return Decode(path, std::move(rw));
}

Image LoadImageMemory(const std::string& name, const void* data, size_t size) {
  if (size == 0) Fail(name, "the file is empty or unreadable");
  if (size > static_cast<size_t>(INT32_MAX)) Fail(name, "the file is too large");
  RWHandle rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (!rw) Fail(name, SDL_GetError());
  return Decode(name, std::move(rw));
}

}  // namespace gm::plat
