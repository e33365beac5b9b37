// Image files through SDL2_image, converted to 0xAARRGGBB rows, top row first.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/data_file.h"
#include "platform/image/bmp_bitfields.h"
#include "platform/image/image.h"
#include "platform/image/image_limits.h"

namespace gm::plat {

namespace {

using image_detail::Fail;
using image_detail::ImageKind;

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
struct RWCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using RWHandle = std::unique_ptr<SDL_RWops, RWCloser>;

// The one decoder for each kind, never a loader that guesses the type: SDL2_image would try
// its other formats (SVG, XCF, TGA...) on a stream its own test does not take for the named one.
SDL_Surface* DecodeWithSdl(ImageKind kind, SDL_RWops* rw) {
  switch (kind) {
    case ImageKind::Bmp:
      return IMG_LoadBMP_RW(rw);
    case ImageKind::Png:
      return IMG_LoadPNG_RW(rw);
    case ImageKind::Jpeg:
      return IMG_LoadJPG_RW(rw);
    case ImageKind::Unknown:
      break;
  }
  return nullptr;
}

// The decoder's surface as ARGB rows. The decoded surface is freed before the rows are copied,
// so at most two whole pictures are held at once.
Image FromSurface(const std::string& name, SurfaceHandle loaded) {
  image_detail::CheckImageSize(name, loaded->w, loaded->h);
  SurfaceHandle argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) Fail(name, SDL_GetError());
  loaded.reset();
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

// Decodes a whole file: the gate on its kind and header first, our bit-field decoder where SDL
// has no pixel format, the kind's own SDL2_image decoder for everything else.
Image Decode(const std::string& name, const unsigned char* data, size_t size) {
  if (size == 0) Fail(name, "the file is empty or unreadable");
  const ImageKind kind = image_detail::DetectKind(data, size);
  image_detail::CheckHeader(name, kind, data, size);  // refuses every other kind
  bool opaque = false;
  if (kind == ImageKind::Bmp) {
    const image_detail::BmpHeader bmp = image_detail::ReadBmpHeader(data);
    if (auto layout = image_detail::ParseBitfieldBmp(name, bmp, data, size))
      return image_detail::DecodeBitfieldPixels(name, *layout, data, size);
    opaque = image_detail::IsPaddedRgb32Bmp(bmp);
  }

  if (size > static_cast<size_t>(INT_MAX)) Fail(name, "the file is too large");
  RWHandle rw(SDL_RWFromConstMem(data, static_cast<int>(size)));
  if (!rw) Fail(name, SDL_GetError());
  SurfaceHandle loaded(DecodeWithSdl(kind, rw.get()));
  if (!loaded) Fail(name, IMG_GetError());
  Image img = FromSurface(name, std::move(loaded));
  if (opaque)
    for (uint32_t& px : img.argb) px |= 0xFF000000u;
  return img;
}

}  // namespace

Image LoadImageFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadDataFile(path, kPictureFileLimit);
  return Decode(path, bytes.data(), bytes.size());
}

Image LoadImageMemory(const std::string& name, const void* data, size_t size) {
  return Decode(name, static_cast<const unsigned char*>(data), size);
}

}  // namespace gm::plat
