#include "platform/core/report.h"

#include <cstdio>
#include <string>

namespace gm {

void ReportLine(std::string_view text, std::string_view program) {
  std::string line;
  line.reserve(program.size() + text.size() + 3);
  line.append(program).append(": ").append(text);
  if (line.back() != '\n') line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

}  // namespace gm
