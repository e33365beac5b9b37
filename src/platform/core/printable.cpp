/*
 * Copies the bytes one at a time, escaping what is not plain ASCII. The backslash is doubled so
 * that an escape can be told from the same characters in the input.
 */
#include "platform/core/printable.h"

namespace gm {

std::string Printable(std::string_view bytes, size_t maxBytes) {
  static const char kHex[] = "0123456789abcdef";
  // The limit counts input bytes, and one byte can become four characters: 64 bytes give at most
  // 256, plus the dots.
  const bool cut = bytes.size() > maxBytes;
  if (cut) bytes = bytes.substr(0, maxBytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += ch;
        } else {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        }
    }
  }
  return cut ? out + "..." : out;
}

}  // namespace gm
