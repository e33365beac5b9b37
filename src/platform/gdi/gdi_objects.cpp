/*
 * Keeps bitmaps and device contexts in one process-wide table under integer handles. The lookups
 * take no lock, so callers hold the table's mutex while they search and while they use the
 * returned pointer. Size checks and fail points need no table state.
 */
#include "platform/gdi/gdi_objects.h"

#include "platform/core/error.h"
#include "platform/core/failpoint.h"

namespace gm::plat::gdi::detail {

uint32_t CheckedStride24(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return 0;
  if (width > (int64_t{1} << 31) || height > (int64_t{1} << 31)) return 0;
  // Rounds up to a multiple of 4: width 5 gives 15 + 3 = 18, cut to 16.
  const uint64_t stride = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
  const uint64_t total = stride * static_cast<uint64_t>(height);  // < 2^64: both < 2^34
  if (total > UINT32_MAX || total > kMaxImageBytes) return 0;
  return static_cast<uint32_t>(stride);
}

Table::Table() {
  stockBitmap = NewHandle();
  Bitmap stock;
  stock.stock = true;
  bitmaps.emplace(stockBitmap, std::move(stock));
}

Bitmap* Table::FindBitmap(int32_t h) {
  auto it = bitmaps.find(h);
  return it == bitmaps.end() ? nullptr : &it->second;
}

DeviceContext* Table::FindDC(int32_t h) {
  auto it = dcs.find(h);
  return it == dcs.end() ? nullptr : &it->second;
}

Table& TheTable() {
  static Table table;
  return table;
}

bool Injected(const char* operation) {
  try {
    CheckFailPoint(operation);
    return false;
  } catch (const gm::Error&) {
    return true;
  }
}

}  // namespace gm::plat::gdi::detail
