#include "platform/image/jpeg_size.h"

#include <SDL.h>

#include "platform/core/error.h"
#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

namespace {

[[noreturn]] void Fail(const std::string& name, const std::string& why) {
  throw Error("Cannot read image " + name + ": " + why);
}

bool IsFrameHeader(unsigned m) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

}  // namespace

void CheckJpegSize(const std::string& name, SDL_RWops* rw) {
  unsigned char b[8];
  if (SDL_RWseek(rw, 2, RW_SEEK_SET) != 2) Fail(name, "the JPEG stream is truncated");
  // Each pass reads one marker and skips its segment; real files have a few dozen.
  for (int segments = 0; segments < 100000; ++segments) {
    if (SDL_RWread(rw, b, 1, 2) != 2) Fail(name, "the JPEG stream ends before its frame header");
    if (b[0] != 0xFF) Fail(name, "a JPEG marker is broken");
    unsigned marker = b[1];
    while (marker == 0xFF) {  // fill bytes before a marker
      if (SDL_RWread(rw, b, 1, 1) != 1) Fail(name, "the JPEG stream is truncated");
      marker = b[0];
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
      Fail(name, "the JPEG stream has no frame header before its data");
    if (SDL_RWread(rw, b, 1, 2) != 2) Fail(name, "the JPEG stream is truncated");
    const unsigned length = unsigned(b[0]) << 8 | b[1];
    if (length < 2) Fail(name, "a JPEG segment length is broken");
    if (IsFrameHeader(marker)) {
      if (length < 7 || SDL_RWread(rw, b, 1, 5) != 5) Fail(name, "the JPEG frame header is short");
      CheckImageSize(name, unsigned(b[3]) << 8 | b[4], unsigned(b[1]) << 8 | b[2]);
      return;
    }
    if (SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) Fail(name, "the JPEG stream is truncated");
  }
  Fail(name, "the JPEG stream has too many segments");
}

}  // namespace gm::plat::image_detail
