// The first stage of reading a .x file: its 16-byte header, and the MSZIP-compressed forms
// inflated back into the plain text or binary body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gm::plat::xfile {

enum class BodyFormat { Text, Binary };

// The body of a file after its header, ready for a lexer.
struct XBody {
  BodyFormat format = BodyFormat::Text;
  int floatBytes = 4;              // 4 or 8: the size of a binary float
  bool wasCompressed = false;      // offsets in messages then count in the inflated data
  std::vector<uint8_t> inflated;   // the inflated body (compressed files only)
  const uint8_t* plain = nullptr;  // the body inside the caller's buffer (plain files only)
  size_t plainSize = 0;

  const uint8_t* Data() const { return wasCompressed ? inflated.data() : plain; }
  size_t Size() const { return wasCompressed ? inflated.size() : plainSize; }
  // File offset of Data()[0]: 16 for plain files, 0 in the inflated data.
  size_t BaseOffset() const { return wasCompressed ? 0 : 16; }
};

// The largest body we inflate from a compressed file.
inline constexpr size_t kMaxInflatedBytes = 64u << 20;

// Checks the header ("xof ", a 4-digit version, "txt "/"bin "/"tzip"/"bzip", "0032"/"0064")
// and inflates a compressed body. Throws gm::Error("<name>: ...") on any fault.
XBody ReadBody(const uint8_t* data, size_t size, const std::string& name);

// Inflates MSZIP data: a 32-bit total size, then blocks of [16-bit inflated size, 16-bit
// compressed size, "CK", raw deflate], each using the previous block's output as its
// dictionary. Throws gm::Error naming the file and the block on any fault.
std::vector<uint8_t> InflateMsZip(const uint8_t* data, size_t size, const std::string& name);

}  // namespace gm::plat::xfile
