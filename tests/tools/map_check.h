// A small independent reader of .mzr maps for the tests of our maps and of mazegen: fields
// split at commas and line breaks (LF or CR LF), blanks before a field skipped, double quotes
// removed. It also answers the questions the tests ask of a map.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

namespace gmtest {

inline std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::string f;
    if (i < text.size() && text[i] == '"') {
      const size_t close = text.find('"', i + 1);
      f = text.substr(i + 1, close - i - 1);
      i = close == std::string::npos ? text.size() : close + 1;
    }
    while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') f += text[i++];
    fields.push_back(f);
    if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;  // the separator
  }
  return fields;
}

struct MapFile {
  int sx = 0, sz = 0, px = 0, pz = 0;
  int gx[4] = {}, gz[4] = {};
  std::vector<std::string> cells;    // ix * sz + iz
  std::vector<std::string> closers;  // the extra field that ends each cell line
  size_t fieldCount = 0;
  const std::string& at(int ix, int iz) const { return cells[size_t(ix) * sz + iz]; }
  bool Inside(int ix, int iz) const { return ix >= 0 && iz >= 0 && ix < sx && iz < sz; }
  bool Open(int ix, int iz) const { return Inside(ix, iz) && at(ix, iz) != "X"; }
};

// Parses a map; returns false (and says why in `why`) when the fields do not fit the format.
inline bool ParseMap(const std::string& text, MapFile& m, std::string& why) {
  const std::vector<std::string> f = SplitFields(text);
  m.fieldCount = f.size();
  if (f.size() < 13) return why = "fewer than 13 header fields", false;
  int header[13];
  for (int i = 0; i < 13; ++i) header[i] = std::atoi(f[size_t(i)].c_str());
  m.sx = header[1], m.sz = header[2], m.px = header[3], m.pz = header[4];
  for (int g = 0; g < 4; ++g) m.gx[g] = header[5 + 2 * g], m.gz[g] = header[6 + 2 * g];
  const size_t need = 13 + size_t(m.sx) * size_t(m.sz + 1);
  if (m.sx < 0 || m.sz < 0 || f.size() < need) return why = "too few cell fields", false;
  size_t k = 13;
  for (int ix = 0; ix < m.sx; ++ix) {
    for (int iz = 0; iz < m.sz; ++iz) m.cells.push_back(f[k++]);
    m.closers.push_back(f[k++]);
  }
  // Only an empty field may follow (the end of the last line).
  for (; k < f.size(); ++k)
    if (!f[k].empty()) return why = "fields after the last cell line", false;
  return true;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Open cells (any text but "X") that can be reached from (ix, iz) along the grid.
inline size_t ReachableFrom(const MapFile& m, int ix, int iz) {
  std::vector<char> seen(m.cells.size(), 0);
  std::queue<std::pair<int, int>> q;
  q.push({ix, iz});
  seen[size_t(ix) * m.sz + iz] = 1;
  size_t count = 0;
  while (!q.empty()) {
    auto [x, z] = q.front();
    q.pop();
    ++count;
    const int dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
    for (int d = 0; d < 4; ++d) {
      const int nx = x + dx[d], nz = z + dz[d];
      if (m.Open(nx, nz) && !seen[size_t(nx) * m.sz + nz]) {
        seen[size_t(nx) * m.sz + nz] = 1;
        q.push({nx, nz});
      }
    }
  }
  return count;
}

inline size_t OpenCount(const MapFile& m) {
  size_t n = 0;
  for (const auto& c : m.cells) n += c != "X";
  return n;
}

// Pairs of side-by-side open cells: in a perfect maze exactly one less than the open cells.
inline size_t OpenAdjacencies(const MapFile& m) {
  size_t n = 0;
  for (int ix = 0; ix < m.sx; ++ix)
    for (int iz = 0; iz < m.sz; ++iz)
      if (m.Open(ix, iz)) n += m.Open(ix + 1, iz) + m.Open(ix, iz + 1);
  return n;
}

inline bool WalledAround(const MapFile& m) {
  for (int ix = 0; ix < m.sx; ++ix)
    for (int iz = 0; iz < m.sz; ++iz)
      if ((ix == 0 || iz == 0 || ix == m.sx - 1 || iz == m.sz - 1) && m.at(ix, iz) != "X")
        return false;
  return true;
}

}  // namespace gmtest
