#include "platform/render/chunk_mesh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace gm::plat {

namespace {

// Which run of ChunkLayout::Range a world-space triangle belongs to, and its plane.
int FacingOf(const GLVertex* v, float& plane) {
  const float* p0 = v[0].position;
  const float* p1 = v[1].position;
  const float* p2 = v[2].position;
  const Vec3 n = Cross({p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]},
                       {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]});
  const float normal[3] = {n.x, n.y, n.z};
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    if (normal[axis] == 0 || normal[a] != 0 || normal[b] != 0) continue;
    if (p0[axis] != p1[axis] || p0[axis] != p2[axis]) break;
    plane = p0[axis];
    return axis * 2 + (normal[axis] > 0 ? 0 : 1);
  }
  return ChunkLayout::kOtherFacing;
}

// Triangles of a chunk that another one drawn after them repeats exactly. The later one lands on
// the same pixels at the same depth and, the depth test passing on equal, paints over every pixel
// the earlier one painted, so the earlier one is left out: a software rasteriser would otherwise
// shade those pixels twice. Drawing order within a chunk is by range, then by facing run and
// plane, both the same for identical triangles, then by buffer order: the last of a set in group
// and buffer order is the one drawn last.
std::vector<std::vector<char>> RepeatedTriangles(const WorldGeometry& geo) {
  using Key = std::array<uint32_t, 9>;
  struct KeyHash {
    size_t operator()(const Key& k) const {
      uint64_t h = 1469598103934665603ull;
      for (uint32_t v : k) h = (h ^ v) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::vector<std::vector<char>> repeated(geo.groups.size());
  std::unordered_map<Key, std::pair<size_t, size_t>, KeyHash> last;
  for (size_t g = 0; g < geo.groups.size(); ++g) {
    const auto& v = geo.groups[g].vertices;
    repeated[g].assign(v.size() / 3, 0);
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
      Key key;
      for (int k = 0; k < 9; ++k) std::memcpy(&key[k], &v[i + k / 3].position[k % 3], 4);
      auto [it, added] = last.try_emplace(key, g, i / 3);
      if (added) continue;
      repeated[it->second.first][it->second.second] = 1;
      it->second = {g, i / 3};
    }
  }
  return repeated;
}

}  // namespace

ChunkMesh BuildChunkMesh(const WorldGeometry& geo) {
  ChunkMesh mesh;
  std::vector<GLVertex>& all = mesh.vertices;
  all.reserve(geo.TriangleCount() * 3);
  struct Tri {
    float plane;
    size_t at;
  };
  std::vector<Tri> runs[ChunkLayout::kFacings];
  const std::vector<std::vector<char>> repeated = RepeatedTriangles(geo);
  for (size_t gi = 0; gi < geo.groups.size(); ++gi) {
    const TriangleGroup& g = geo.groups[gi];
    if (g.vertices.empty()) continue;
    for (auto& run : runs) run.clear();
    for (size_t i = 0; i + 2 < g.vertices.size(); i += 3) {
      if (repeated[gi][i / 3]) continue;
      float plane = 0;
      runs[FacingOf(&g.vertices[i], plane)].push_back({plane, i});
    }
    ChunkLayout::Range range;
    range.texture = g.texture;
    range.white = g.white;
    range.first = static_cast<int>(all.size());
    for (int f = 0; f < ChunkLayout::kFacings; ++f) {
      auto& run = runs[f];
      // Planes facing +axis from the highest down, -axis from the lowest up: the part facing the
      // eye is then a suffix that starts at the plane nearest to the eye and runs away from it,
      // so the depth test rejects what nearer walls hide before it is shaded.
      if (f % 2 == 0)
        std::stable_sort(run.begin(), run.end(),
                         [](const Tri& a, const Tri& b) { return a.plane > b.plane; });
      else
        std::stable_sort(run.begin(), run.end(),
                         [](const Tri& a, const Tri& b) { return a.plane < b.plane; });
      ChunkLayout::Facing& facing = range.facings[f];
      facing.first = static_cast<int>(all.size());
      facing.count = static_cast<int>(run.size() * 3);
      for (const Tri& t : run) {
        all.insert(all.end(), g.vertices.begin() + static_cast<std::ptrdiff_t>(t.at),
                   g.vertices.begin() + static_cast<std::ptrdiff_t>(t.at + 3));
        if (f != ChunkLayout::kOtherFacing) facing.planes.push_back(t.plane);
      }
    }
    range.count = static_cast<int>(all.size()) - range.first;
    mesh.layout.ranges.push_back(std::move(range));
  }
  mesh.layout.triangles = static_cast<int>(all.size() / 3);
  return mesh;
}

}  // namespace gm::plat
