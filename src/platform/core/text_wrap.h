// Long messages broken into lines for a box that does not wrap on its own (SDL's message box is
// as wide as its longest line, so one long sentence runs off the screen).
#pragma once

#include <string>
#include <string_view>

namespace gm {

// Breaks text into lines of at most `columns` characters (UTF-8 sequences count as one and are
// never split), at spaces where it can; a word longer than a line (a long path) is cut. Line
// breaks already in the text stay; spaces at a break are dropped. columns below 1 counts as 1.
std::string WrapToColumns(std::string_view text, int columns);

}  // namespace gm
