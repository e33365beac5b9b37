// The bilinear resampler, byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bitmap/cDIBSection.h"
#include "platform/core/error.h"

namespace gm {

// Reaches the private resampler, to watch the target's filler bytes.
struct cDIBSectionTestAccess {
  static void ResampleInto(const cDIBSection& src, cDIBSection& target) {
    src.ResampleInto(target);
  }
};

namespace {

// Byte k (0 blue, 1 green, 2 red) of pixel (x, row) of a bitmap, row 0 the first in memory.
uint8_t& At(const cDIBSection& d, int x, int row, int k) {
  return d.DIBSectionBitsPtr()[row * d.BytesPerScanLine() + 3 * x + k];
}

std::unique_ptr<cDIBSection> Filled(int w, int h, std::mt19937& rng) {
  auto d = std::make_unique<cDIBSection>();
  EXPECT_TRUE(d->Create(w, h));
  const int n = d->BytesPerScanLine() * h;
  for (int i = 0; i < n; ++i) d->DIBSectionBitsPtr()[i] = static_cast<uint8_t>(rng());
  return d;
}

TEST(Resample, SameSizeIsAnExactCopy) {
  std::mt19937 rng(1);
  for (auto [w, h] : {std::pair{1, 1}, {1, 5}, {5, 1}, {7, 3}}) {
    auto src = Filled(w, h, rng);
    auto copy = src->Resample(h, w);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Width(), w);
    ASSERT_EQ(copy->Height(), h);
    for (int row = 0; row < h; ++row) {
      for (int c = 0; c < 3 * w; ++c) {
        ASSERT_EQ(copy->DIBSectionBitsPtr()[row * copy->BytesPerScanLine() + c],
                  src->DIBSectionBitsPtr()[row * src->BytesPerScanLine() + c]);
      }
    }
    EXPECT_NE(copy->DIBSectionBitsPtr(), src->DIBSectionBitsPtr());
  }
}

TEST(Resample, TwoByTwoToFourByFour) {
  // xScale = yScale = 1/4: target columns and rows sample at 0, 0.25, 0.5, 0.75.
  cDIBSection src;
  ASSERT_TRUE(src.Create(2, 2));
  const uint8_t pixels[2][2][3] = {
      {{0, 10, 200}, {100, 11, 0}},    // row 0: (blue, green, red) of columns 0 and 1
      {{0, 11, 255}, {100, 12, 255}},  // row 1
  };
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 2; ++x) {
      for (int k = 0; k < 3; ++k) At(src, x, row, k) = pixels[row][x][k];
    }
  }
  const auto out = src.Resample(4, 4);
  ASSERT_NE(out, nullptr);

  // Blue blends only across: column 3 takes 0.25 of column 0 and 0.75 of column 1.
  // Green: the vertical blends at fy = 0.5 are 10.5 -> 10 and 11.5 -> 12 (halves to even),
  // and the horizontal blend rounds again: 10.5 -> 10, 11.5 -> 12.
  // Red: 227.5 -> 228 and 127.5 -> 128 vertically, 176.5 -> 176, 101.5 -> 102 across.
  const int blue[4] = {0, 25, 50, 75};
  const int green[4][4] = {{10, 10, 10, 11}, {10, 10, 10, 11}, {10, 10, 11, 12}, {11, 11, 12, 12}};
  const int red[4][4] = {
      {200, 150, 100, 50}, {214, 176, 139, 102}, {228, 203, 178, 153}, {241, 228, 216, 204}};
  for (int row = 0; row < 4; ++row) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(x));
      EXPECT_EQ(At(*out, x, row, 0), blue[x]);
      EXPECT_EQ(At(*out, x, row, 1), green[row][x]);
      EXPECT_EQ(At(*out, x, row, 2), red[row][x]);
    }
  }
}

TEST(Resample, SingleScalesFromTheTargetSize) {
  // 3 x 2 -> 5 x 3: xScale = float(2 / 5) = 0.4f, which is not 0.4 exactly; column 3 samples
  // at float(0.4f * 3) = 1.2f, i.e. ix = 1, fx = 1.2f - 1 (0.20000005). yScale = 1/3 as a float.
  cDIBSection src;
  ASSERT_TRUE(src.Create(3, 2));
  for (int x = 0; x < 3; ++x) {
    At(src, x, 0, 0) = static_cast<uint8_t>(100 * x);  // blue 0, 100, 200 across
    At(src, x, 1, 0) = static_cast<uint8_t>(100 * x);
    At(src, x, 0, 1) = 0;  // green 0 below, 90 above
    At(src, x, 1, 1) = 90;
  }
  const auto out = src.Resample(3, 5);
  ASSERT_NE(out, nullptr);
  // Blue across columns 0..4 at 0, 0.4, 0.8, 1.2, 1.6 source columns.
  const int blue[5] = {0, 40, 80, 120, 160};
  // Green down rows 0..2 at 0, 1/3, 2/3: 30 and 60 exactly after rounding.
  const int green[3] = {0, 30, 60};
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(At(*out, x, row, 0), blue[x]) << x;
      EXPECT_EQ(At(*out, x, row, 1), green[row]) << row;
      EXPECT_EQ(At(*out, x, row, 2), 0);
    }
  }
}

TEST(Resample, FillerBytesAreNotTouched) {
  std::mt19937 rng(2);
  auto src = Filled(5, 4, rng);
  cDIBSection target;
  ASSERT_TRUE(target.Create(3, 3));  // rows of 9 bytes padded to 12
  for (int i = 0; i < 12 * 3; ++i) target.DIBSectionBitsPtr()[i] = 0xAB;
  cDIBSectionTestAccess::ResampleInto(*src, target);
  for (int row = 0; row < 3; ++row) {
    for (int c = 9; c < 12; ++c) EXPECT_EQ(target.DIBSectionBitsPtr()[row * 12 + c], 0xAB);
  }
}

TEST(Resample, OnePixelWideOrHighFailsOutOfRange) {
  std::mt19937 rng(3);
  for (auto [w, h, nw, nh] :
       {std::tuple{1, 5, 2, 5}, {1, 5, 1, 3}, {5, 1, 5, 2}, {4, 1, 2, 1}, {1, 1, 2, 2}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    auto src = Filled(w, h, rng);
    try {
      src->Resample(nh, nw);
      FAIL() << "no error";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find("out of range"), std::string::npos) << e.what();
    }
  }
}

TEST(Resample, ConstantPicturesStayConstantAtAnySize) {
  // Exercises many scale and fraction combinations over the whole source; also run under
  // AddressSanitizer, which would catch a neighbour read past the last row or column.
  std::mt19937 rng(4);
  std::uniform_int_distribution<int> size(2, 40);
  for (int t = 0; t < 200; ++t) {
    const int w = size(rng), h = size(rng), nw = size(rng), nh = size(rng);
    cDIBSection src;
    ASSERT_TRUE(src.Create(w, h));
    for (int row = 0; row < h; ++row) {
      for (int x = 0; x < w; ++x)
        At(src, x, row, 0) = 17, At(src, x, row, 1) = 0, At(src, x, row, 2) = 255;
    }
    const auto out = src.Resample(nh, nw);
    ASSERT_NE(out, nullptr);
    for (int row = 0; row < nh; ++row) {
      for (int x = 0; x < nw; ++x) {
        ASSERT_EQ(At(*out, x, row, 0), 17);
        ASSERT_EQ(At(*out, x, row, 1), 0);
        ASSERT_EQ(At(*out, x, row, 2), 255);
      }
    }
  }
}

TEST(Resample, AnEmptiedSourceIsAnError) {
  cDIBSection src;
  ASSERT_TRUE(src.Create(4, 4));
  src.ClearUp();
  EXPECT_THROW(src.Resample(2, 2), Error);
}

}  // namespace
}  // namespace gm
