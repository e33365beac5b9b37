#include "platform/core/report.h"

#include <cstdio>
#include <string>

#include "platform/core/utf8.h"

namespace gm {

namespace {

// The length of the UTF-8 character at text[i] when it is one the terminal shows as a character:
// 0 for a byte outside UTF-8 and for the C1 controls U+0080..U+009F.
size_t ShownLength(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  const size_t length = Utf8SequenceAt(text, i);
  if (length == 0) return 0;
  if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return 0;
  return length;
}

// Text with every byte that could steer a terminal (ESC [ 2 J in a map's name, a stray CSI) as
// \xHH; line breaks, tabs and readable UTF-8 stay.
void AppendShown(std::string& line, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = ShownLength(text, i);
    if (c == '\n' || c == '\t' || (length > 0 && c >= 0x20 && c != 0x7F)) {
      const size_t n = length > 0 ? length : 1;
      line.append(text.substr(i, n));
      i += n;
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    line += hex;
    ++i;
  }
}

}  // namespace

void ReportLine(std::string_view text, std::string_view program) {
  std::string line;
  line.reserve(program.size() + text.size() + 3);
  line.append(program).append(": ");
  AppendShown(line, text);
  if (line.back() != '\n') line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace gm
