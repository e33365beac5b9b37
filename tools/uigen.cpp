// uigen OUT_UI_DIR
// Writes the splash's 600 x 500 title picture (title.bmp), the menu's frame strips
// (strip_left.bmp and strip_right.bmp 5 x 331, strip_top.bmp and strip_bottom.bmp 474 x 5) and
// its 32 x 32 mouse pointer (pointer.bmp, 32-bit with alpha, hot spot at the top left corner).
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "common/raster.h"

using namespace gmtools;

namespace {

// Our blocky 5 x 7 lettering; only the letters of the title.
struct Glyph {
  char c;
  const char* rows[7];
};
const Glyph kFont[] = {
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
};

const Glyph* FindGlyph(char c) {
  for (const Glyph& g : kFont)
    if (g.c == c) return &g;
  return nullptr;
}

// Each lit cell of the font becomes a bevelled block: light top-left, dark bottom-right, the
// colour running from gold at the top of the letter to orange at its foot.
void DrawText(Raster& img, const std::string& text, int left, int top, int block) {
  int x0 = left;
  for (char c : text) {
    if (const Glyph* g = FindGlyph(c)) {
      for (int r = 0; r < 7; ++r)
        for (int col = 0; col < 5; ++col) {
          if (g->rows[r][col] != '#') continue;
          const Rgb face = Mix(Hex(0xffe14a), Hex(0xff7a1a), r / 6.f);
          for (int y = 0; y < block; ++y)
            for (int x = 0; x < block; ++x) {
              // Bevel only the letter's outline, so that neighbouring blocks merge.
              const auto lit = [&](int rr, int cc) {
                return rr >= 0 && rr < 7 && cc >= 0 && cc < 5 && g->rows[rr][cc] == '#';
              };
              Rgb px = face;
              if ((y < 2 && !lit(r - 1, col)) || (x < 2 && !lit(r, col - 1)))
                px = Mix(face, Hex(0xffffff), 0.45f);
              if ((y >= block - 2 && !lit(r + 1, col)) || (x >= block - 2 && !lit(r, col + 1)))
                px = face * 0.55f;
              img.Blend(x0 + col * block + x, top + r * block + y, px, 1);
            }
        }
    }
    x0 += 6 * block;
  }
}

// Anti-aliased fill of a shape given as an inside test, 4 x 4 samples per pixel.
void FillShape(Raster& img, int x0, int y0, int x1, int y1, Rgb colour,
               const std::function<bool(float, float)>& inside) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
      if (hits) img.Blend(x, y, colour, hits / 16.f);
    }
}

// The ghost: a dome over a body whose hem waves in three scallops, with two eyes looking left.
bool InGhost(float x, float y, float cx, float top, float r, float hem) {
  const float cy = top + r;
  if (y < cy) return std::hypot(x - cx, y - cy) <= r;
  if (std::fabs(x - cx) > r) return false;
  const float t = (x - (cx - r)) / (2 * r);  // 0..1 across the hem
  const float wave = 0.5f * (1 + std::cos(t * 2 * 3.14159265f * 3));
  return y <= hem - wave * r * 0.28f;
}

Raster Title() {
  Raster img(600, 500, Hex(0x000000));
  const float cx = 300, top = 28, r = 78, hem = 222;
  // A soft blue glow around the ghost.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const float d = std::hypot(x - cx, (y - 140) * 1.1f);
      img.Blend(x, y, Hex(0x1d3f7a), std::exp(-d * d / (2 * 95 * 95)) * 0.6f);
    }
  FillShape(img, 200, 20, 400, 230, Hex(0xe8f4ff),
            [&](float x, float y) { return InGhost(x, y, cx, top, r, hem); });
  // Shade the ghost's right side so it reads round.
  for (int y = 20; y < 230; ++y)
    for (int x = 300; x < 390; ++x)
      if (InGhost(x + 0.5f, y + 0.5f, cx, top, r, hem))
        img.Blend(x, y, Hex(0x9fb7d6), (x - 300) / 90.f * 0.6f);
  for (float ex : {cx - 30.f, cx + 22.f}) {
    FillShape(img, int(ex) - 18, 80, int(ex) + 18, 130, Hex(0xffffff), [&](float x, float y) {
      return std::pow((x - ex) / 15, 2.f) + std::pow((y - 105) / 21, 2.f) <= 1;
    });
    FillShape(img, int(ex) - 14, 90, int(ex) + 6, 125, Hex(0x1a2a8c),
              [&](float x, float y) { return std::hypot(x - (ex - 6), y - 110) <= 8; });
  }
  DrawText(img, "GHOST MAZE", (600 - (10 * 54 - 9)) / 2, 292, 9);
  // A trail of coins under the title.
  for (int i = 0; i < 9; ++i) {
    const float x = 108 + i * 48.f, y = 420;
    FillShape(img, int(x) - 12, int(y) - 12, int(x) + 12, int(y) + 12, Hex(0xd9a400),
              [&](float px, float py) { return std::hypot(px - x, py - y) <= 9; });
    FillShape(img, int(x) - 12, int(y) - 12, int(x) + 12, int(y) + 12, Hex(0xfff07a),
              [&](float px, float py) { return std::hypot(px - x + 2, py - y + 2) <= 5; });
  }
  return img;
}

// The menu frame: a gold bar, bright along its middle, with a dark bead every 12 pixels.
Raster Strip(int w, int h) {
  Raster img(w, h);
  const bool vertical = h > w;
  const int across = vertical ? w : h, along = vertical ? h : w;
  for (int a = 0; a < along; ++a)
    for (int c = 0; c < across; ++c) {
      const float t = std::fabs(c - (across - 1) / 2.f) / (across / 2.f);
      Rgb col = Mix(Hex(0xffe27a), Hex(0x8a5a00), t);
      if (a % 12 == 6 && t < 0.5f) col = Hex(0x5a3000);
      img.at(vertical ? c : a, vertical ? a : c) = col;
    }
  return img;
}

// An arrow pointer, white with a black outline; the hot spot is pixel (0, 0).
Raster Pointer() {
  const std::vector<std::pair<float, float>> poly = {
      {0.5f, 0.5f}, {0.5f, 23}, {6, 18}, {10.5f, 27}, {14.5f, 25}, {10, 16.5f}, {17, 16.5f}};
  const auto inside = [&](float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const auto [xi, yi] = poly[i];
      const auto [xj, yj] = poly[j];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in;
  };
  Raster img(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      int fill = 0, edge = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
          if (inside(px, py)) {
            ++fill;
          } else {
            for (auto [dx, dy] : {std::pair{1.2f, 0.f}, {-1.2f, 0.f}, {0.f, 1.2f}, {0.f, -1.2f}})
              if (inside(px + dx, py + dy)) {
                ++edge;
                break;
              }
          }
        }
      const float f = fill / 16.f, e = edge / 16.f;
      img.a(x, y) = std::min(1.f, f + e);
      img.at(x, y) =
          f + e > 0 ? Mix(Hex(0x000000), Mix(Hex(0xffffff), Hex(0xbfe3ff), y / 27.f), f / (f + e))
                    : Hex(0x000000);
    }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: uigen OUT_UI_DIR\n");
    return 2;
  }
  const std::string ui = argv[1];
  try {
    WriteBmp24(ui + "/title.bmp", Title());
    WriteBmp24(ui + "/strip_left.bmp", Strip(5, 331));
    WriteBmp24(ui + "/strip_right.bmp", Strip(5, 331));
    WriteBmp24(ui + "/strip_top.bmp", Strip(474, 5));
    WriteBmp24(ui + "/strip_bottom.bmp", Strip(474, 5));
    WriteBmp32(ui + "/pointer.bmp", Pointer());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "uigen: %s\n", e.what());
    return 1;
  }
  return 0;
}
