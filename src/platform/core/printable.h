// Bytes from an untrusted file, made fit to quote in a message: error texts end up in message
// boxes, on the terminal and in logs that JSON readers parse, so they hold printable ASCII only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gm {

// Printable ASCII stays; a backslash, tab, line break or any other byte becomes an escape
// ("\\", "\t", "\n", "\r", "\x1b", "\xff"). Only the first maxBytes are quoted, then "...".
std::string Printable(std::string_view bytes, size_t maxBytes = 64);

}  // namespace gm
