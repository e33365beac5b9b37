/*
 * Runs a program as a child process with a changed environment and a time limit, and returns its
 * exit status, output and running time. RunProcess prepares the arguments, environment and file
 * paths, forks, and polls until the child ends or is killed. ExecChild sends the child's stdout
 * and stderr to files in a temporary folder, which RunProcess reads back afterwards; files cannot
 * fill up and block the child as an unread pipe could.
 */
#include "run_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace gm::testing {

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only async-signal-safe calls between fork and exec: the test binary may have threads.
[[noreturn]] void ExecChild(const std::string& program, const std::vector<char*>& argv,
                            const std::vector<char*>& envp, const std::string& outPath,
                            const std::string& errPath) {
  // An empty stdin, so a child that reads it gets end of file instead of waiting on the terminal.
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  execve(program.c_str(), argv.data(), envp.data());
  // Reached only when execve fails. _exit skips the exit handlers and stdio buffers copied from
  // the test process.
  _exit(127);
}

}  // namespace

std::string ProcessResult::Describe() const {
  return "status " + std::to_string(status) + (timedOut ? " (killed at the time limit)" : "") +
         " after " + std::to_string(seconds) + " s\nstdout:\n" + out + "\nstderr:\n" + err;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const EnvChanges& env, double limitSeconds) {
  // The process id and this counter together give each run its own folder.
  static int runs = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("ghostmaze-process-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
  fs::create_directories(dir);

  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Names listed in env are left out here, then added below if they have a value; one set to
    // nullopt is thereby unset for the child.
    if (!env.contains(entry.substr(0, entry.find('=')))) envText.push_back(entry);
  }
  for (const auto& [name, value] : env)
    if (value) envText.push_back(name + "=" + *value);
  // These point into argText and envText, which must not change from here until the exec.
  std::vector<char*> argv, envp;
  for (std::string& a : argText) argv.push_back(a.data());
  for (std::string& e : envText) envp.push_back(e.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();

  ProcessResult r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) ExecChild(program, argv, envp, outPath, errPath);
  int raw = 0;
  while (pid > 0) {
    // WNOHANG returns at once while the child is still running, which lets the loop watch the time
    // limit.
    if (waitpid(pid, &raw, WNOHANG) == pid) break;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.seconds > limitSeconds) {
      kill(pid, SIGKILL);
      // Waits for the killed child, so that no zombie is left.
      waitpid(pid, &raw, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // -1 stands for a child that was killed at the limit or ended by a signal, so it cannot be
  // confused with an exit status of 0 to 255.
  r.status = !r.timedOut && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  // With an error code, a failed clean-up does not throw and lose the result.
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace gm::testing
