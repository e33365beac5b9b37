// icongen ICONS_DIR UI_DIR
// Draws the game's icon, a wide-eyed ghost on a night-blue tile, at every size the desktop asks
// for: ICONS_DIR/hicolor/<n>x<n>/apps/ghostmaze.png for n = 16, 24, 32, 48, 64, 128 and 256, and
// the window's icon UI_DIR/icon.bmp (64 x 64, 32-bit with alpha). Each size is drawn from the
// shape itself with 4 x 4 samples a pixel, not scaled down from a big picture, so the small
// sizes stay crisp.
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "common/png.h"
#include "common/raster.h"

using namespace gmtools;

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

struct Sample {
  Rgb colour;
  float alpha = 0;
};

bool InRoundedSquare(float x, float y, float margin, float radius) {
  const float lo = margin + radius, hi = 1 - margin - radius;
  const float dx = std::fmax(std::fmax(lo - x, x - hi), 0.f);
  const float dy = std::fmax(std::fmax(lo - y, y - hi), 0.f);
  if (x < margin || y < margin || x > 1 - margin || y > 1 - margin) return false;
  return dx * dx + dy * dy <= radius * radius;
}

bool InEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  const float u = (x - cx) / rx, v = (y - cy) / ry;
  return u * u + v * v <= 1;
}

// The ghost: a round head over a straight body whose hem has three scallops.
bool InGhost(float x, float y) {
  constexpr float cx = 0.5f, headY = 0.44f, r = 0.31f, hem = 0.80f;
  if (y <= headY) return InEllipse(x, y, cx, headY, r, r);
  if (std::fabs(x - cx) > r) return false;
  const float t = (x - (cx - r)) / (2 * r);  // 0..1 across the hem
  const float scallop = 0.06f * std::fabs(std::sin(t * 3 * float(M_PI)));
  return y <= hem + scallop;
}

// The colour at one point of the unit square (y down).
Sample At(float x, float y) {
  if (!InRoundedSquare(x, y, 0.02f, 0.18f)) return {};
  // The tile: night blue, lighter toward the top.
  Sample s{Mix(Hex(0x2a3a8c), Hex(0x0e1433), y), 1};
  if (InGhost(x, y)) {
    s.colour =
        Mix(Hex(0x9ff6ff), Hex(0x22b8d8), std::fmin(std::fmax((y - 0.15f) / 0.7f, 0.f), 1.f));
    for (float ex : {0.39f, 0.61f}) {
      if (InEllipse(x, y, ex, 0.45f, 0.075f, 0.095f)) s.colour = Hex(0xffffff);
      if (InEllipse(x, y, ex + 0.02f, 0.48f, 0.04f, 0.05f)) s.colour = Hex(0x10205a);
    }
  }
  return s;
}

Raster Draw(int n) {
  Raster img(n, n);
  constexpr int kSub = 4;
  for (int py = 0; py < n; ++py)
    for (int px = 0; px < n; ++px) {
      Rgb sum{};
      float cover = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const Sample s = At((px + (sx + 0.5f) / kSub) / n, (py + (sy + 0.5f) / kSub) / n);
          sum = sum + s.colour * s.alpha;
          cover += s.alpha;
        }
      // Colour weighted by coverage, so edge pixels do not darken toward transparent black.
      img.at(px, py) = cover > 0 ? sum * (1 / cover) : Rgb{};
      img.a(px, py) = cover / (kSub * kSub);
    }
  return img;
}

void WriteIconPng(const std::string& path, const Raster& img) {
  std::vector<uint8_t> px;
  px.reserve(size_t(img.w) * img.h * 4);
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x) {
      const Rgb c = img.at(x, y);
      px.insert(px.end(),
                {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(img.alpha[size_t(y) * img.w + x])});
    }
  WritePng(path, img.w, img.h, 4, px);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icongen ICONS_DIR UI_DIR\n");
    return 2;
  }
  try {
    const std::string icons = argv[1], ui = argv[2];
    for (int n : kSizes) {
      const std::string dir =
          icons + "/hicolor/" + std::to_string(n) + "x" + std::to_string(n) + "/apps";
      WriteIconPng(dir + "/ghostmaze.png", Draw(n));
    }
    WriteBmp32(ui + "/icon.bmp", Draw(64));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "icongen: %s\n", e.what());
    return 1;
  }
  return 0;
}
