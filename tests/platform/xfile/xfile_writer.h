// Writes small .x files of our own in the binary and MSZIP-compressed forms, so that tests (and
// the fuzz corpus) hold twins of the text files they write by hand.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace xfile_test {

// Token stream of the binary form, little-endian.
class BinaryWriter {
 public:
  explicit BinaryWriter(const char* header = "xof 0303bin 0032") : out_(header, header + 16) {}
  BinaryWriter& Name(const std::string& s) {
    return Word(1).Dword(s.size()).Bytes(s.data(), s.size());
  }
  BinaryWriter& String(const std::string& s) {
    return Word(2).Dword(s.size()).Bytes(s.data(), s.size()).Word(0x14);
  }
  BinaryWriter& Ints(const std::vector<uint32_t>& v) {
    Word(6).Dword(v.size());
    for (uint32_t x : v) Dword(x);
    return *this;
  }
  BinaryWriter& Floats(const std::vector<float>& v) {
    Word(7).Dword(v.size());
    for (float f : v) {
      uint32_t u;
      std::memcpy(&u, &f, 4);
      Dword(u);
    }
    return *this;
  }
  BinaryWriter& Open() { return Word(0x0a); }
  BinaryWriter& Close() { return Word(0x0b); }
  BinaryWriter& Word(uint16_t w) { return Le(w, 2); }
  BinaryWriter& Dword(uint64_t d) { return Le(d, 4); }
  BinaryWriter& Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) out_.push_back(b[i]);
    return *this;
  }
  const std::vector<uint8_t>& Data() const { return out_; }

 private:
  BinaryWriter& Le(uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  std::vector<uint8_t> out_;
};

// MSZIP form of a plain file: its header with "txt "/"bin " turned into "tzip"/"bzip", the
// total size, then blocks of at most blockSize bytes, each using the previous one as dictionary.
inline std::vector<uint8_t> Compress(const std::vector<uint8_t>& plain, size_t blockSize) {
  std::vector<uint8_t> out(plain.begin(), plain.begin() + 16);
  std::memcpy(out.data() + 8, plain[8] == 't' ? "tzip" : "bzip", 4);
  uint32_t total = static_cast<uint32_t>(plain.size());
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(total >> (8 * i)));
  size_t prevStart = 16, prevSize = 0;
  for (size_t pos = 16; pos < plain.size(); pos += blockSize) {
    size_t n = std::min(blockSize, plain.size() - pos);
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflateInit2");
    if (prevSize) deflateSetDictionary(&zs, plain.data() + prevStart, static_cast<uInt>(prevSize));
    std::vector<uint8_t> buf(deflateBound(&zs, n));
    zs.next_in = const_cast<Bytef*>(plain.data() + pos);
    zs.avail_in = static_cast<uInt>(n);
    zs.next_out = buf.data();
    zs.avail_out = static_cast<uInt>(buf.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    size_t c = buf.size() - zs.avail_out;
    deflateEnd(&zs);
    uint16_t head[2] = {static_cast<uint16_t>(n), static_cast<uint16_t>(c + 2)};
    for (uint16_t h : head) {
      out.push_back(static_cast<uint8_t>(h));
      out.push_back(static_cast<uint8_t>(h >> 8));
    }
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(c));
    prevStart = pos;
    prevSize = n;
  }
  return out;
}

inline std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

}  // namespace xfile_test
