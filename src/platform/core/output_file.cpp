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

namespace gm::plat {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

std::string TemporaryTemplate(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + leaf + ".XXXXXX";
}

}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), temporary_(TemporaryTemplate(path)) {
  fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    temporary_.clear();  // nothing to remove
    Fail("create", error);
  }
  // mkstemp makes the file private; output is an ordinary file like any other.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
  Close();
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void OutputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void OutputFile::Fail(const char* doing, int error) {
  Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  throw Error(path_ + ": cannot " + doing + " the file (" + std::strerror(error) + ")");
}

void OutputFile::KeepTemporary() {
  try {
    if (fd_ >= 0) Flush();
  } catch (const Error&) {
    return;  // the temporary file is gone with the failed write
  }
  Close();
  temporary_.clear();
}

void OutputFile::Write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Flush() {
  if (fd_ < 0) throw Error(path_ + ": the file is already closed");
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("write", n < 0 ? errno : ENOSPC);
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void OutputFile::Commit() {
  Flush();
  if (::fsync(fd_) != 0 && errno != EINVAL) Fail("write", errno);  // EINVAL: cannot be synced
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) Fail("write", errno);
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("replace", errno);
  committed_ = true;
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

void WriteOutputFile(const std::string& path, std::string_view bytes) {
  OutputFile file(path);
  file.Write(bytes);
  file.Commit();
}

}  // namespace gm::plat
