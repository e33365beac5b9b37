// ASCII letter case, the same in every locale. Only A-Z and a-z change: every other byte, UTF-8
// sequences included, is left as it is. (std::toupper on a plain char is undefined for the bytes
// above 127, which are negative where char is signed, and folds by the current locale.)
#pragma once

#include <string>
#include <string_view>

namespace gm::plat {

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string AsciiLowercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

inline std::string AsciiUppercase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = AsciiUpper(c);
  return out;
}

}  // namespace gm::plat
