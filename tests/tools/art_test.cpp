// The generated pictures: the exact BMP forms and sizes the game and menu expect, textures that
// repeat without a seam and differ from one another, thumbnails that match their textures, and
// a pointer whose transparency survives our picture loader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/image/image.h"
#include "tools/map_check.h"

namespace {

std::string App(const std::string& rel) {
  return std::string(std::getenv("GHOSTMAZE_APP_DIR")) + "/" + rel;
}

uint32_t Le(const std::string& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(uint8_t(b[at + i])) << (8 * i);
  return v;
}

// Checks the header of one of our BMPs: uncompressed, bottom-up, rows padded to four bytes.
void ExpectBmp(const std::string& path, int w, int h, int bpp) {
  SCOPED_TRACE(path);
  const std::string b = gmtest::ReadAll(path);
  ASSERT_GE(b.size(), 54u);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(int32_t(Le(b, 18, 4)), w);
  EXPECT_EQ(int32_t(Le(b, 22, 4)), h);  // positive: bottom-up
  EXPECT_EQ(Le(b, 28, 2), uint32_t(bpp));
  EXPECT_EQ(Le(b, 30, 4), bpp == 24 ? 0u : 3u);  // BI_RGB, or BI_BITFIELDS with alpha
  const size_t stride = (size_t(w) * (bpp / 8) + 3) & ~size_t(3);
  EXPECT_EQ(b.size(), Le(b, 10, 4) + stride * size_t(h));
  EXPECT_EQ(Le(b, 2, 4), b.size());
}

gm::plat::Image Load(const std::string& rel) {
  return gm::plat::LoadImageFile(App(rel));
}

float Channel(uint32_t argb, int shift) {
  return float((argb >> shift) & 255);
}
float PixelDiff(uint32_t a, uint32_t b) {
  return std::fabs(Channel(a, 16) - Channel(b, 16)) + std::fabs(Channel(a, 8) - Channel(b, 8)) +
         std::fabs(Channel(a, 0) - Channel(b, 0));
}

TEST(GeneratedArt, FilesHaveTheExpectedFormsAndSizes) {
  for (int n = 1; n <= 15; ++n) {
    ExpectBmp(App("Graphics/wall" + std::to_string(n) + ".bmp"), 128, 128, 24);
    ExpectBmp(App("Graphics/ui/thumb" + std::to_string(n) + ".bmp"), 64, 64, 24);
  }
  for (int n : {2, 4, 5, 6, 8})
    ExpectBmp(App("Graphics/wall" + std::to_string(n) + "B.bmp"), 128, 128, 24);
  ExpectBmp(App("Graphics/ui/title.bmp"), 600, 500, 24);
  ExpectBmp(App("Graphics/ui/strip_left.bmp"), 5, 331, 24);  // rows of 15 bytes padded to 16
  ExpectBmp(App("Graphics/ui/strip_right.bmp"), 5, 331, 24);
  ExpectBmp(App("Graphics/ui/strip_top.bmp"), 474, 5, 24);
  ExpectBmp(App("Graphics/ui/strip_bottom.bmp"), 474, 5, 24);
  ExpectBmp(App("Graphics/ui/pointer.bmp"), 32, 32, 32);
  ExpectBmp(App("body.bmp"), 64, 64, 24);
  ExpectBmp(App("eyes.bmp"), 32, 32, 24);
}

// Across the wrap-around edge a texture changes no more than between the most different pair
// of neighbouring columns (or rows) inside it: joints may fall on the edge, as they fall
// inside, but nothing breaks there that does not break elsewhere.
TEST(GeneratedArt, TexturesRepeatWithoutSeams) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    const auto img = Load("Graphics/wall" + std::to_string(n) + ".bmp");
    ASSERT_EQ(img.width, 128);
    const auto px = [&](int x, int y) { return img.argb[size_t(y) * 128 + x]; };
    const auto columnStep = [&](int a, int b) {
      double d = 0;
      for (int y = 0; y < 128; ++y) d += PixelDiff(px(a, y), px(b, y));
      return d;
    };
    const auto rowStep = [&](int a, int b) {
      double d = 0;
      for (int x = 0; x < 128; ++x) d += PixelDiff(px(x, a), px(x, b));
      return d;
    };
    double maxColumn = 0, maxRow = 0;
    for (int j = 0; j + 1 < 128; ++j) {
      maxColumn = std::max(maxColumn, columnStep(j, j + 1));
      maxRow = std::max(maxRow, rowStep(j, j + 1));
    }
    EXPECT_LE(columnStep(127, 0), 1.05 * maxColumn);
    EXPECT_LE(rowStep(127, 0), 1.05 * maxRow);
  }
}

// Fifteen materials a player tells apart: every pair differs clearly, pixel by pixel.
TEST(GeneratedArt, TexturesAreDistinct) {
  std::vector<gm::plat::Image> t;
  for (int n = 1; n <= 15; ++n) t.push_back(Load("Graphics/wall" + std::to_string(n) + ".bmp"));
  for (size_t a = 0; a < t.size(); ++a)
    for (size_t b = a + 1; b < t.size(); ++b) {
      double d = 0;
      for (size_t i = 0; i < t[a].argb.size(); ++i) d += PixelDiff(t[a].argb[i], t[b].argb[i]);
      EXPECT_GT(d / t[a].argb.size(), 40) << "textures " << a + 1 << " and " << b + 1;
    }
}

// A thumbnail is its texture at half size; a crossing face is its texture, darker.
TEST(GeneratedArt, ThumbnailsAndCrossingFacesFollowTheirTexture) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(n);
    const auto tex = Load("Graphics/wall" + std::to_string(n) + ".bmp");
    const auto thumb = Load("Graphics/ui/thumb" + std::to_string(n) + ".bmp");
    ASSERT_EQ(thumb.width, 64);
    const auto tx = [&](int x, int y, int shift) {
      return Channel(tex.argb[size_t(y) * 128 + x], shift);
    };
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        for (int shift : {0, 8, 16}) {
          const float box = (tx(2 * x, 2 * y, shift) + tx(2 * x + 1, 2 * y, shift) +
                             tx(2 * x, 2 * y + 1, shift) + tx(2 * x + 1, 2 * y + 1, shift)) /
                            4;
          ASSERT_NEAR(Channel(thumb.argb[size_t(y) * 64 + x], shift), box, 1.5) << x << "," << y;
        }
  }
  for (int n : {2, 4, 5, 6, 8}) {
    const auto tex = Load("Graphics/wall" + std::to_string(n) + ".bmp");
    const auto cross = Load("Graphics/wall" + std::to_string(n) + "B.bmp");
    double lit = 0, dark = 0;
    for (size_t i = 0; i < tex.argb.size(); ++i) {
      lit += Channel(tex.argb[i], 16) + Channel(tex.argb[i], 8) + Channel(tex.argb[i], 0);
      dark += Channel(cross.argb[i], 16) + Channel(cross.argb[i], 8) + Channel(cross.argb[i], 0);
    }
    EXPECT_NEAR(dark / lit, 0.8, 0.03) << n;
  }
}

TEST(GeneratedArt, PointerKeepsItsTransparency) {
  const auto p = Load("Graphics/ui/pointer.bmp");
  ASSERT_EQ(p.width, 32);
  ASSERT_EQ(p.height, 32);
  const auto alpha = [&](int x, int y) { return p.argb[size_t(y) * 32 + x] >> 24; };
  EXPECT_GT(alpha(1, 1), 200u);   // the tip, at the hot spot
  EXPECT_GT(alpha(4, 12), 200u);  // inside the arrow
  EXPECT_EQ(alpha(31, 0), 0u);    // beside it
  EXPECT_EQ(alpha(31, 31), 0u);
}

TEST(GeneratedArt, TitleIsOnBlackAndBodyTextureNearlyWhite) {
  const auto title = Load("Graphics/ui/title.bmp");
  ASSERT_EQ(title.width, 600);
  for (auto [x, y] : {std::pair{0, 0}, {599, 0}, {0, 499}, {599, 499}})
    EXPECT_LT(PixelDiff(title.argb[size_t(y) * 600 + x], 0xff000000u), 12) << x << "," << y;
  const auto body = Load("body.bmp");
  for (uint32_t px : body.argb) {
    EXPECT_GE(Channel(px, 16), 220);
    EXPECT_GE(Channel(px, 8), 220);
    EXPECT_GE(Channel(px, 0), 220);
  }
}

}  // namespace
