#include "platform/core/report.h"

#include <cstdio>
#include <string>

#include "platform/core/escape.h"

namespace gm {

namespace {

// A character the terminal shows as one: line breaks, tabs and readable UTF-8 stay; every byte
// that could steer a terminal (ESC [ 2 J in a map's name, a stray CSI, the C1 controls
// U+0080..U+009F) and every byte outside UTF-8 is written as \xHH.
bool Shown(std::string_view ch, size_t) {
  const auto c = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return c == '\n' || c == '\t' || (c >= 0x20 && c != 0x7F);
  return !(c == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0);
}

}  // namespace

void ReportLine(std::string_view text, std::string_view program) {
  std::string line;
  line.reserve(program.size() + text.size() + 3);
  line.append(program).append(": ");
  AppendEscaped(line, text, Shown, AppendHexEscape);
  if (line.back() != '\n') line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace gm
