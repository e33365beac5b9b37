// Pictures from files through SDL2_image (BMP, PNG, JPEG). Untrusted files
// never crash: a missing, truncated or garbage file throws gm::Error naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gm::plat {

// The game's one picture type: loaded files, screenshots, and what the forms' controls show.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
};

// Reads BMP (every layout SDL reads, and bit-field BMPs with any masks), PNG and JPEG, each
// known by its magic bytes and decoded by its own SDL2_image loader; other formats are refused.
// Pictures over 16384 pixels a side or 128 MiB of ARGB pixels, and files too short for their
// headers, are refused from their headers before anything is decoded. The file is read through
// the data-file gate (regular files only, at most 256 MiB). Throws gm::Error naming the file
// and why.
Image LoadImageFile(const std::string& path);
// The same for a file already in memory; name stands for the file in error messages.
Image LoadImageMemory(const std::string& name, const void* data, size_t size);
// Writes a 24-bit BMP, a PNG or a JPEG (by the path's extension, any case); for screenshots and
// generated art. The file appears whole or not at all: it is written beside its path and renamed.
// Throws gm::Error naming the file for another extension or a failed write (a full disk).
void SaveImageFile(const std::string& path, const Image& image);

}  // namespace gm::plat
