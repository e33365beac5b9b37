// Strict number parsing for the command line and the script: the whole text must be the number.
#pragma once

#include <string>

namespace gm::replay {

// An optionally signed decimal whole number that fits in a long long.
bool ParseWhole(const std::string& text, long long& out);
// A finite decimal number (no hex, no infinities, no NaN).
bool ParseNumber(const std::string& text, double& out);

}  // namespace gm::replay
