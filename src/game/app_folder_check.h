// The application folder is checked before the splash: a game pointed at the wrong place says
// so at once, naming the folder and how it was chosen, instead of failing on its first file.
#pragma once

#include <string>

namespace gm {

// What makes folder unusable ("does not exist", "has no Audio/ folder", ...), or "" when it is
// a folder holding Maps/, Graphics/ and Audio/.
std::string ApplicationFolderProblem(const std::string& folder);

// Throws gm::Error with the player's message when the installed application folder is unusable.
// Single files missing inside a good folder fail later, where the game first needs them.
void CheckApplicationFolder();

}  // namespace gm
