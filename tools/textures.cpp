// Procedural materials. Everything here repeats with period 128: bond patterns use whole
// numbers of blocks per row and rows per picture, noise wraps, scattered shapes are stamped
// with wrap-around.
#include "textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/noise.h"

namespace gmtools {
namespace {

// Paints wall materials as pure functions of pixel position and fixed seeds, so a rerun gives the
// same pictures. Painted picks a material by number; the per-pixel ones go through Paint, while
// the hedge builds its own raster because its leaves overlap. Layout helpers first tell a pixel
// which block or stone it is in and how far it is from the joint, and the block's id then seeds
// its colour. Painters may overshoot the 0 to 1 colour range, since PaintMaterial clamps the
// finished picture before the crossing face and thumbnail are derived from it.
constexpr int N = kTextureSize;
constexpr float kPi = 3.14159265f;

// Where a pixel falls in a running bond of blocks bw x bh, every other row shifted by
// shift * bw. Blocks per row and rows must divide the picture for the bond to tile.
struct BondCell {
  int id;        // distinct per block
  float lx, ly;  // position inside the block, pixels
  float edge;    // distance to the nearest joint, pixels
};
// With 32 x 16 blocks and shift 0.5, pixel (120, 20) is in row 1, so it moves by 16 to 136 and
// wraps to 8: column 0, lx 8.5, ly 4.5, edge 4.5, id 64. As the shift alternates by row, a shifted
// bond also needs an even number of rows to tile vertically. Ids stay distinct up to 64 columns.
BondCell Bond(int x, int y, int bw, int bh, float shift) {
  const int row = y / bh;
  const int offset = int(std::lround((row % 2) * shift * bw));
  const int sx = (x + offset) % N;
  const int col = sx / bw;
  // The half pixel measures from pixel centres, which makes opposite joints equally wide.
  const float lx = float(sx - col * bw) + 0.5f, ly = float(y - row * bh) + 0.5f;
  const float edge = std::min(std::min(lx, bw - lx), std::min(ly, bh - ly));
  return {row * 64 + col, lx, ly, edge};
}

// Wrapping feature points for cobbles: the nearest and second nearest distances and the id of
// the nearest point, on a grid of cells x cells.
struct Voronoi {
  float d1, d2;
  int id;
};
// Holds one jittered point per cell and searches two cells out in each direction, so neighbours
// across a cell border are found.
Voronoi NearestPoints(float x, float y, int cells, uint32_t seed) {
  const float cs = float(N) / cells;
  const int cx = int(x / cs), cy = int(y / cs);
  Voronoi v{1e9f, 1e9f, 0};
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      const int gx = cx + i, gy = cy + j;
      // The hash and id use the wrapped cell, the position below the unwrapped one. With 6 cells,
      // gx = -1 borrows the jitter of cell 5 but lies left of the picture, so stones continue
      // across the border.
      const int wx = ((gx % cells) + cells) % cells, wy = ((gy % cells) + cells) % cells;
      const float px = (gx + 0.2f + 0.6f * Hash01(wx, wy, seed)) * cs;
      const float py = (gy + 0.2f + 0.6f * Hash01(wx, wy, seed + 7)) * cs;
      const float d = std::hypot(px - x, py - y);
      if (d < v.d1) {
        // The old nearest must move to second place before it is overwritten.
        v.d2 = v.d1;
        v.d1 = d;
        v.id = wy * cells + wx;
      } else if (d < v.d2) {
        v.d2 = d;
      }
    }
  return v;
}

// Eased step from 0 at e0 to 1 at e1, which must differ. Smooth(0.5, 2.5, 1) has t = 0.25 and
// gives about 0.16.
float Smooth(float e0, float e1, float v) {
  const float t = std::clamp((v - e0) / (e1 - e0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

using Painter = std::function<Rgb(int x, int y)>;
Raster Paint(const Painter& p) {
  Raster img(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) img.at(x, y) = p(x, y);
  return img;
}

// Masonry: blocks with a per-block tint, noise, a bevel lit from the top left and mortar.
Rgb Masonry(const BondCell& c, int x, int y, Rgb base, Rgb mortar, float vary, float joint,
            uint32_t seed) {
  // The tint is centred on 1: a vary of 0.3 gives 0.85 to 1.15.
  const float tint = 1 + vary * (Hash01(c.id, 3, seed) - 0.5f);
  const float grain = Fbm(x, y, N, 8, 4, seed);
  Rgb col = base * (tint * (0.8f + 0.4f * grain));
  const float bevel = joint + 2.5f;
  if (c.edge < bevel) {
    // Top and left are tested first, so the corners they share with the dark sides come out lit.
    const bool lit = c.ly < bevel || c.lx < bevel;
    col = col * (lit ? 1.12f : 0.78f);
  }
  // m is the share of mortar. For a joint of 1.5, edge 0.5 gives 1, edge 1.5 gives 0.5 and edge
  // 2.5 gives 0, so the mortar also covers the inner part of the bevel.
  const float m = 1 - Smooth(joint - 0.5f, joint + 0.5f, c.edge);
  return Mix(col, mortar * (0.85f + 0.3f * Fbm(x, y, N, 32, 2, seed + 9)), m);
}

Rgb Bricks(int x, int y) {
  const BondCell c = Bond(x, y, 32, 16, 0.5f);
  // The hash's second argument differs from the one in Masonry, so hue and brightness vary
  // independently.
  Rgb base = Mix(Hex(0x9a3b26), Hex(0xb5633e), Hash01(c.id, 1, 11));
  return Masonry(c, x, y, base, Hex(0xbdb5a6), 0.3f, 1.5f, 11);
}

Rgb StoneBlocks(int x, int y) {
  const BondCell c = Bond(x, y, 64, 32, 0.5f);
  return Masonry(c, x, y, Hex(0x8c8a86), Hex(0x3b3936), 0.35f, 1.5f, 21);
}

Rgb OakPlanks(int x, int y) {
  // Four planks along v, each with its own butt joint.
  const int plank = x / 32;
  const int jointAt = int(Hash01(plank, 0, 31) * N);
  // Distance below the plank's joint, wrapped; adding N keeps it from going negative. Values 0 and
  // 127 both draw as joint, a line two pixels high.
  const int ly = (y - jointAt + N) % N;
  const float lx = float(x % 32) + 0.5f;
  const float tone = Hash01(plank, 1, 31);
  // A seed per plank breaks the grain at plank borders. The noise then bends the phase of the sine
  // below, turning straight stripes into wavy ones.
  const float grain = Fbm(x * 1.f, y * 1.f, N, 4, 3, 37 + plank);
  const float rings = 0.5f + 0.5f * std::sin((lx * 0.9f + grain * 14.f + plank * 3) * 0.8f);
  Rgb col = Mix(Hex(0x8a5a2e), Hex(0xb98447), 0.35f * tone + 0.45f * rings);
  col = col * (0.85f + 0.25f * Fbm(x, y, N, 16, 3, 41));
  const float side = std::min(lx, 32 - lx);
  if (side < 1.2f || ly < 1 || ly > N - 2)
    col = Hex(0x3a2412);
  else if (side < 2.5f)
    col = col * 0.85f;
  return col;
}

Rgb GlazedTiles(int x, int y) {
  const BondCell c = Bond(x, y, 32, 32, 0.f);
  const float shade = 0.92f + 0.12f * Hash01(c.id, 2, 51);
  Rgb col = Mix(Hex(0x2c6f8e), Hex(0x3d8fb0), Hash01(c.id, 4, 51)) * shade;
  // A diagonal highlight, strongest where lx + ly = 20 and down to about 0.13 nine pixels further
  // on.
  const float gloss = std::exp(-std::pow((c.lx + c.ly - 20) / 9.f, 2.f)) * 0.35f;
  col = col + Rgb{gloss, gloss, gloss};
  col = col * (0.95f + 0.1f * Fbm(x, y, N, 16, 2, 53));
  // With pixel centres at 0.5, 1.5 and so on, this darkens just the ring at 2.5 that stays
  // visible; the two outside it become grout.
  if (c.edge < 3.5f) col = col * (0.85f + 0.04f * c.edge);
  return c.edge < 1.6f ? Hex(0xd8d4cc) : col;
}

Raster Hedge() {
  Raster img(N, N, Hex(0x14300f));
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      img.at(x, y) = img.at(x, y) * (0.6f + 0.8f * Fbm(x, y, N, 8, 3, 61));
  // Leaves: small ellipses in many greens, stamped with wrap-around, deeper ones darker.
  for (int i = 0; i < 1400; ++i) {
    const float cx = Hash01(i, 0, 63) * N, cy = Hash01(i, 1, 63) * N;
    const float ang = Hash01(i, 2, 63) * kPi;
    const float len = 2.5f + 2.5f * Hash01(i, 3, 63), wid = len * 0.5f;
    // Later leaves are painted over earlier ones and are brighter, so the order of the loop gives
    // the depth.
    const float depth = float(i) / 1400;
    const Rgb leaf = Mix(Hex(0x2f6b1f), Hex(0x6fa83a), Hash01(i, 4, 63)) * (0.55f + 0.5f * depth);
    const float ca = std::cos(ang), sa = std::sin(ang);
    // Half-length is at most 5, so a leaf turned to any angle fits in this window.
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const float u = (dx * ca + dy * sa) / len, v = (-dx * sa + dy * ca) / wid;
        const float r = u * u + v * v;
        if (r < 1) {
          const int px = int(cx) + dx, py = int(cy) + dy;
          img.wrap(px, py) = Mix(img.wrap(px, py), leaf * (1.05f - 0.3f * r), 0.9f);
        }
      }
  }
  return img;
}

Rgb DiamondPlate(int x, int y) {
  Rgb col = Hex(0x9aa0a6) * (0.9f + 0.15f * Fbm(x * 0.25f, y * 4.f, N, 4, 3, 71));
  // Raised diamonds on a 16-pixel lattice, alternate rows turned the other way.
  const int cx = x / 16, cy = y / 16;
  const float lx = (x % 16) - 7.5f, ly = (y % 16) - 7.5f;
  const bool flip = (cx + cy) % 2;
  // Coordinates turned by 45 degrees: u runs along the bar and v across it. The half with negative
  // v is brightened and the other darkened, which makes the bar look raised.
  const float u = (flip ? lx + ly : lx - ly) / 1.414f, v = (flip ? lx - ly : lx + ly) / 1.414f;
  if (std::fabs(u) < 6 && std::fabs(v) < 1.6f) col = col * (v < 0 ? 1.3f : 0.7f);
  // Plate seams every 64 pixels.
  const int sx = x % 64, sy = y % 64;
  if (sx == 0 || sy == 0)
    col = Hex(0x2a2c2e);
  else if (sx == 1 || sy == 1)
    col = col * 1.25f;
  return col;
}

Rgb Marble(int x, int y) {
  const float turb = Fbm(x, y, N, 4, 5, 81);
  // The phase makes two whole turns over the picture, and three in the next line; a fractional
  // count would break the tiling.
  const float vein = std::fabs(std::sin((x + y) * 2 * kPi / N * 2 + turb * 9.f));
  const float fine = std::fabs(std::sin((x - y) * 2 * kPi / N * 3 + Fbm(x, y, N, 8, 4, 83) * 7));
  Rgb col = Mix(Hex(0xe9e6e0), Hex(0xd7d2c8), Fbm(x, y, N, 8, 3, 85));
  // Veins lie where the sine crosses zero. The power keeps them thin: at vein 0.5 only 1/64 of the
  // strength is left. The fine set uses 16 for still thinner lines.
  col = Mix(col, Hex(0x5a5652), std::pow(1 - vein, 6.f) * 0.85f);
  col = Mix(col, Hex(0x9a948c), std::pow(1 - fine, 16.f) * 0.5f);
  if (x % 64 == 0 || y % 64 == 0) col = col * 0.8f;  // slab joints
  return col;
}

Rgb Cobbles(int x, int y) {
  const Voronoi v = NearestPoints(x + 0.5f, y + 0.5f, 6, 91);
  // Zero on the border between two stones, whatever their size, so it can serve as the joint
  // distance.
  const float gap = v.d2 - v.d1;
  Rgb stone = Mix(Hex(0x8a8072), Hex(0xbcae98), Hash01(v.id, 1, 91));
  // Full brightness up to 3 pixels from the stone's point, falling to 0.55 at 12.
  const float dome = std::clamp(1.15f - v.d1 / 20.f, 0.55f, 1.f);
  stone = stone * (dome * (0.8f + 0.35f * Fbm(x, y, N, 16, 3, 93)));
  return Mix(Hex(0x3a342c), stone, Smooth(0.5f, 2.5f, gap));
}

Rgb Sandstone(int x, int y) {
  const BondCell c = Bond(x, y, 64, 32, 0.5f);
  // Layers follow the picture's y rather than the block's, so they run on through the joints,
  // about 11 pixels apart.
  const float layers = 0.5f + 0.5f * std::sin((y + Fbm(x, y, N, 4, 3, 101) * 18) * 0.55f);
  const Rgb base = Mix(Hex(0xc99a5b), Hex(0xe0b878), layers * 0.7f);
  return Masonry(c, x, y, base, Hex(0x8f7652), 0.25f, 1.2f, 103);
}

Rgb MossyStone(int x, int y) {
  // Irregular rows: four blocks of 32 per row, each row shifted by its own amount.
  const int row = y / 32;
  const int shift = int(Hash01(row, 0, 111) * 32);
  // Four blocks fill the row exactly, so it still wraps under an arbitrary shift. Masonry gets sx
  // to move the grain with the blocks; the moss uses x and grows across rows unbroken.
  const int sx = (x + shift) % N;
  const BondCell c = Bond(sx, y, 32, 32, 0.f);
  Rgb col = Masonry(c, sx, y, Hex(0x74766c), Hex(0x2e3328), 0.3f, 1.8f, 113);
  // Joints attract moss: noise of 0.5 gives none inside a block, but near a joint it counts as 0.6
  // and gives about 0.35.
  const float moss = Smooth(0.56f, 0.66f, Fbm(x, y, N, 8, 4, 117) + (c.edge < 4 ? 0.1f : 0));
  const Rgb green = Mix(Hex(0x3f5f1c), Hex(0x6d8c2a), Fbm(x, y, N, 32, 2, 119));
  return Mix(col, green, moss * 0.9f);
}

Rgb RivetedIron(int x, int y) {
  const BondCell c = Bond(x, y, 64, 32, 0.f);
  Rgb col = Hex(0x4a4d52) * (0.85f + 0.2f * Hash01(c.id, 1, 121));
  const float rust = Smooth(0.45f, 0.7f, Fbm(x, y, N, 8, 4, 123));
  col = Mix(col, Hex(0x7a3f1d) * (0.8f + 0.4f * Fbm(x, y, N, 32, 2, 125)), rust * 0.75f);
  // Rivets along the plate edges, every 16 pixels.
  const float ry = c.ly < 16 ? 4.5f : 27.5f;
  // Snaps to the nearest rivet centre, at 8, 24, 40 or 56: lx 30 goes to 24.
  const float rx = std::round((c.lx - 8) / 16) * 16 + 8;
  const float d = std::hypot(c.lx - rx, c.ly - ry);
  if (d < 2.6f)
    col = Mix(Hex(0x8a8e94), Hex(0x2a2b2e), (c.lx - rx + c.ly - ry + 3) / 6);
  else if (d < 3.4f)
    col = col * 0.55f;
  if (c.edge < 1)
    col = Hex(0x1c1d1f);
  else if (c.edge < 2)
    col = col * 1.2f;
  return col;
}

Rgb Parquet(int x, int y) {
  // Basket weave: 32-pixel squares of four 8-pixel strips, turned alternately.
  const int sq = (x / 32 + y / 32) % 2;
  const int lx = x % 32, ly = y % 32;
  const int strip = sq ? lx / 8 : ly / 8;
  const float along = sq ? ly : lx, across = (sq ? lx : ly) % 8 + 0.5f;
  // Square column, square row and strip each run from 0 to 3, so these ids do not collide.
  const int id = (x / 32) * 16 + (y / 32) * 4 + strip;
  const Rgb wood = Mix(Hex(0x9b6a35), Hex(0xc8955a), Hash01(id, 0, 131));
  const float grain =
      0.5f + 0.5f * std::sin(across * 1.3f + along * 0.1f + Fbm(x, y, N, 8, 3, 133 + sq) * 10);
  Rgb col = wood * (0.8f + 0.25f * grain);
  // Darkens one pixel at the start of a strip; the next strip supplies the line at its end.
  if (across < 0.8f || along < 0.8f) col = Hex(0x4a2e15);
  return col;
}

Rgb Slate(int x, int y) {
  // Fish-scale shingles, each row overlapping the one above with a rounded lower edge.
  const int row = y / 16;
  const int off = (row % 2) * 16;
  const int sx = (x + off) % N;
  const float lx = float(sx % 32) - 15.5f, ly = float(y % 16);
  const int id = row * 8 + sx / 32;
  // Height of the scale's lower edge: about 16 in the middle and 11.5 at the sides. Below it the
  // pixel is darkened as shadow.
  const float round = 16 - 6 * (1 - std::sqrt(std::max(0.f, 1 - std::pow(lx / 16, 2.f))));
  Rgb col = Mix(Hex(0x2f3742), Hex(0x46505e), Hash01(id, 0, 141));
  col = col * (0.8f + 0.35f * Fbm(x * 2.f, y * 0.5f, N, 8, 3, 143));
  if (ly > round - 1.5f) col = col * 0.45f;
  if (std::fabs(lx) > 15) col = col * 0.6f;
  return col * (1.1f - ly / 64);
}

Rgb Plaster(int x, int y) {
  const float trowel = Fbm(x * 1.f, y * 1.f, N, 4, 5, 151);
  Rgb col = Mix(Hex(0xd9c7a3), Hex(0xeadbbb), trowel);
  col = col * (0.92f + 0.12f * Hash01(x, y, 153));
  // Cracks trace the contour where the noise passes 0.5.
  const float crack = std::fabs(Fbm(x, y, N, 4, 4, 155) - 0.5f);
  if (crack < 0.008f) col = col * 0.7f;
  return col;
}

Rgb Mosaic(int x, int y) {
  // 8-pixel tesserae; a diamond motif decides each tessera's colour.
  const int tx = x / 8, ty = y / 8;
  const float lx = (x % 8) + 0.5f, ly = (y % 8) + 0.5f;
  const int dx = std::abs((tx % 8) - 4), dy = std::abs((ty % 8) - 4);
  static const Rgb palette[] = {Hex(0xe8e0cf), Hex(0xb0402c), Hex(0x2f5c8a), Hex(0xd7a23a),
                                Hex(0x3d7a4e)};
  // Diamond distance from tessera (4, 4) of a 64-pixel motif, wrapped to the five palette entries:
  // tx 1, ty 6 gives 3 + 2 = 5, so colour 0. The modulus must match the palette's length.
  const int ring = (dx + dy) % 5;
  Rgb col = palette[ring] * (0.85f + 0.25f * Hash01(tx, ty, 161));
  const float edge = std::min(std::min(lx, 8 - lx), std::min(ly, 8 - ly));
  if (edge < 1.f) col = Hex(0x5c5548);
  return col;
}

Raster Clamped(Raster img) {
  for (Rgb& c : img.rgb)
    c = {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f)};
  return img;
}

Raster Painted(int number) {
  switch (number) {
    case 1:
      return Paint(Bricks);
    case 2:
      return Paint(StoneBlocks);
    case 3:
      return Paint(OakPlanks);
    case 4:
      return Paint(GlazedTiles);
    case 5:
      return Hedge();
    case 6:
      return Paint(DiamondPlate);
    case 7:
      return Paint(Marble);
    case 8:
      return Paint(Cobbles);
    case 9:
      return Paint(Sandstone);
    case 10:
      return Paint(MossyStone);
    case 11:
      return Paint(RivetedIron);
    case 12:
      return Paint(Parquet);
    case 13:
      return Paint(Slate);
    case 14:
      return Paint(Plaster);
    // Takes 15 and also numbers outside the range.
    default:
      return Paint(Mosaic);
  }
}

}  // namespace

// Clamped here, so that the thumbnails and crossing faces derive from the colours as stored.
Raster PaintMaterial(int number) {
  return Clamped(Painted(number));
}

// Moves the picture sideways by half its width and darkens it to 0.8. The wrap leaves no seam as
// long as the material tiles horizontally.
Raster CrossingFace(const Raster& material) {
  Raster out(material.w, material.h);
  for (int y = 0; y < material.h; ++y)
    for (int x = 0; x < material.w; ++x)
      out.at(x, y) = material.at((x + material.w / 2) % material.w, y) * 0.8f;
  return out;
}

// Averages blocks of 2 x 2 pixels, so clamped input stays in range. An odd last row or column is
// dropped.
Raster HalfSize(const Raster& img) {
  Raster out(img.w / 2, img.h / 2);
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x)
      out.at(x, y) = (img.at(2 * x, 2 * y) + img.at(2 * x + 1, 2 * y) + img.at(2 * x, 2 * y + 1) +
                      img.at(2 * x + 1, 2 * y + 1)) *
                     0.25f;
  return out;
}

}  // namespace gmtools
