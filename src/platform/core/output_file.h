// Writing output files (screenshots, logs) so that a reader never finds a cut-off one: the bytes
// go to a temporary file beside the target, every write, the sync and the close are checked, and
// only a complete file is renamed into place. A full disk or an unwritable target is an error
// naming the file, never a silent half-file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gm::plat {

class OutputFile {
 public:
  // Creates the temporary file beside path ("<folder>/.<name>.XXXXXX"). Throws gm::Error naming
  // path when it cannot.
  explicit OutputFile(const std::string& path);
  // Removes the temporary file unless Commit succeeded or it is kept.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Buffers bytes; they reach the file at Flush or Commit, or when the buffer fills.
  void Write(std::string_view bytes);
  // Writes what is buffered.
  void Flush();
  // Writes the rest, syncs, closes and renames the file to its path. Throws gm::Error naming
  // the path when any of it fails (the temporary file is removed then).
  void Commit();
  // Writes what is buffered and leaves the temporary file where it is (a log cut short by a
  // failure elsewhere stays for a look), never under path. Throws nothing.
  void KeepTemporary();
  const std::string& Path() const { return path_; }
  // Where the bytes are until Commit: a run that dies leaves them there.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  [[noreturn]] void Fail(const char* doing, int error);
  void Close();
  std::string path_, temporary_, buffer_;
  int fd_ = -1;
  bool committed_ = false;
};

// The whole file at once, through an OutputFile.
void WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace gm::plat
