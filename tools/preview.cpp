// preview OUT.png COLUMNS [--tile] FILE.bmp...
// A contact sheet of our own generated BMPs (24-bit, or 32-bit with alpha over a checker
// board) as a PNG, for looking at the art; --tile shows each picture 2 x 2 to reveal seams.
// Reads only the plain uncompressed forms our generators write.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/png.h"

namespace {

// Decodes the named BMPs into RGB buffers, then copies them into a grid of equal cells and saves
// the grid as one PNG. main reads the whole set before laying out the sheet, because the largest
// width and height set the cell size. A bad input throws out of the reader to main, which prints
// the message and returns 1 before the PNG is written.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;  // top row first
};

// Lowest byte first: 36 00 00 00 in hex gives 54. ReadBmp takes its header fields and pixels
// through here, so a truncated file throws instead of reading past the buffer. n may be at most 4.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
  if (at + n > b.size()) throw std::runtime_error("short file");
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(b[at + i]) << (8 * i);
  return v;
}

Picture ReadBmp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  // A file that cannot be opened leaves b empty and fails here too.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw std::runtime_error(path + ": not a BMP");
  const uint32_t off = Le(b, 10, 4);
  Picture p;
  p.w = int(Le(b, 18, 4));
  p.h = int(Le(b, 22, 4));
  const int bpp = int(Le(b, 28, 2));
  // A top-down BMP has a negative height and is refused, so the row flip below can count on
  // bottom-up data.
  if (p.w <= 0 || p.h <= 0 || p.w > 4096 || p.h > 4096 || (bpp != 24 && bpp != 32))
    throw std::runtime_error(path + ": unsupported BMP");
  // Rows are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
  const size_t stride = (size_t(p.w) * (bpp / 8) + 3) & ~size_t(3);
  p.rgb.resize(size_t(p.w) * p.h * 3);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const size_t s = off + size_t(p.h - 1 - y) * stride + size_t(x) * (bpp / 8);
      uint8_t r = uint8_t(Le(b, s + 2, 1)), g = uint8_t(Le(b, s + 1, 1)), bl = uint8_t(Le(b, s, 1));
      if (bpp == 32) {
        const int a = int(Le(b, s + 3, 1));
        const int check = ((x / 4 + y / 4) % 2) ? 200 : 120;
        // Red 200 at alpha 128 over a 120 square gives (25600 + 15240) / 255 = 160.
        r = uint8_t((r * a + check * (255 - a)) / 255);
        g = uint8_t((g * a + check * (255 - a)) / 255);
        bl = uint8_t((bl * a + check * (255 - a)) / 255);
      }
      uint8_t* d = &p.rgb[(size_t(y) * p.w + x) * 3];
      d[0] = r, d[1] = g, d[2] = bl;
    }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: preview OUT.png COLUMNS [--tile] FILE.bmp...\n");
    return 2;
  }
  try {
    // Text that is not a number gives 0, which would divide by zero below.
    const int cols = std::max(1, std::atoi(argv[2]));
    int first = 3, rep = 1;
    if (std::strcmp(argv[3], "--tile") == 0) rep = 2, first = 4;
    std::vector<Picture> pics;
    int cw = 0, ch = 0;
    for (int i = first; i < argc; ++i) {
      pics.push_back(ReadBmp(argv[i]));
      // The extra 4 leaves a 2-pixel margin on both sides.
      cw = std::max(cw, pics.back().w * rep + 4);
      ch = std::max(ch, pics.back().h * rep + 4);
    }
    // Rounds up: 7 pictures in 3 columns need 3 rows.
    const int rows = (int(pics.size()) + cols - 1) / cols;
    Picture sheet;
    sheet.w = cw * std::min<int>(cols, int(pics.size()));
    sheet.h = ch * rows;
    sheet.rgb.assign(size_t(sheet.w) * sheet.h * 3, 40);
    for (size_t k = 0; k < pics.size(); ++k) {
      const Picture& p = pics[k];
      const int ox = int(k % cols) * cw + 2, oy = int(k / cols) * ch + 2;
      for (int y = 0; y < p.h * rep; ++y)
        for (int x = 0; x < p.w * rep; ++x)
          std::memcpy(&sheet.rgb[(size_t(oy + y) * sheet.w + ox + x) * 3],
                      &p.rgb[(size_t(y % p.h) * p.w + x % p.w) * 3], 3);
    }
    gmtools::WritePng(argv[1], sheet.w, sheet.h, 3, sheet.rgb);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "preview: %s\n", e.what());
    return 1;
  }
  return 0;
}
