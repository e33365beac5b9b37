// ghostmaze-mazegen WIDTH HEIGHT SEED [OUT]
// Writes a random perfect maze as a .mzr map: WIDTH cell lines of HEIGHT cells each, rooms on
// the odd lattice (odd ix, odd iz), walls "X" everywhere else except the passages carved
// between rooms, so every open cell is reachable by exactly one path. Open cells hold coins
// ("O"), except the player's start, a plain floor cell "-" in the corner room (1, 1); the four
// ghosts start on the open cells farthest from the player. Without OUT the map goes to stdout.
// The same size and seed always give the same file. Sizes whose maze has more wall blocks than
// the game's collision table holds are refused, naming the largest size that fits. The file is
// written under a temporary name in the same folder and renamed into place once complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/output_file.h"

namespace {

// A small, fully specified generator (xorshift64*), so a seed gives the same maze everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (s_ == 0) s_ = 1;
  }
  uint32_t Below(uint32_t n) {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return uint32_t(((s_ * 0x2545F4914F6CDD1Dull) >> 32) % n);
  }

 private:
  uint64_t s_;
};

struct Maze {
  int sx, sz;
  std::vector<char> cells;  // sx * sz, index ix * sz + iz: one letter a cell
  char& at(int ix, int iz) { return cells[size_t(ix) * sz + iz]; }
};

// Depth-first carving with an explicit stack (big mazes would overflow a recursive one).
void Carve(Maze& m, Random& rng) {
  std::vector<std::pair<int, int>> stack = {{1, 1}};
  m.at(1, 1) = 'O';
  const int dx[] = {2, -2, 0, 0}, dz[] = {0, 0, 2, -2};
  while (!stack.empty()) {
    const auto [x, z] = stack.back();
    int options[4], count = 0;
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], nz = z + dz[d];
      if (nx > 0 && nz > 0 && nx < m.sx - 1 && nz < m.sz - 1 && m.at(nx, nz) == 'X')
        options[count++] = d;
    }
    if (count == 0) {
      stack.pop_back();
      continue;
    }
    const int d = options[rng.Below(uint32_t(count))];
    m.at(x + dx[d] / 2, z + dz[d] / 2) = 'O';
    m.at(x + dx[d], z + dz[d]) = 'O';
    stack.push_back({x + dx[d], z + dz[d]});
  }
}

// Path lengths from (1, 1) through open cells.
std::vector<int> Distances(Maze& m) {
  std::vector<int> dist(m.cells.size(), -1);
  std::queue<std::pair<int, int>> q;
  q.push({1, 1});
  dist[size_t(m.sz) + 1] = 0;
  while (!q.empty()) {
    const auto [x, z] = q.front();
    q.pop();
    const int dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], nz = z + dz[d];
      const size_t i = size_t(nx) * m.sz + nz;
      if (m.at(nx, nz) != 'X' && dist[i] < 0) {
        dist[i] = dist[size_t(x) * m.sz + z] + 1;
        q.push({nx, nz});
      }
    }
  }
  return dist;
}

std::string Write(Maze& m) {
  const std::vector<int> dist = Distances(m);
  std::vector<size_t> open;
  for (size_t i = 0; i < dist.size(); ++i)
    if (dist[i] > 0) open.push_back(i);
  // Farthest first; among equals the lower index, so the choice is deterministic.
  std::stable_sort(open.begin(), open.end(), [&](size_t a, size_t b) { return dist[a] > dist[b]; });
  m.at(1, 1) = '-';
  std::ostringstream out;
  out << "0," << m.sx << "," << m.sz << ",1,1";
  // The ghosts take the farthest cells that lie at least four cells (along the grid) from
  // every ghost already placed; what is left is filled farthest first, repeating cells when the
  // maze has fewer than four.
  std::vector<size_t> ghosts;
  const auto apart = [&](size_t a, size_t b) {
    const int ax = int(a / size_t(m.sz)), az = int(a % size_t(m.sz));
    const int bx = int(b / size_t(m.sz)), bz = int(b % size_t(m.sz));
    return std::abs(ax - bx) + std::abs(az - bz) >= 4;
  };
  for (size_t i : open)
    if (ghosts.size() < 4 &&
        std::all_of(ghosts.begin(), ghosts.end(), [&](size_t g) { return apart(g, i); }))
      ghosts.push_back(i);
  for (size_t k = 0; ghosts.size() < 4; ++k) {
    const size_t i = open[k % open.size()];
    if (k >= open.size() || std::find(ghosts.begin(), ghosts.end(), i) == ghosts.end())
      ghosts.push_back(i);
  }
  for (size_t i : ghosts) out << "," << i / size_t(m.sz) << "," << i % size_t(m.sz);
  out << "\n";
  for (int ix = 0; ix < m.sx; ++ix) {
    for (int iz = 0; iz < m.sz; ++iz) out << m.at(ix, iz) << ",";
    out << "\n";
  }
  return out.str();
}

// The game keeps four collision segments per wall block in a table of 32767.
constexpr long kMaxWallBlocks = 32767 / 4;

// A perfect maze opens every room of the odd lattice and the passages of one spanning tree, so
// its wall count depends on the size alone.
long WallBlocks(int sx, int sz) {
  const long rooms = long((sx - 1) / 2) * ((sz - 1) / 2);
  return long(sx) * sz - (2 * rooms - 1);
}

constexpr int kMinSide = 5, kMaxSide = 546;

// The largest side n whose maze walls(n) stays within the limit, 0 when none does.
template <typename Walls>
int LargestFitting(Walls walls) {
  int best = 0;
  for (int n = kMinSide; n <= kMaxSide; ++n)
    if (walls(n) <= kMaxWallBlocks) best = n;
  return best;
}

// The largest height that keeps a maze of width sx within the limit, 0 when none does.
int LargestHeight(int sx) {
  return LargestFitting([sx](int sz) { return WallBlocks(sx, sz); });
}

int LargestSquare() {
  return LargestFitting([](int n) { return WallBlocks(n, n); });
}

bool WriteAllTo(int fd, const std::string& text, int& err) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// A device or a pipe (/dev/stdout, a fifo) is written in place: there is nothing to rename.
bool WriteAll(const std::string& path, const std::string& text, std::string& why) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  int err = 0;
  if (fd < 0) err = errno;
  if (fd >= 0 && !WriteAllTo(fd, text, err))
    ::close(fd);
  else if (fd >= 0 && ::close(fd) != 0)
    err = errno;
  if (err != 0) why = std::strerror(err);
  return err == 0;
}

// Writes the map to path. A regular file (or a new one) goes through a temporary file renamed
// into place once complete, so path is never left half-written.
bool WriteMap(const std::string& path, const std::string& text, std::string& why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (WriteAll(path, text, why)) return true;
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

}  // namespace

int main(int argc, char** argv) {
  Maze m{};
  char* end = nullptr;
  const unsigned long long seed = argc >= 4 ? std::strtoull(argv[3], &end, 10) : 0;
  if ((argc != 4 && argc != 5) || !ParseSize(argv[1], m.sx) || !ParseSize(argv[2], m.sz) ||
      !*argv[3] || *end) {
    std::fprintf(stderr,
                 "usage: ghostmaze-mazegen WIDTH HEIGHT SEED [OUT]\n"
                 "  WIDTH, HEIGHT: 5 to 546 cells, at most %ld wall blocks in all (the largest\n"
                 "  square maze is %d x %d); SEED: a whole number\n",
                 kMaxWallBlocks, LargestSquare(), LargestSquare());
    return 2;
  }
  if (const long walls = WallBlocks(m.sx, m.sz); walls > kMaxWallBlocks) {
    const int height = LargestHeight(m.sx);
    std::fprintf(
        stderr,
        "ghostmaze-mazegen: a %d x %d maze has %ld wall blocks, more than the %ld the game holds; "
        "the largest square maze is %d x %d",
        m.sx, m.sz, walls, kMaxWallBlocks, LargestSquare(), LargestSquare());
    if (height > 0)
      std::fprintf(stderr, ", and at width %d the largest is %d x %d", m.sx, m.sx, height);
    std::fprintf(stderr, "\n");
    return 2;
  }
  m.cells.assign(size_t(m.sx) * m.sz, 'X');
  Random rng(seed);
  Carve(m, rng);
  const std::string text = Write(m);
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
