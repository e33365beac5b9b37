// The objects behind the GDI handles: memory bitmaps (24-bit, bottom-up, blue-green-red rows
// padded to 4 bytes) and device contexts (memory, screen, or a view over foreign pixels).
// Internal to the gdi library.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"

namespace gm::plat::gdi::detail {

// Largest pixel buffer this layer hands out; larger requests fail before allocating.
inline constexpr uint64_t kMaxImageBytes = 256ull << 20;

// Bytes per row of a 24-bit bitmap, or 0 when the size is out of range (width <= 0, height <= 0,
// or the whole image beyond 32 bits or kMaxImageBytes).
uint32_t CheckedStride24(int64_t width, int64_t height);

struct Bitmap {
  int width = 0, height = 0;
  uint32_t stride = 0;  // bytes per row
  std::vector<uint8_t> bits;
  HDC selectedInto = 0;  // the memory DC holding it, 0 when none
  bool stock = false;    // the 0 x 0 bitmap every new memory DC starts with
};

struct DeviceContext {
  enum class Kind { Memory, Screen, Pixels } kind = Kind::Memory;
  HBITMAP selected = 0;  // Memory: the bitmap drawn on
  PixelView view;        // Pixels: the foreign pixels
};

// The handle table. Handles are never reused while the process runs.
struct Table {
  std::mutex mutex;
  std::unordered_map<int32_t, Bitmap> bitmaps;
  std::unordered_map<int32_t, DeviceContext> dcs;
  int32_t next = 0x1000;
  HBITMAP stockBitmap = 0;

  Table();
  int32_t NewHandle() { return next++; }
  Bitmap* FindBitmap(int32_t h);
  DeviceContext* FindDC(int32_t h);
};

Table& TheTable();

// Runs the named fail point; true when a test made this call fail (GDI reports by its result).
bool Injected(const char* operation);

}  // namespace gm::plat::gdi::detail
