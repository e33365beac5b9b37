// What our escapers share: the event log's JSON strings, the stderr reporter, quoted file bytes and
// the settings' values each decide for themselves which characters stay, and walk the text alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/utf8.h"

namespace gm {

// Appends "\xhh" (lower-case hex) for one byte.
inline void AppendHexEscape(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// Appends the backslash-letter escape of a backslash, tab, line feed or carriage return (\\, \t,
// \n, \r) and says whether c was one of them.
inline bool AppendShortEscape(std::string& out, unsigned char c) {
  switch (c) {
    case '\\':
      out += "\\\\";
      return true;
    case '\t':
      out += "\\t";
      return true;
    case '\n':
      out += "\\n";
      return true;
    case '\r':
      out += "\\r";
      return true;
    default:
      return false;
  }
}

// Copies text to out one character at a time, a character being a well-formed UTF-8 sequence or
// else a single byte: one that keep(character, offset) accepts is copied whole; any other, and
// every byte that is not UTF-8, goes byte by byte to escape(out, byte).
template <typename Keep, typename Escape>
void AppendEscaped(std::string& out, std::string_view text, Keep keep, Escape escape) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceAt(text, i);
    const size_t n = length > 0 ? length : 1;
    if (length > 0 && keep(text.substr(i, n), i)) {
      out.append(text.substr(i, n));
    } else {
      for (size_t k = i; k < i + n; ++k) escape(out, static_cast<unsigned char>(text[k]));
    }
    i += n;
  }
}

}  // namespace gm
