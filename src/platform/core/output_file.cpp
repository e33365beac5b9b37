#include "platform/core/output_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/error.h"
#include "platform/core/failpoint.h"

namespace gm::plat {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

using Step = FileWriteError::Step;

std::string Folder(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string TemporaryTemplate(const std::string& path, bool hidden) {
  const std::string folder = Folder(path);
  return folder + (hidden ? "." : "") + path.substr(folder.size()) + ".XXXXXX";
}

// Tests fail a step by its name ("OutputFile::Write") the way a disk would: with EIO.
int InjectedError(const char* step) {
  try {
    CheckFailPoint(step);
  } catch (const Error&) {
    return EIO;
  }
  return 0;
}

const char* Verb(Step step) {
  switch (step) {
    case Step::Create:
      return "create";
    case Step::Write:
      return "write";
    case Step::Replace:
      return "replace";
  }
  return "write";
}

// The rename lasts only once the folder's entry is on the disk; a folder that cannot be synced
// (some file systems) keeps the file all the same.
void SyncFolder(const std::string& path) {
  const std::string folder = Folder(path);
  const UniqueFd fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.Valid()) ::fsync(fd.Get());
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const OutputFileOptions& options)
    : path_(path), temporary_(TemporaryTemplate(path, options.hiddenTemporary)) {
  const int injected = InjectedError("OutputFile::Create");
  fd_.Reset(injected != 0 ? -1 : ::mkostemp(temporary_.data(), O_CLOEXEC));
  if (!fd_.Valid()) {
    const int error = injected != 0 ? injected : errno;
    temporary_.clear();  // nothing to remove
    Fail(Step::Create, error);
  }
  // mkstemp makes the file private; output is an ordinary file like any other.
  mode_t mode = 0;
  if (options.mode) {
    mode = *options.mode;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_.Get(), mode) != 0) Fail(Step::Create, errno);
}

OutputFile::~OutputFile() {
  fd_.Reset();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::Fail(Step step, int error) {
  fd_.Reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  throw FileWriteError(
      path_ + ": cannot " + Verb(step) + " the file (" + std::strerror(error) + ")", step, error);
}

void OutputFile::KeepTemporary() {
  try {
    if (fd_.Valid()) Flush();
  } catch (const Error&) {
    return;  // the temporary file is gone with the failed write
  }
  fd_.Reset();
  temporary_.clear();
}

void OutputFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  if (!fd_.Valid()) throw Error(path_ + ": the file is already closed");
  int error = InjectedError("OutputFile::Write");
  if (error == 0) error = WriteAll(fd_.Get(), buffer_);
  if (error != 0) Fail(Step::Write, error);
  buffer_.clear();
}

void OutputFile::Commit() {
  Flush();
  // EINVAL: a file that cannot be synced.
  if (::fsync(fd_.Get()) != 0 && errno != EINVAL) Fail(Step::Write, errno);
  if (!fd_.Close()) Fail(Step::Write, errno);
  if (const int injected = InjectedError("OutputFile::Replace")) Fail(Step::Replace, injected);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail(Step::Replace, errno);
  committed_ = true;
  SyncFolder(path_);
#ifdef __EMSCRIPTEN__
  // In the browser files live in memory; the page copies a written file to lasting storage
  // (IndexedDB) at once, so that a reload finds it.
  EM_ASM(
      {
        if (Module.fileWritten) Module.fileWritten(UTF8ToString($0));
      },
      path_.c_str());
#endif
}

void WriteOutputFile(const std::string& path, std::string_view bytes,
                     const OutputFileOptions& options) {
  OutputFile file(path, options);
  file.Write(bytes);
  file.Commit();
}

}  // namespace gm::plat
