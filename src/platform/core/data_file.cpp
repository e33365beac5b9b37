#include "platform/core/data_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/unique_fd.h"

namespace gm::plat {

namespace {

std::string NotAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

[[noreturn]] void TooLarge(const std::string& path, const std::string& size,
                           const FileLimit& limit) {
  throw Error(path + " is " + size + "; " + limit.what + " holds at most " +
              DescribeBytes(limit.maxBytes) + ".");
}

// Reads the open pipe (non-blocking) to its end into out, never more than limit.maxBytes, waiting
// at most limit.pipeWaitMs for each piece.
template <typename Bytes>
void ReadPipe(int fd, const std::string& path, const FileLimit& limit, Bytes& out) {
  out.clear();
  char chunk[64 * 1024];
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, limit.pipeWaitMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled < 0) throw Error(path + ": cannot read the pipe (" + std::strerror(errno) + ")");
    if (polled == 0)
      throw Error(path + ": nothing came through the pipe for " + std::to_string(limit.pipeWaitMs) +
                  " ms");
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) throw Error(path + ": cannot read the pipe (" + std::strerror(errno) + ")");
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > limit.maxBytes)
      TooLarge(path, "over " + DescribeBytes(limit.maxBytes), limit);
    out.insert(out.end(), chunk, chunk + n);
  }
  if (out.empty()) throw Error(path + " is a pipe that gave nothing (no writer?)");
}

// Reads the open regular file into out, never more than limit.maxBytes (a file may still grow
// while it is read, or report no size at all).
template <typename Bytes>
void ReadInto(const std::string& path, const FileLimit& limit, Bytes& out) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, for good. Opening a folder
  // read-only succeeds, so it too is told apart below, on what was opened.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.Get() < 0) throw Error(path + ": cannot open the file (" + std::strerror(errno) + ")");
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0)
    throw Error(path + ": cannot read the file (" + std::strerror(errno) + ")");
  if (S_ISFIFO(st.st_mode) && limit.pipeWaitMs > 0) return ReadPipe(fd.Get(), path, limit, out);
  if (!S_ISREG(st.st_mode)) throw Error(path + " " + NotAFile(st.st_mode));
  const uint64_t declared = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  if (declared > limit.maxBytes) TooLarge(path, std::to_string(declared) + " bytes", limit);

  out.resize(static_cast<size_t>(declared));
  size_t got = 0;
  for (;;) {
    if (got == out.size()) {
      if (out.size() > limit.maxBytes)
        TooLarge(path, "over " + DescribeBytes(limit.maxBytes), limit);
      out.resize(out.size() + 64 * 1024);  // one byte more than stat said shows growth
    }
    const ssize_t n = ::read(fd.Get(), out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Error(path + ": cannot read the file (" + std::strerror(errno) + ")");
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit.maxBytes) TooLarge(path, "over " + DescribeBytes(limit.maxBytes), limit);
  out.resize(got);
}

}  // namespace

std::string DescribeBytes(uint64_t bytes) {
  if (bytes >= (uint64_t(1) << 20) && bytes % (uint64_t(1) << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::vector<uint8_t> ReadDataFile(const std::string& path, const FileLimit& limit) {
  std::vector<uint8_t> bytes;
  ReadInto(path, limit, bytes);
  return bytes;
}

std::string ReadDataFileText(const std::string& path, const FileLimit& limit) {
  std::string text;
  ReadInto(path, limit, text);
  return text;
}

}  // namespace gm::plat
