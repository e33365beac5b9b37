/*
 * Turns the raw bytes of a .x file into a body that a lexer can read. ReadBody checks the header
 * field by field, then either points at the rest of the caller's buffer or has InflateMsZip unpack
 * it into a vector that the body owns. InflateMsZip walks the blocks in order with one shared
 * z_stream and gives InflateBlock the previous block's output each time, so a later block cannot
 * be inflated without the ones before it. Faults leave through Fail as a gm::Error that starts
 * with the given name.
 */
#include "platform/xfile/xfile_input.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/printable.h"

namespace gm::plat::xfile {
namespace {

constexpr size_t kHeaderBytes = 16;

[[noreturn]] void Fail(const std::string& name, const std::string& what) {
  throw gm::Error(name + ": " + what);
}

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool IsDigits(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

// Inflates one raw-deflate block into out, appending exactly expected bytes.
void InflateBlock(z_stream& zs, const uint8_t* in, size_t inSize, size_t expected,
                  const std::vector<uint8_t>& dictionary, std::vector<uint8_t>& out,
                  const std::string& name, int block, size_t blockOffset) {
  std::string where =
      " (block " + std::to_string(block) + " at byte offset " + std::to_string(blockOffset) + ")";
  // The reset also forgets the sliding window, so the dictionary has to be set after it and before
  // inflate runs. The first block has none.
  if (inflateReset(&zs) != Z_OK) Fail(name, "cannot reset the inflater" + where);
  if (!dictionary.empty() &&
      inflateSetDictionary(&zs, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
    Fail(name, "cannot set the block dictionary" + where);
  size_t start = out.size();
  out.resize(start + expected);
  zs.next_in = const_cast<Bytef*>(in);
  zs.avail_in = static_cast<uInt>(inSize);
  // Taken only after the resize, which may move the buffer.
  zs.next_out = out.data() + start;
  zs.avail_out = static_cast<uInt>(expected);
  // The output room is exactly the declared size, so only a stream that ends with no room left is
  // a good block. The other results are told apart by whether room remained.
  int rc = inflate(&zs, Z_FINISH);
  if (rc == Z_STREAM_END && zs.avail_out == 0) return;
  if (rc == Z_STREAM_END) Fail(name, "compressed block is shorter than declared" + where);
  if (rc == Z_BUF_ERROR && zs.avail_out == 0)
    Fail(name, "compressed block inflates beyond its declared size" + where);
  if (rc == Z_BUF_ERROR) Fail(name, "compressed block is cut off" + where);
  Fail(name,
       std::string("corrupt compressed data: ") + (zs.msg ? zs.msg : "inflate failed") + where);
}

}  // namespace

std::vector<uint8_t> InflateMsZip(const uint8_t* data, size_t size, const std::string& name) {
  if (size < 4) Fail(name, "compressed file ends before its size field");
  uint32_t declared = Le32(data);
  // Writers count the 16-byte header in the total; accept a total without it too.
  size_t limit = declared;
  if (limit > kMaxInflatedBytes)
    Fail(name, "compressed file declares " + std::to_string(declared) +
                   " bytes, more than the reader accepts");

  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) Fail(name, "cannot start the inflater");
  // Declared once inflateInit2 has succeeded, so the inflater's memory is released on the normal
  // return and on every throw below.
  struct Ender {
    z_stream* z;
    ~Ender() { inflateEnd(z); }
  } ender{&zs};

  std::vector<uint8_t> out, dictionary;
  size_t pos = 4;
  int block = 0;
  while (pos < size) {
    if (size - pos < 6)
      Fail(name, "compressed block header is cut off at byte offset " +
                     std::to_string(kHeaderBytes + pos));
    // Messages count from the start of the file, while data begins after the header.
    size_t blockOffset = kHeaderBytes + pos;
    // Low byte first: the bytes 00 80 give 0x8000, or 32768.
    size_t inflatedSize = Le16(data + pos);
    size_t compressedSize = Le16(data + pos + 2);
    if (data[pos + 4] != 'C' || data[pos + 5] != 'K')
      Fail(name,
           "compressed block lacks its CK signature at byte offset " + std::to_string(blockOffset));
    // The compressed size includes the two signature bytes; a value below 2 would wrap around in
    // the subtraction that follows.
    if (compressedSize < 2)
      Fail(name, "compressed block is too small at byte offset " + std::to_string(blockOffset));
    size_t deflateBytes = compressedSize - 2;
    pos += 6;
    if (deflateBytes > size - pos)
      Fail(name, "compressed block is cut off (block " + std::to_string(block) +
                     " at byte offset " + std::to_string(blockOffset) + ")");
    // Tested before the output grows. With 100 bytes declared and 90 written, a block of 10 still
    // fits and one of 11 is refused.
    if (inflatedSize > limit - std::min(limit, out.size()))
      Fail(name, "compressed blocks inflate beyond the declared total of " +
                     std::to_string(declared) + " bytes");
    size_t blockStart = out.size();
    InflateBlock(zs, data + pos, deflateBytes, inflatedSize, dictionary, out, name, block,
                 blockOffset);
    // A copy, because the next block resizes out and could move the bytes while zlib still needs
    // them.
    dictionary.assign(out.begin() + static_cast<std::ptrdiff_t>(blockStart), out.end());
    pos += deflateBytes;
    ++block;
  }
  // A declared 1016 is met by 1016 or by 1000 inflated bytes, and by no other size.
  if (out.size() != declared && out.size() + kHeaderBytes != declared)
    Fail(name, "compressed data ends early: " + std::to_string(out.size()) + " of " +
                   std::to_string(declared) + " bytes");
  return out;
}

XBody ReadBody(const uint8_t* data, size_t size, const std::string& name) {
  if (size < kHeaderBytes) Fail(name, "file too short for a .x header");
  if (std::memcmp(data, "xof ", 4) != 0) Fail(name, "not a .x file (no \"xof \" header)");
  if (!IsDigits(data + 4, 4)) Fail(name, "bad version in the .x header");
  // Every file the format's tools write says 0302 or 0303; another major version is another
  // format that would read as nothing.
  std::string version(reinterpret_cast<const char*>(data + 4), 4);
  // Comparing as text orders the versions correctly because both sides are exactly four digits,
  // which was checked above.
  if (version < "0300" || version > "0303")
    Fail(name, "unsupported .x version " + version + " (this reader takes 0300 to 0303)");
  XBody body;
  std::string format(reinterpret_cast<const char*>(data + 8), 4);
  bool compressed = false;
  if (format == "txt ") {
    body.format = BodyFormat::Text;
  } else if (format == "bin ") {
    body.format = BodyFormat::Binary;
  } else if (format == "tzip") {
    body.format = BodyFormat::Text;
    compressed = true;
  } else if (format == "bzip") {
    body.format = BodyFormat::Binary;
    compressed = true;
  } else {
    Fail(name, "unknown .x format \"" + Printable(format) + "\"");
  }
  if (std::memcmp(data + 12, "0032", 4) == 0) {
    body.floatBytes = 4;
  } else if (std::memcmp(data + 12, "0064", 4) == 0) {
    body.floatBytes = 8;
  } else {
    Fail(name, "bad float size in the .x header");
  }
  if (compressed) {
    body.inflated = InflateMsZip(data + kHeaderBytes, size - kHeaderBytes, name);
    body.wasCompressed = true;
  } else {
    // Not copied: the caller's buffer must outlive the body and whatever reads from it.
    body.plain = data + kHeaderBytes;
    body.plainSize = size - kHeaderBytes;
  }
  return body;
}

}  // namespace gm::plat::xfile
