// The game from start to end: the forms runtime, the game window and its load handler, the
// event loop, and the last word on failures.
#pragma once

#include <functional>

namespace gm {

class frmMain;

// Starts the forms runtime, makes the run's fresh game state (GameSession), builds frmMain on it
// (attachMenu, when given, sets its menu hooks), runs it until the game ends and returns the
// exit status: EndGame's status, or 1 after a message box for a failure no handler took (no
// display, an unusable application folder, a map that cannot be read, a mesh that cannot be
// loaded, a 16-bit overflow). Every real-world input comes through the platform services.
// atEnd, when given, runs once the game has ended through the forms runtime (Esc, QUIT, the
// window closed, a failure's message box), with the game window and its state still there: the
// settings are written back from it. The state goes when RunGame returns.
int RunGame(const std::function<void(frmMain&)>& attachMenu = nullptr,
            const std::function<void(frmMain&)>& atEnd = nullptr);

}  // namespace gm
