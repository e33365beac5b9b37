#include "platform/render/scene_cache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "platform/render/scene_program.h"

namespace gm::plat {

namespace {

uint64_t ChunkKey(const Vec3& min, const Vec3& max) {
  auto cell = [](float lo, float hi) {
    double c = std::floor((static_cast<double>(lo) + hi) * 0.5 / SceneCache::kChunkSize);
    c = std::clamp(c, -1048575.0, 1048575.0);
    return static_cast<uint64_t>(static_cast<int64_t>(c) + 1048576) & 0x1FFFFF;
  };
  return (cell(min.x, max.x) << 42) | (cell(min.y, max.y) << 21) | cell(min.z, max.z);
}

// The world box of a local box under a transform: its eight corners, transformed.
void TransformBox(const Matrix4& w, Vec3& lo, Vec3& hi) {
  Vec3 mn{0, 0, 0}, mx{0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    Vec3 c{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    Vec3 p{c.x * w.m[0] + c.y * w.m[4] + c.z * w.m[8] + w.m[12],
           c.x * w.m[1] + c.y * w.m[5] + c.z * w.m[9] + w.m[13],
           c.x * w.m[2] + c.y * w.m[6] + c.z * w.m[10] + w.m[14]};
    if (i == 0) {
      mn = mx = p;
    } else {
      mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
      mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
  }
  lo = mn;
  hi = mx;
}

void Grow(Vec3& min, Vec3& max, const Vec3& lo, const Vec3& hi) {
  min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
  max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
}

// Whether any of a node's meshes changed since it last read them.
bool MeshesChanged(const SceneNode& n) {
  for (size_t k = 0; k < n.meshes.size(); ++k)
    if (n.meshes[k]->changeStamp != n.meshStamps[k]) return true;
  return false;
}

// Removes list[at] by moving the last node into its place (and telling it its new index).
void SwapRemove(std::vector<SceneNode*>& list, int at, int SceneNode::*index) {
  SceneNode* last = list.back();
  list[at] = last;
  last->*index = at;
  list.pop_back();
}

}  // namespace

void GrowCell(DynamicCell& c, const SceneNode& n) {
  Grow(c.min, c.max, n.reachMin, n.reachMax);
  if (n.hasGeometry) Grow(c.min, c.max, n.min, n.max);
}

SceneCache::SceneCache(const FramePtr& root) : root_(root) {}

SceneCache::~SceneCache() {
  for (auto& c : chunks_) FreeChunkBuffers(c);
}

void SceneCache::FreeChunkBuffers(SceneChunk& c) {
  if (c.vbo) glDeleteBuffers(1, &c.vbo);
  if (c.vao) glDeleteVertexArrays(1, &c.vao);
  c.vbo = c.vao = 0;
  c.ranges.clear();
  c.triangles = 0;
  c.dirty = true;
}

void SceneCache::Sync() {
  FramePtr root = root_.lock();
  if (!root) return;
  ++pass_;
  // The rendered frame may sit below the scene's root: start from its world transform.
  Matrix4 parentWorld;
  float parentAlpha = -1;
  if (FramePtr parent = root->GetParent()) parentWorld = parent->GetWorldTransform();
  bool parentMoved = std::memcmp(&parentWorld, &rootParentWorld_, sizeof parentWorld) != 0;
  rootParentWorld_ = parentWorld;
  rootNode_.parentWorld = &rootParentWorld_;
  SyncNode(rootNode_, *root, parentWorld, parentAlpha, parentMoved);
  // Dynamic frames that stayed still long enough are merged again, a slice of them each pass.
  for (size_t checks = 0; checks < kMergeChecksPerPass && !dynamic_.empty(); ++checks) {
    if (mergeCursor_ >= dynamic_.size()) mergeCursor_ = 0;
    SceneNode* n = dynamic_[mergeCursor_];
    if (!n->translucent && pass_ - n->lastChange > kStablePasses) {
      ResolveTurn(*n);
      RemoveDynamic(*n);  // the last one takes its place: look at that one next
      AddToChunk(*n);
    } else {
      ++mergeCursor_;
    }
  }
}

void SceneCache::ResolveTurn(SceneNode& n) {
  if (!n.turnPending) return;
  n.turnPending = false;
  n.world = n.frame->GetLocalTransform() * *n.parentWorld;
  MeasureNode(n);
  n.geometry.reset();
}

void SceneCache::SyncNode(SceneNode& n, const Frame& f, const Matrix4& parentWorld,
                          float parentAlpha, bool parentChanged) {
  bool selfChanged = parentChanged || f.changeStamp != n.stamp;
  if (!selfChanged && f.subtreeStamp == n.subtreeStamp) return;
  bool moved = false;
  if (selfChanged) {
    bool first = n.frame == nullptr;
    n.frame = &f;
    bool contentsChanged = false;
    moved = Refresh(n, f, parentWorld, parentAlpha, contentsChanged);
    n.stamp = f.changeStamp;
    if (first || moved || contentsChanged) Place(n, first);
  }
  n.subtreeStamp = f.subtreeStamp;
  SyncChildren(n, f, moved);
}

void SceneCache::SyncChild(SceneNode& n, SceneNode& child, const Frame& cf, bool moved) {
  child.visitPass = pass_;
  child.parentWorld = &n.world;
  child.turnPending = false;  // read again in full below
  SyncNode(child, cf, n.world, n.alpha, moved);
}

void SceneCache::SyncChildren(SceneNode& n, const Frame& f, bool moved) {
  const ChildLog& log = f.ChildChanges();
  if (!n.childrenKnown || n.logRead < log.Begin()) {
    CompareAllChildren(n, f, moved);
  } else {
    // Replayed in order, so that a child removed and another added at the same address (or the
    // same child removed and added again) ends as the frame's children are now. Only children
    // still there are read: a removed one may no longer exist.
    std::vector<const Frame*> touched;
    for (uint64_t i = n.logRead; i < log.End(); ++i) {
      const ChildLog::Entry& e = log.At(i);
      SceneNode* found = n.children.Find(e.frame);
      if (e.kind == ChildLog::Kind::Removed) {
        if (found) {
          Detach(*found);
          n.children.Erase(e.frame);
        }
        continue;
      }
      if (!found) {
        if (e.kind != ChildLog::Kind::Added) continue;  // never seen here: nothing to update
        bool added = false;
        found = &n.children.Get(e.frame, added);
      }
      SceneNode& child = *found;
      if (e.kind == ChildLog::Kind::Turned && child.dynamic && !child.translucent &&
          child.visitPass != pass_) {
        // Drawn from its mesh's buffer and culled by its reach: its transform is read when it
        // is drawn, so a map's worth of spinning coins costs no more than one log entry each.
        child.turnPending = true;
        child.lastChange = pass_;
        continue;
      }
      if (!moved) touched.push_back(e.frame);
    }
    if (moved) {
      // Every child's world transform follows ours.
      for (const auto& k : f.Children())
        if (SceneNode* child = n.children.Find(k.get())) SyncChild(n, *child, *k, true);
    } else {
      // Looked up again: a later entry may have removed it. A node stays in the map only while
      // its frame is a child, so the frames found are alive.
      for (const Frame* frame : touched) {
        SceneNode* child = n.children.Find(frame);
        if (child && child->visitPass != pass_) SyncChild(n, *child, *frame, false);
      }
    }
  }
  n.childrenKnown = true;
  n.logRead = log.End();
  log.MarkRead(n.logRead);
}

void SceneCache::CompareAllChildren(SceneNode& n, const Frame& f, bool moved) {
  const uint64_t mark = ++compareMark_;
  constexpr size_t kAhead = 64;  // frames are scattered in memory: ask for them early
  const auto& kids = f.Children();
  n.children.Reserve(kids.size());
  for (size_t i = 0; i < kids.size(); ++i) {
    if (i + kAhead < kids.size()) __builtin_prefetch(&kids[i + kAhead]->subtreeStamp);
    const Frame& cf = *kids[i];
    bool added = false;
    SceneNode& child = n.children.Get(&cf, added);
    child.compareMark = mark;
    if (moved || cf.subtreeStamp != child.subtreeStamp || cf.changeStamp != child.stamp)
      SyncChild(n, child, cf, moved);
  }
  if (n.children.size() == kids.size()) return;
  n.children.EraseIf([&](SceneNode& child) {
    if (child.compareMark == mark) return false;
    Detach(child);
    return true;
  });
}

void SceneCache::MeshFacts(const Mesh& mesh, Vec3& min, Vec3& max, bool& ownAlpha) {
  // Small meshes (the pieces of a map) are cheaper to measure than to look up.
  if (mesh.GetVertexCount() <= kBoxCacheMinVertices) {
    mesh.GetBox(min, max);
    ownAlpha = MeshIsTranslucent(mesh, -1);
    return;
  }
  if (boxes_.size() > 4096) boxes_.clear();  // entries of meshes long gone
  LocalBox& box = boxes_[&mesh];
  if (box.stamp != mesh.changeStamp) {  // stamps are unique: a new mesh at an old address misses
    mesh.GetBox(box.min, box.max);
    box.translucent = MeshIsTranslucent(mesh, -1);
    box.stamp = mesh.changeStamp;
  }
  min = box.min;
  max = box.max;
  ownAlpha = box.translucent;
}

void SceneCache::MeasureNode(SceneNode& n) {
  n.hasGeometry = false;
  n.translucent = false;
  // However the frame turns about its origin, a point at distance r from it stays within r
  // times the Frobenius norm of the transform's linear part (which a turn does not change).
  const auto& w = n.world.m;
  float norm = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) norm += w[r * 4 + c] * w[r * 4 + c];
  norm = std::sqrt(norm);
  float reach = 0;
  for (const auto& m : n.meshes) {
    if (m->GetFaceCount() == 0 || m->GetVertexCount() == 0) continue;
    Vec3 lo, hi;
    bool ownAlpha = false;
    MeshFacts(*m, lo, hi, ownAlpha);
    const float fx = std::max(std::fabs(lo.x), std::fabs(hi.x)),
                fy = std::max(std::fabs(lo.y), std::fabs(hi.y)),
                fz = std::max(std::fabs(lo.z), std::fabs(hi.z));
    reach = std::max(reach, std::sqrt(fx * fx + fy * fy + fz * fz) * norm * 1.0001f);
    TransformBox(n.world, lo, hi);
    if (!n.hasGeometry) {
      n.min = lo;
      n.max = hi;
    } else {
      Grow(n.min, n.max, lo, hi);
    }
    n.hasGeometry = true;
    n.translucent = n.translucent || (n.alpha >= 0 ? n.alpha < 1 : ownAlpha);
  }
  const Vec3 origin{w[12], w[13], w[14]};
  n.reachMin = {origin.x - reach, origin.y - reach, origin.z - reach};
  n.reachMax = {origin.x + reach, origin.y + reach, origin.z + reach};
  if (n.dynamic) PlaceInGrid(n);
}

bool SceneCache::Refresh(SceneNode& n, const Frame& f, const Matrix4& parentWorld,
                         float parentAlpha, bool& contentsChanged) {
  Matrix4 world = f.GetLocalTransform() * parentWorld;
  float alpha = f.HasAlphaOverride() ? std::clamp(f.OverrideAlpha(), 0.0f, 1.0f) : parentAlpha;
  bool moved = std::memcmp(&world, &n.world, sizeof world) != 0 || alpha != n.alpha;
  n.world = world;
  n.alpha = alpha;
  // Compare the visuals in place first: a spinning coin keeps its mesh, so nothing is copied.
  size_t k = 0;
  contentsChanged = false;
  for (const auto& v : f.Visuals()) {
    const Mesh* m = dynamic_cast<const Mesh*>(v.get());
    if (!m) continue;
    if (k >= n.meshes.size() || n.meshes[k].get() != m || n.meshStamps[k] != m->changeStamp) {
      contentsChanged = true;
      break;
    }
    ++k;
  }
  contentsChanged = contentsChanged || k != n.meshes.size();
  if (contentsChanged) {
    if (n.dynamic) UnwatchMeshes(n);
    n.meshes.clear();
    n.meshStamps.clear();
    for (const auto& v : f.Visuals())
      if (auto m = std::dynamic_pointer_cast<Mesh>(v)) {
        n.meshStamps.push_back(m->changeStamp);
        n.meshes.push_back(std::move(m));
      }
    if (n.dynamic) WatchMeshes(n);
  }
  if (moved || contentsChanged) {
    MeasureNode(n);
    n.geometry.reset();
  }
  if (f.Lights() != n.lights) {
    n.lights = f.Lights();
    SetLights(n);
  }
  return moved;
}

void SceneCache::Place(SceneNode& n, bool first) {
  if (n.chunk >= 0) RemoveFromChunk(n);
  n.geometry.reset();
  n.lastChange = pass_;
  if (!n.hasGeometry) {
    if (n.dynamic) RemoveDynamic(n);
    return;
  }
  if (first && !n.translucent) {
    AddToChunk(n);
  } else if (!n.dynamic) {
    AddDynamic(n);
  }
}

void SceneCache::AddToChunk(SceneNode& n) {
  uint64_t key = ChunkKey(n.min, n.max);
  auto [it, inserted] = chunkIndex_.emplace(key, static_cast<int>(chunks_.size()));
  if (inserted) chunks_.emplace_back();
  SceneChunk& c = chunks_[it->second];
  n.chunk = it->second;
  n.slot = static_cast<int>(c.members.size());
  c.members.push_back(&n);
  if (!c.boundsValid) {
    c.min = n.min;
    c.max = n.max;
    c.boundsValid = true;
  } else {
    Grow(c.min, c.max, n.min, n.max);
  }
  c.dirty = true;
}

void SceneCache::RemoveFromChunk(SceneNode& n) {
  SceneChunk& c = chunks_[n.chunk];
  SwapRemove(c.members, n.slot, &SceneNode::slot);
  c.dirty = true;
  if (c.members.empty()) c.boundsValid = false;
  n.chunk = n.slot = -1;
}

void SceneCache::AddDynamic(SceneNode& n) {
  n.dynamic = true;
  n.slot = static_cast<int>(dynamic_.size());
  dynamic_.push_back(&n);
  WatchMeshes(n);
  PlaceInGrid(n);
}

void SceneCache::RemoveDynamic(SceneNode& n) {
  UnwatchMeshes(n);
  RemoveFromGrid(n);
  SwapRemove(dynamic_, n.slot, &SceneNode::slot);
  n.dynamic = false;
  n.slot = -1;
  n.geometry.reset();
}

void SceneCache::PlaceInGrid(SceneNode& n) {
  const uint64_t key = ChunkKey(n.reachMin, n.reachMax);
  auto [it, inserted] = cellIndex_.emplace(key, static_cast<int>(cells_.size()));
  if (inserted) cells_.emplace_back();
  if (n.cell != it->second) {
    RemoveFromGrid(n);
    DynamicCell& c = cells_[it->second];
    if (c.members.empty()) {
      c.min = n.reachMin;
      c.max = n.reachMax;
      c.boundsStale = false;
    }
    n.cell = it->second;
    n.cellSlot = static_cast<int>(c.members.size());
    c.members.push_back(&n);
  }
  DynamicCell& c = cells_[n.cell];
  if (!c.boundsStale) GrowCell(c, n);  // stale bounds are measured again in full anyway
}

void SceneCache::RemoveFromGrid(SceneNode& n) {
  if (n.cell < 0) return;
  DynamicCell& c = cells_[n.cell];
  SwapRemove(c.members, n.cellSlot, &SceneNode::cellSlot);
  c.boundsStale = true;
  n.cell = n.cellSlot = -1;
}

void SceneCache::WatchMeshes(const SceneNode& n) {
  for (const auto& m : n.meshes) ++watched_[m.get()].users;
}

void SceneCache::UnwatchMeshes(const SceneNode& n) {
  for (const auto& m : n.meshes) {
    auto it = watched_.find(m.get());
    if (it != watched_.end() && --it->second.users <= 0) watched_.erase(it);
  }
}

void SceneCache::MeasureChangedMeshes() {
  bool changed = false;
  // Watched meshes are alive: the nodes that use them hold them.
  for (auto& [mesh, watch] : watched_)
    if (watch.stamp != mesh->changeStamp) {
      watch.stamp = mesh->changeStamp;
      changed = true;
    }
  if (!changed) return;
  for (SceneNode* n : dynamic_) UpdateDynamicBounds(*n);
}

void SceneCache::SetLights(SceneNode& n) {
  if (!n.lights.empty() && n.lightSlot < 0) {
    n.lightSlot = static_cast<int>(lightNodes_.size());
    lightNodes_.push_back(&n);
  } else if (n.lights.empty() && n.lightSlot >= 0) {
    SwapRemove(lightNodes_, n.lightSlot, &SceneNode::lightSlot);
    n.lightSlot = -1;
  }
}

void SceneCache::Detach(SceneNode& n) {
  n.children.ForEach([this](const Frame*, SceneNode& child) { Detach(child); });
  if (n.chunk >= 0) RemoveFromChunk(n);
  if (n.dynamic) RemoveDynamic(n);
  n.lights.clear();
  SetLights(n);
}

void SceneCache::CheckChunkMeshes(SceneChunk& c) {
  for (size_t i = 0; i < c.members.size();) {
    SceneNode* n = c.members[i];
    if (!MeshesChanged(*n)) {
      ++i;
      continue;
    }
    // It becomes dynamic (the member list shrinks at i).
    RemoveFromChunk(*n);
    n->meshStamps.assign(n->meshes.size(), 0);
    n->lastChange = pass_;
    AddDynamic(*n);
    UpdateDynamicBounds(*n);
  }
}

void SceneCache::UpdateDynamicBounds(SceneNode& n) {
  if (!MeshesChanged(n)) return;
  for (size_t k = 0; k < n.meshes.size(); ++k) n.meshStamps[k] = n.meshes[k]->changeStamp;
  ResolveTurn(n);
  MeasureNode(n);
  n.geometry.reset();
  n.lastChange = pass_;
}

void SceneCache::RefreshDynamic(SceneNode& n) {
  UpdateDynamicBounds(n);
  ResolveTurn(n);
  if (n.geometry) return;
  n.geometry = std::make_unique<WorldGeometry>();
  for (const auto& m : n.meshes) AppendMeshGeometry(*m, n.world, n.alpha, *n.geometry);
}

namespace {

// Which run of SceneChunk::Range a world-space triangle belongs to, and its plane.
int FacingOf(const GLVertex* v, float& plane) {
  const float* p0 = v[0].position;
  const float* p1 = v[1].position;
  const float* p2 = v[2].position;
  const float e1[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const float e2[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]};
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    if (n[axis] == 0 || n[a] != 0 || n[b] != 0) continue;
    if (p0[axis] != p1[axis] || p0[axis] != p2[axis]) break;
    plane = p0[axis];
    return axis * 2 + (n[axis] > 0 ? 0 : 1);
  }
  return SceneChunk::kFacings - 1;
}

// Triangles of a chunk that another one drawn after them repeats exactly (the same three
// positions in the same order), such as the two faces where two wall blocks meet. The later one
// lands on the same pixels at the same depth and, the depth test passing on equal, paints over
// every pixel the earlier one painted, so the earlier one is left out: a software rasteriser
// would otherwise shade those pixels twice. Drawing order within a chunk is by range, then by
// facing run and plane, both the same for identical triangles, then by buffer order: the
// last of a set in group and buffer order is the one drawn last.
std::vector<std::vector<char>> RepeatedTriangles(const WorldGeometry& geo) {
  using Key = std::array<uint32_t, 9>;
  struct KeyHash {
    size_t operator()(const Key& k) const {
      size_t h = 1469598103934665603ull;
      for (uint32_t v : k) h = (h ^ v) * 1099511628211ull;
      return h;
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

void SceneCache::UploadChunk(SceneChunk& c) {
  if (!c.dirty) return;
  WorldGeometry geo;
  for (SceneNode* n : c.members)
    for (const auto& m : n->meshes) AppendMeshGeometry(*m, n->world, n->alpha, geo);
  std::vector<GLVertex> all;
  all.reserve(geo.TriangleCount() * 3);
  c.ranges.clear();
  struct Tri {
    float plane;
    size_t at;
  };
  std::vector<Tri> runs[SceneChunk::kFacings];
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
    SceneChunk::Range range;
    range.texture = g.texture;
    range.white = g.white;
    range.first = static_cast<int>(all.size());
    for (int f = 0; f < SceneChunk::kFacings; ++f) {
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
      SceneChunk::Facing& facing = range.facings[f];
      facing.first = static_cast<int>(all.size());
      facing.count = static_cast<int>(run.size() * 3);
      for (const Tri& t : run) {
        all.insert(all.end(), g.vertices.begin() + static_cast<std::ptrdiff_t>(t.at),
                   g.vertices.begin() + static_cast<std::ptrdiff_t>(t.at + 3));
        if (f + 1 < SceneChunk::kFacings) facing.planes.push_back(t.plane);
      }
    }
    range.count = static_cast<int>(all.size()) - range.first;
    c.ranges.push_back(std::move(range));
  }
  c.triangles = static_cast<int>(all.size() / 3);
  if (!geo.empty) {
    c.min = geo.min;
    c.max = geo.max;
    c.boundsValid = true;
  }
  SceneProgram::UploadVertices(c.vao, c.vbo, all);
  c.dirty = false;
}

void SceneCache::EvictChunks() {
  std::vector<SceneChunk*> resident;
  for (auto& c : chunks_)
    if (c.vao) resident.push_back(&c);
  if (resident.size() <= kMaxResidentChunks) return;
  std::sort(resident.begin(), resident.end(), [](const SceneChunk* a, const SceneChunk* b) {
    return a->lastVisible < b->lastVisible;
  });
  for (size_t i = 0; i + kMaxResidentChunks < resident.size(); ++i) FreeChunkBuffers(*resident[i]);
}

}  // namespace gm::plat
