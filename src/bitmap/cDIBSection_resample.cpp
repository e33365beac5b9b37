// The bilinear resampler: single-precision scales and fractions, blends computed in double,
// rounded to the nearest integer (halves to even) once vertically and once horizontally.
#include <cmath>
#include <string>
#include <vector>

#include "bitmap/cDIBSection.h"
#include "platform/core/error.h"

namespace gm {

namespace {

[[noreturn]] void OutOfRange(int32_t width, int32_t height) {
  throw Error("cDIBSection::Resample: subscript out of range (a " + std::to_string(width) + " x " +
              std::to_string(height) + " source has no second column or row to blend with)");
}

uint8_t Clamp255(double v) {
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

std::unique_ptr<cDIBSection> cDIBSection::Resample(int32_t lNewHeight, int32_t lNewWidth) const {
  auto target = std::make_unique<cDIBSection>();
  if (!target->Create(lNewWidth, lNewHeight)) return nullptr;
  if (lNewWidth == Width() && lNewHeight == Height()) {
    target->LoadPictureBlt(mhDC, 0, 0, -1, -1, plat::gdi::SRCCOPY);
  } else {
    ResampleInto(*target);
  }
  return target;
}

void cDIBSection::ResampleInto(cDIBSection& target) const {
  if (mBitsPtr == nullptr || target.mBitsPtr == nullptr) {
    throw Error("cDIBSection::Resample: no bitmap to resample");
  }
  const int32_t ws = Width(), hs = Height();
  const int32_t wt = target.Width(), ht = target.Height();
  const int64_t srcStride = BytesPerScanLine();
  const int64_t dstStride = target.BytesPerScanLine();

  // The divisor is the target size, not size - 1: the last target pixel samples short of the
  // last source pixel.
  const float xScale = static_cast<float>(static_cast<double>(ws - 1) / wt);
  const float yScale = static_cast<float>(static_cast<double>(hs - 1) / ht);

  // Columns are the same for every row. The rows are addressed as a scan-line-wide array, so a
  // right neighbour past the last byte of the row is out of range, as is a row past the top.
  std::vector<int64_t> columnByte(static_cast<size_t>(wt));
  std::vector<float> columnFraction(static_cast<size_t>(wt));
  for (int32_t x = 0; x < wt; ++x) {
    const float sx = static_cast<float>(static_cast<double>(xScale) * x);
    const int64_t ix = static_cast<int64_t>(std::floor(sx));
    columnByte[x] = 3 * ix;
    columnFraction[x] = sx - static_cast<float>(ix);
    if (3 * ix + 5 >= srcStride) OutOfRange(ws, hs);
  }

  for (int32_t y = 0; y < ht; ++y) {
    const float sy = static_cast<float>(static_cast<double>(yScale) * y);
    const int64_t iy = static_cast<int64_t>(std::floor(sy));
    const float fy = sy - static_cast<float>(iy);
    if (iy + 1 >= hs) OutOfRange(ws, hs);
    const uint8_t* below = mBitsPtr + iy * srcStride;
    const uint8_t* above = below + srcStride;
    uint8_t* out = target.mBitsPtr + y * dstStride;
    const double wBelow = 1.0 - static_cast<double>(fy), wAbove = fy;

    for (int32_t x = 0; x < wt; ++x) {
      const int64_t c = columnByte[x];
      const float fx = columnFraction[x];
      const double wLeft = 1.0 - static_cast<double>(fx), wRight = fx;
      for (int k = 0; k < 3; ++k) {
        const double left = std::nearbyint(wBelow * below[c + k] + wAbove * above[c + k]);
        const double right = std::nearbyint(wBelow * below[c + 3 + k] + wAbove * above[c + 3 + k]);
        out[3 * x + k] = Clamp255(std::nearbyint(wLeft * left + wRight * right));
      }
    }
  }
}

}  // namespace gm
