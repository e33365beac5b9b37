// Reads a decimal floating-point number as std::from_chars does (no leading blanks, no '+', no
// hexadecimal), correctly rounded. The browser build's C++ library has no floating-point
// from_chars: there the C library's correctly rounded strtod does the reading.
#pragma once

#include <charconv>

namespace gm::plat {

std::from_chars_result ParseDouble(const char* first, const char* last, double& value);

}  // namespace gm::plat
