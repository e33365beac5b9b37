// Runs a program as a player's shell would, with a changed environment and a time limit, and
// reads back its exit status and output.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gm::testing {

struct ProcessResult {
  int status = -1;        // the exit status; -1 when it ended by a signal or was stopped
  bool timedOut = false;  // still running at the limit: it was killed
  double seconds = 0;     // wall time until it ended (or was killed)
  std::string out, err;
  std::string Describe() const;  // for failure messages
};

// Environment changes: a value sets the variable, std::nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

// Runs program with args; stdin is /dev/null. Kills it (SIGKILL) after limitSeconds.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const EnvChanges& env, double limitSeconds);

}  // namespace gm::testing
