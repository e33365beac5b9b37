// Every line the game writes on stderr for the player: a warning it plays on through, or the text
// of a failure's message box. One place gives them their single "ghostmaze: " prefix and writes
// each whole, so lines from different parts never interleave or gain a second prefix.
#pragma once

#include <string_view>

namespace gm {

// Writes "<program>: <text>\n" on stderr in one write and flushes it. The game's own lines keep
// the default program name; a tool names itself ("ghostmaze-replay") for the lines it adds.
void ReportLine(std::string_view text, std::string_view program = "ghostmaze");

}  // namespace gm
