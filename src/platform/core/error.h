// The two ways a failure leaves a piece of code.
//
// Error: a platform operation or loader failed (a file that cannot be read, a 16-bit overflow,
// a lost surface). It carries a message that names what failed and where. Game code installs no
// handler of its own, so an Error reaches the top level, which shows it in a message box and
// exits with status 1. The engine catches Errors of its set-up steps and reports them as events.
//
// EndGame: the game ends at once (Cleanup, or a failure handler after its message box). It is not
// a std::exception on purpose: handlers that catch std::exception never swallow it, and it
// unwinds straight to main, so no further handler of any window runs.
#pragma once

#include <stdexcept>
#include <string>

namespace gm {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OverflowError : public Error {
 public:
  using Error::Error;
};

struct EndGame {
  int status = 0;
};

}  // namespace gm
