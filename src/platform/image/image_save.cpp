// Writes pictures as 24-bit BMP, PNG or JPEG, chosen by the path's extension.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/core/ascii.h"
#include "platform/core/error.h"
#include "platform/core/output_file.h"
#include "platform/image/image.h"

namespace gm::plat {

namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfaceHandle = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::string LowerExtension(const std::string& path) {
  // The last dot counts only when it follows the last separator of either style, so
  // "shots.png/frame" yields "" while "a/b.PNG" yields "png".
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return AsciiLowercase(path.substr(dot + 1));
}

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw Error("Cannot write image " + path + ": " + why);
}

// An SDL stream over a growing byte string: the encoders write (and seek back, for the BMP
// header) into memory, and the file is written whole afterwards.
struct MemoryStream {
  // The position may lie past the end after a seek; the next write then fills the gap with zero
  // bytes through resize.
  std::string bytes;
  size_t pos = 0;

  static MemoryStream& Of(SDL_RWops* rw) {
    return *static_cast<MemoryStream*>(rw->hidden.unknown.data1);
  }
  static Sint64 Size(SDL_RWops* rw) { return static_cast<Sint64>(Of(rw).bytes.size()); }
  static Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
    MemoryStream& m = Of(rw);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.pos)
                                                : static_cast<Sint64>(m.bytes.size());
    // SDL_SetError returns -1, which is what a failed seek must report, and the position stays
    // where it was.
    if (base + offset < 0) return SDL_SetError("seek before the start");
    m.pos = static_cast<size_t>(base + offset);
    return static_cast<Sint64>(m.pos);
  }
  static size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
  static size_t Write(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    MemoryStream& m = Of(rw);
    const size_t n = size * count;
    // Grows but never shrinks: after 100 bytes, a seek back to 2 and a write of 4 patches bytes 2
    // to 5, leaves the size at 100 and moves the position to 6.
    if (m.bytes.size() < m.pos + n) m.bytes.resize(m.pos + n);
    std::memcpy(m.bytes.data() + m.pos, data, n);
    m.pos += n;
    return count;
  }
  static int Close(SDL_RWops* rw) {
    // Frees only the SDL_RWops; the byte string belongs to the caller and is still needed after
    // the stream is closed.
    SDL_FreeRW(rw);
    return 0;
  }
};

struct RWCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};

// The stream keeps a bare pointer to m, so m must outlive the returned handle.
std::unique_ptr<SDL_RWops, RWCloser> OpenMemoryStream(MemoryStream& m, const std::string& path) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) Fail(path, SDL_GetError());
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &m;
  rw->size = &MemoryStream::Size;
  rw->seek = &MemoryStream::Seek;
  rw->read = &MemoryStream::Read;
  rw->write = &MemoryStream::Write;
  rw->close = &MemoryStream::Close;
  return std::unique_ptr<SDL_RWops, RWCloser>(rw);
}

}  // namespace

void SaveImageFile(const std::string& path, const Image& image) {
  const std::string ext = LowerExtension(path);
  const bool jpeg = ext == "jpg" || ext == "jpeg";
  if (ext != "bmp" && ext != "png" && !jpeg) Fail(path, "only .bmp, .png and .jpg are written");
  // Width is widened before multiplying, so the pixel count is computed in size_t. A vector
  // shorter than the stated size would let the encoders read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.argb.size() != static_cast<size_t>(image.width) * image.height)
    Fail(path, "the picture's size does not match its pixels");
  // SDL only reads the pixels here; the surface does not own them.
  SurfaceHandle view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.argb.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_ARGB8888));
  if (!view) Fail(path, SDL_GetError());
  MemoryStream encoded;
  {
    // Declared after the string it writes to, and closed at the end of this block, before the
    // bytes are used. The savers get 0 for their free flag, because the handle already closes the
    // stream and a second close would be a double free.
    auto rw = OpenMemoryStream(encoded, path);
    if (jpeg) {
      if (IMG_SaveJPG_RW(view.get(), rw.get(), 0, 95) != 0) Fail(path, IMG_GetError());
    } else if (ext == "png") {
      if (IMG_SavePNG_RW(view.get(), rw.get(), 0) != 0) Fail(path, IMG_GetError());
    } else {
      // Converting drops the alpha channel, so SDL writes 24 bits per pixel; from the ARGB view it
      // would write a 32-bit BMP.
      SurfaceHandle rgb(SDL_ConvertSurfaceFormat(view.get(), SDL_PIXELFORMAT_BGR24, 0));
      if (!rgb) Fail(path, SDL_GetError());
      if (SDL_SaveBMP_RW(rgb.get(), rw.get(), 0) != 0) Fail(path, SDL_GetError());
    }
  }
  // Reached only when the encoder succeeded: each failure above throws first, so no output is
  // started for a picture that could not be encoded.
  WriteOutputFile(path, encoded.bytes);  // whole or not at all
}

}  // namespace gm::plat
