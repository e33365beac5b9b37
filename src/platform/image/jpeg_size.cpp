#include "platform/image/jpeg_size.h"

#include "platform/image/image_limits.h"

namespace gm::plat::image_detail {

namespace {

bool IsFrameHeader(unsigned m) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Frames whose scans refine the whole picture in passes: the decoder keeps every coefficient.
bool IsMultiScan(unsigned m) {
  return m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
}

}  // namespace

void CheckJpegHeader(const std::string& name, const unsigned char* data, size_t n) {
  size_t pos = 2;  // after the start-of-image marker
  const auto need = [&](size_t bytes, const char* why) {
    if (n - pos < bytes) Fail(name, why);
  };
  if (n < 2) Fail(name, "the JPEG stream is truncated");
  // Each pass reads one marker and skips its segment; real files have a few dozen.
  for (int segments = 0; segments < 100000; ++segments) {
    need(2, "the JPEG stream ends before its frame header");
    if (data[pos] != 0xFF) Fail(name, "a JPEG marker is broken");
    ++pos;
    while (data[pos] == 0xFF) {  // fill bytes before a marker
      ++pos;
      need(1, "the JPEG stream is truncated");
    }
    const unsigned marker = data[pos++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA)
      Fail(name, "the JPEG stream has no frame header before its data");
    need(2, "the JPEG stream is truncated");
    const size_t length = size_t(data[pos]) << 8 | data[pos + 1];
    if (length < 2) Fail(name, "a JPEG segment length is broken");
    if (IsFrameHeader(marker)) {
      if (length < 8 || n - pos < 8) Fail(name, "the JPEG frame header is short");
      const unsigned char* f = data + pos + 2;  // precision, height, width, components
      const int64_t height = f[1] << 8 | f[2], width = f[3] << 8 | f[4];
      const int components = f[5];
      CheckImageSize(name, width, height);
      if (components != 1 && components != 3 && components != 4)
        Fail(name, "a JPEG of " + std::to_string(components) + " colour components");
      // Sixteen-bit coefficients for every component of every pixel.
      if (IsMultiScan(marker) && width * height * components * 2 > kMaxPixelBytes)
        Fail(name, "size " + std::to_string(width) + " x " + std::to_string(height) +
                       " is too large for a progressive JPEG");
      return;
    }
    need(length, "the JPEG stream ends before its frame header");
    pos += length;
  }
  Fail(name, "the JPEG stream has too many segments");
}

}  // namespace gm::plat::image_detail
