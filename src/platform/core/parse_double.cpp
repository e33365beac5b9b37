/*
 * Hands the text to from_chars, or in the browser build screens its start and lets strtod read it.
 * When the reading fails, value keeps what the caller had in it.
 */
#include "platform/core/parse_double.h"

#if defined(__EMSCRIPTEN__)
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace gm::plat {

std::from_chars_result ParseDouble(const char* first, const char* last, double& value) {
#if defined(__EMSCRIPTEN__)
  // Only what from_chars takes: an optional '-', then digits or a point (or inf / nan).
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // strtod itself would skip leading blanks and accept a '+', so both are turned away first.
  const bool startsRight =
      p != last && (std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                    *p == 'I' || *p == 'n' || *p == 'N');
  const bool hex = last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
  if (!startsRight || hex) return {first, std::errc::invalid_argument};
  // strtod needs a terminating zero, which the caller's range need not have.
  const std::string text(first, last);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* ptr = first + (end - text.c_str());
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc()};
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace gm::plat
