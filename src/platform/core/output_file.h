// Writing files (screenshots, logs, the settings) so that a reader never finds a cut-off one: the
// bytes go to a temporary file beside the target, every write, the sync and the close are
// checked, and only a complete file is renamed into place, so a failure keeps the old file. A
// full disk or an unwritable target is an error naming the file, never a silent half-file.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/error.h"
#include "platform/core/unique_fd.h"

namespace gm::plat {

// The step a write failed at, and the system's error number, for callers that word it their way.
class FileWriteError : public Error {
 public:
  enum class Step { Create, Write, Replace };
  FileWriteError(const std::string& message, Step step, int error)
      : Error(message), step(step), error(error) {}
  Step step;
  int error;  // errno
};

struct OutputFileOptions {
  // The finished file's permission bits; by default those of any new file (0666 less the umask).
  std::optional<mode_t> mode;
  // The temporary file is "<folder>/.<name>.XXXXXX", or "<folder>/<name>.XXXXXX" when false.
  bool hiddenTemporary = true;
};

class OutputFile {
 public:
  // Creates the temporary file beside path. Throws FileWriteError naming path when it cannot.
  explicit OutputFile(const std::string& path, const OutputFileOptions& options = {});
  // Removes the temporary file unless Commit succeeded or it is kept.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffers bytes; they reach the file at Flush or Commit, or when the buffer fills.
  void Write(std::string_view bytes);
  // Writes what is buffered.
  void Flush();
  // Writes the rest, syncs, closes and renames the file to its path, then syncs the folder so
  // that the rename lasts too. Throws FileWriteError naming the path when any of it fails (the
  // temporary file is removed then, and what was at path stays).
  void Commit();
  // Writes what is buffered and leaves the temporary file where it is (a log cut short by a
  // failure elsewhere stays for a look), never under path. Throws nothing.
  void KeepTemporary();
  const std::string& Path() const { return path_; }
  // Where the bytes are until Commit: a run that dies leaves them there.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  [[noreturn]] void Fail(FileWriteError::Step step, int error);
  std::string path_, temporary_, buffer_;
  UniqueFd fd_;
  bool committed_ = false;
};

// The whole file at once, through an OutputFile.
void WriteOutputFile(const std::string& path, std::string_view bytes,
                     const OutputFileOptions& options = {});

}  // namespace gm::plat
