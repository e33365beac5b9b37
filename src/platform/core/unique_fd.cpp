/*
 * Closes descriptors and writes whole buffers, looping because write may take only part.
 */
#include "platform/core/unique_fd.h"

#include <unistd.h>

#include <cerrno>

namespace gm::plat {

void UniqueFd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool UniqueFd::Close() {
  // Release empties fd_ before the close, so the destructor never closes the same number again.
  return fd_ < 0 || ::close(Release()) == 0;
}

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<size_t>(n);
  }
  return 0;
}

}  // namespace gm::plat
