// ghostmaze-mazegen WIDTH HEIGHT SEED [OUT]
// Writes a random perfect maze as a .mzr map: WIDTH cell lines of HEIGHT cells each, carved by
// the game's own generator (level/maze_generator.h, which says what the maze holds). Without
// OUT the map goes to stdout. The same size and seed always give the same file. Sizes whose maze
// has more wall blocks than the game's collision table holds are refused, naming the largest size
// that fits. The file is written under a temporary name in the same folder and renamed into place
// once complete.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "level/maze_generator.h"
#include "platform/core/error.h"
#include "platform/core/output_file.h"
#include "platform/core/unique_fd.h"

namespace {

using namespace gm::mazegen;

// A device or a pipe (/dev/stdout, a fifo) is written in place: there is nothing to rename.
bool WriteInPlace(const std::string& path, const std::string& text, std::string& why) {
  gm::plat::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  int err = fd.Valid() ? gm::plat::WriteAll(fd.Get(), text) : errno;
  if (err == 0 && !fd.Close()) err = errno;
  if (err != 0) why = std::strerror(err);
  return err == 0;
}

// Writes the map to path. A regular file (or a new one) goes through a temporary file renamed
// into place once complete, so path is never left half-written.
bool WriteMap(const std::string& path, const std::string& text, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (WriteInPlace(path, text, why)) return true;
    why = "cannot write " + path + ": " + why;
    return false;
  }
  try {
    gm::plat::WriteOutputFile(path, text);
    return true;
  } catch (const gm::Error& e) {
    why = e.what();
    return false;
  }
}

bool ParseSize(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < kMinSide || v > kMaxSide) return false;
  value = int(v);
  return true;
}

// Digits only, 0 to 2^64 - 1: strtoull would take "-1" as 2^64 - 1 and clamp a longer number
// to it, so different arguments would give the same maze.
bool ParseSeed(const char* text, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, value, 10);
  return ptr != text && ptr == end && ec == std::errc();
}

}  // namespace

int main(int argc, char** argv) {
  int sx = 0, sz = 0;
  uint64_t seed = 0;
  if ((argc != 4 && argc != 5) || !ParseSize(argv[1], sx) || !ParseSize(argv[2], sz) ||
      !ParseSeed(argv[3], seed)) {
    std::fprintf(stderr,
                 "usage: ghostmaze-mazegen WIDTH HEIGHT SEED [OUT]\n"
                 "  WIDTH, HEIGHT: 5 to 546 cells, at most %ld wall blocks in all (the largest\n"
                 "  square maze is %d x %d); SEED: a whole number from 0 to 18446744073709551615\n",
                 kMaxWallBlocks, LargestSquare(), LargestSquare());
    return 2;
  }
  if (const long walls = WallBlocks(sx, sz); walls > kMaxWallBlocks) {
    const int height = LargestHeight(sx);
    std::fprintf(
        stderr,
        "ghostmaze-mazegen: a %d x %d maze has %ld wall blocks, more than the %ld the game holds; "
        "the largest square maze is %d x %d",
        sx, sz, walls, kMaxWallBlocks, LargestSquare(), LargestSquare());
    if (height > 0)
      std::fprintf(stderr, ", and at width %d the largest is %d x %d", sx, sx, height);
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::string text = GenerateMazeMap(sx, sz, seed);
  std::string why;
  if (argc == 5) {
    if (!WriteMap(argv[4], text, why)) {
      std::fprintf(stderr, "ghostmaze-mazegen: %s\n", why.c_str());
      return 1;
    }
  } else {
    std::cout << text << std::flush;
    if (!std::cout || std::fclose(stdout) != 0) {
      std::fprintf(stderr, "ghostmaze-mazegen: cannot write the map to the standard output\n");
      return 1;
    }
  }
  return 0;
}
