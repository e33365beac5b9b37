// The replay script: one timed command a line.
//
//   at T key NAME down|up     at T move menu X Y     at T click menu X Y    at T click NAME
//   at T pad BUTTON down|up   at T pad AXIS VALUE    at T pad connect|disconnect
//   at T shot game FILE.png   at T shot menu FILE.png
//   at T resize W H           at T close game|menu   at T signal TERM|INT|HUP   at T end
//   at T minimize game        at T restore game      at T drop game|menu FILE
//   at T focus lost|gained    at T pause                 at T mouse move DX DY
//
// T is in virtual milliseconds from the start; blank lines and '#' comments are allowed.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/input/pad_keys.h"

namespace gm::replay {

enum class Target { Game, Menu };

struct ScriptCommand {
  enum class Kind {
    Key,
    Pad,
    Move,
    Click,
    ClickControl,
    Shot,
    Resize,
    Close,
    Signal,
    Minimize,
    Drop,
    Focus,
    Pause,
    MouseMove,
    End
  };
  Kind kind = Kind::End;
  double t = 0;       // virtual ms
  int line = 0;       // 1-based line of the script
  int vk = 0;         // Key: the Windows virtual-key code
  bool down = false;  // Key, Pad button; Minimize: true minimises, false restores; Focus: gained
  enum class PadAction { Button, Axis, Connect, Disconnect };
  PadAction padAction = PadAction::Connect;  // Pad
  plat::PadButton button = plat::PadButton::A;
  plat::PadAxis axis = plat::PadAxis::LeftX;
  double value = 0;              // Pad axis: sticks -1 to 1, triggers 0 to 1
  int x = 0, y = 0;              // Move, Click: menu client pixels; Resize: the new client size
  int signal = 0;                // Signal: SIGTERM, SIGINT or SIGHUP
  Target target = Target::Game;  // Shot, Close
  std::string name;  // ClickControl: the control; Shot: the file name; Drop: the dropped file
};

// Input that reaches the game from outside at any moment (keys, the pad, a close, a signal): it
// takes effect at the first event processing or key-state query at or after its time, the way the
// player's input reaches the real game. Every other command waits for event processing.
bool IsOutsideInput(const ScriptCommand& c);

// Parses a whole script; the commands come back ordered by time (commands of the same time in
// the script's order). A dropped file's relative path is taken from the script's folder. Throws
// UsageError "<scriptName> line N: ..." for the first bad line.
std::vector<ScriptCommand> ParseScript(std::istream& in, const std::string& scriptName);

// The virtual-key code of a script key name (Left ... Esc), or of a key as SDL names it (P, M,
// D, Escape, ...), or 0.
int KeyCodeOf(const std::string& name);

}  // namespace gm::replay
