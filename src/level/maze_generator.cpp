#include "level/maze_generator.h"

#include <algorithm>
#include <cstdlib>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace gm::mazegen {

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

// The largest side n whose maze walls(n) stays within the limit, 0 when none does.
template <typename Walls>
int LargestFitting(Walls walls) {
  int best = 0;
  for (int n = kMinSide; n <= kMaxSide; ++n)
    if (walls(n) <= kMaxWallBlocks) best = n;
  return best;
}

}  // namespace

// A perfect maze opens every room of the odd lattice and the passages of one spanning tree, so
// its wall count depends on the size alone.
long WallBlocks(int sx, int sz) {
  const long rooms = long((sx - 1) / 2) * ((sz - 1) / 2);
  return long(sx) * sz - (2 * rooms - 1);
}

int LargestHeight(int sx) {
  return LargestFitting([sx](int sz) { return WallBlocks(sx, sz); });
}

int LargestSquare() {
  return LargestFitting([](int n) { return WallBlocks(n, n); });
}

std::string GenerateMazeMap(int sx, int sz, uint64_t seed) {
  if (sx < kMinSide || sz < kMinSide || sx > kMaxSide || sz > kMaxSide ||
      WallBlocks(sx, sz) > kMaxWallBlocks)
    throw std::invalid_argument("no maze of " + std::to_string(sx) + " x " + std::to_string(sz) +
                                " cells fits the game");
  Maze m{sx, sz, std::vector<char>(size_t(sx) * sz, 'X')};
  Random rng(seed);
  Carve(m, rng);
  return Write(m);
}

}  // namespace gm::mazegen
