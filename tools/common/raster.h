// A small RGBA picture in floats and the BMP writers for it: what every art generator draws into.
// Pixels are kept top row first; the writers store them bottom-up as BMP wants.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace gmtools {

struct Rgb {
  float r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, float k) {
  return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return a + (b - a) * t;
}
// 0xRRGGBB to floats in 0..1.
inline Rgb Hex(uint32_t c) {
  return {((c >> 16) & 255) / 255.f, ((c >> 8) & 255) / 255.f, (c & 255) / 255.f};
}

struct Raster {
  int w = 0, h = 0;
  std::vector<Rgb> rgb;
  std::vector<float> alpha;  // 1 = opaque

  Raster(int width, int height, Rgb fill = {})
      : w(width), h(height), rgb(size_t(width) * height, fill), alpha(size_t(width) * height, 1) {}
  Rgb& at(int x, int y) { return rgb[size_t(y) * w + x]; }
  Rgb at(int x, int y) const { return rgb[size_t(y) * w + x]; }
  // Wraps coordinates, for textures that repeat.
  Rgb& wrap(int x, int y) { return at(((x % w) + w) % w, ((y % h) + h) % h); }
  float& a(int x, int y) { return alpha[size_t(y) * w + x]; }
  // Blends a colour over pixel (x, y) with coverage t; outside the picture nothing happens.
  void Blend(int x, int y, Rgb c, float t) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    at(x, y) = Mix(at(x, y), c, std::clamp(t, 0.f, 1.f));
  }
};

inline uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

inline void PutLE(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  f.close();  // the last bytes reach the file here: a full disk shows up now
  if (!f) throw std::runtime_error("cannot write " + path);
}

// 24-bit uncompressed BMP: BITMAPINFOHEADER, bottom-up rows padded to four bytes.
inline void WriteBmp24(const std::string& path, const Raster& img) {
  const uint32_t stride = (uint32_t(img.w) * 3 + 3) & ~3u;
  const uint32_t dataSize = stride * uint32_t(img.h);
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLE(out, 54 + dataSize, 4);
  PutLE(out, 0, 4);
  PutLE(out, 54, 4);
  PutLE(out, 40, 4);  // BITMAPINFOHEADER
  PutLE(out, uint32_t(img.w), 4);
  PutLE(out, uint32_t(img.h), 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  PutLE(out, 0, 4);  // BI_RGB
  PutLE(out, dataSize, 4);
  PutLE(out, 2835, 4);  // 72 dpi
  PutLE(out, 2835, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      const Rgb c = img.at(x, y);
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
    }
    for (uint32_t p = uint32_t(img.w) * 3; p < stride; ++p) out.push_back(0);
  }
  WriteFile(path, out);
}

// 32-bit BMP with an alpha channel: BITMAPV4HEADER with BI_BITFIELDS masks, bottom-up.
inline void WriteBmp32(const std::string& path, const Raster& img) {
  const uint32_t header = 14 + 108;
  const uint32_t dataSize = uint32_t(img.w) * uint32_t(img.h) * 4;
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  PutLE(out, header + dataSize, 4);
  PutLE(out, 0, 4);
  PutLE(out, header, 4);
  PutLE(out, 108, 4);  // BITMAPV4HEADER
  PutLE(out, uint32_t(img.w), 4);
  PutLE(out, uint32_t(img.h), 4);
  PutLE(out, 1, 2);
  PutLE(out, 32, 2);
  PutLE(out, 3, 4);  // BI_BITFIELDS
  PutLE(out, dataSize, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 2835, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0, 4);
  PutLE(out, 0x00FF0000u, 4);                          // red mask
  PutLE(out, 0x0000FF00u, 4);                          // green
  PutLE(out, 0x000000FFu, 4);                          // blue
  PutLE(out, 0xFF000000u, 4);                          // alpha
  PutLE(out, 0x73524742u, 4);                          // LCS_sRGB
  for (int i = 0; i < 36 + 12; ++i) out.push_back(0);  // end points and gamma: unused
  for (int y = img.h - 1; y >= 0; --y) {
    for (int x = 0; x < img.w; ++x) {
      const Rgb c = img.at(x, y);
      const float al = img.alpha[size_t(y) * img.w + x];
      out.push_back(ToByte(c.b));
      out.push_back(ToByte(c.g));
      out.push_back(ToByte(c.r));
      out.push_back(ToByte(al));
    }
  }
  WriteFile(path, out);
}

}  // namespace gmtools
