// Well-formed UTF-8, for code that passes text through and escapes what is not text.
#pragma once

#include <cstddef>
#include <string_view>

namespace gm {

// Whether byte c starts a character: it is no continuation byte (10xxxxxx) of a UTF-8 sequence.
constexpr bool Utf8StartsCharacter(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The length (1 to 4) of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are
// not one: a stray continuation byte, a cut-off sequence, an overlong form, a surrogate or a code
// point past U+10FFFF. i must be inside s.
constexpr size_t Utf8SequenceAt(std::string_view s, size_t i) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace gm
