/*
 * Checks the characters before calling strtoll or strtod, since those alone would skip leading
 * spaces, and strtod would also take hex, inf and nan.
 */
#include "replay/replay_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace gm::replay {

namespace {

bool OnlyDecimalChars(const std::string& text, bool allowFraction) {
  if (text.empty()) return false;
  size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size()) return false;
  bool digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!(allowFraction && (c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))) {
      return false;
    }
  }
  // A sign, point or e without a digit is no number.
  return digit;
}

}  // namespace

bool ParseWhole(const std::string& text, long long& out) {
  if (!OnlyDecimalChars(text, false)) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  out = v;
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  if (!OnlyDecimalChars(text, true)) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The character check lets 1.2.3 pass, but strtod stops after 1.2 and the end test rejects it.
  // 1e999 fails through errno, and out keeps its old value.
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace gm::replay
