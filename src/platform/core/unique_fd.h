// One owner for a POSIX file descriptor: closed on every way out, moved but never copied.
#pragma once

#include <string_view>
#include <utility>

namespace gm::plat {

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { Reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }
  // Closes the one held (its result unread) and holds fd instead.
  void Reset(int fd = -1);
  // Closes it now and says whether that worked (errno says why not): a written file's last
  // error may surface only here. Holds nothing afterwards either way.
  bool Close();

 private:
  int fd_ = -1;
};

// Writes all of bytes to fd, again after an interruption. 0 when done, else the errno (ENOSPC
// for a write that took nothing).
int WriteAll(int fd, std::string_view bytes);

}  // namespace gm::plat
