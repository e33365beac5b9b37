/*
 * Cuts the input first and escapes it afterwards, so the result can outgrow maxBytes: a single
 * 0xFF byte becomes four characters.
 */
#include "platform/core/printable.h"

#include "platform/core/escape.h"

namespace gm {

std::string Printable(std::string_view bytes, size_t maxBytes) {
  const bool cut = bytes.size() > maxBytes;
  if (cut) bytes = bytes.substr(0, maxBytes);
  std::string out;
  out.reserve(bytes.size());
  // Refusing the backslash keeps a literal "\n" in the input distinct from an escaped line break.
  const auto printableAscii = [](std::string_view ch, size_t) {
    const auto c = static_cast<unsigned char>(ch[0]);
    return ch.size() == 1 && c >= 0x20 && c < 0x7F && c != '\\';
  };
  AppendEscaped(out, bytes, printableAscii, [](std::string& to, unsigned char c) {
    if (!AppendShortEscape(to, c)) AppendHexEscape(to, c);
  });
  return cut ? out + "..." : out;
}

}  // namespace gm
