#include "platform/render/scene_cache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "platform/render/spatial_key.h"

namespace gm::plat {

namespace {

// Whether any of a node's meshes changed since it last read them.
bool MeshesChanged(const SceneNode& n) {
  for (size_t k = 0; k < n.meshes.size(); ++k)
    if (n.meshes[k]->changeStamp != n.meshStamps[k]) return true;
  return false;
}

// How far ahead of the child log's replay its entries' slots and nodes are asked for.
constexpr uint64_t kSlotsAhead = 48, kNodesAhead = 24;

// Asks for the line that holds the fields the replay of a turn reads and writes.
void PrefetchNode(const SceneNode* n) {
  if (!n) return;
  __builtin_prefetch(n, 1);
}

}  // namespace

SceneCache::SceneCache(const FramePtr& root) : root_(root) {}

SceneCache::~SceneCache() = default;

void SceneCache::Sync() {
  FramePtr root = root_.lock();
  if (!root) return;
  ++pass_;
  // The rendered frame may sit below the scene's root: start from its world transform.
  Matrix4 parentWorld;
  float parentAlpha = -1;
  if (FramePtr parent = root->GetParent()) parentWorld = parent->GetWorldTransform();
  bool parentMoved = !SameBits(parentWorld, rootParentWorld_);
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
    const uint64_t end = log.End();
    for (uint64_t i = n.logRead; i < end; ++i) {
      // A map's worth of turning coins logs one entry each, their nodes scattered in memory:
      // ask for the slots and then the nodes of the entries ahead while this one is read.
      if (i + kSlotsAhead < end) n.children.PrefetchSlot(log.At(i + kSlotsAhead).frame);
      if (i + kNodesAhead < end) PrefetchNode(n.children.Find(log.At(i + kNodesAhead).frame));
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
      GrowBox(n.min, n.max, lo, hi);
    }
    n.hasGeometry = true;
    n.translucent = n.translucent || (n.alpha >= 0 ? n.alpha < 1 : ownAlpha);
  }
  const Vec3 origin{w[12], w[13], w[14]};
  n.reachMin = {origin.x - reach, origin.y - reach, origin.z - reach};
  n.reachMax = {origin.x + reach, origin.y + reach, origin.z + reach};
  if (n.dynamic) grid_.Place(n);
}

bool SceneCache::Refresh(SceneNode& n, const Frame& f, const Matrix4& parentWorld,
                         float parentAlpha, bool& contentsChanged) {
  Matrix4 world = f.GetLocalTransform() * parentWorld;
  float alpha = f.HasAlphaOverride() ? std::clamp(f.OverrideAlpha(), 0.0f, 1.0f) : parentAlpha;
  bool moved = !SameBits(world, n.world) || alpha != n.alpha;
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
  const uint64_t key = SpatialKey(n.min, n.max, kChunkSize);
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
    GrowBox(c.min, c.max, n.min, n.max);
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
  grid_.Place(n);
}

void SceneCache::RemoveDynamic(SceneNode& n) {
  UnwatchMeshes(n);
  grid_.Remove(n);
  SwapRemove(dynamic_, n.slot, &SceneNode::slot);
  n.dynamic = false;
  n.slot = -1;
  n.geometry.reset();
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

void SceneCache::DynamicInView(const Frustum& frustum, const OcclusionBuffer* occlusion,
                               std::vector<SceneNode*>& out) {
  MeasureChangedMeshes();
  grid_.InView(frustum, occlusion, out);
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

ChunkMesh SceneCache::BuildChunk(SceneChunk& c) {
  WorldGeometry geo;
  for (SceneNode* n : c.members)
    for (const auto& m : n->meshes) AppendMeshGeometry(*m, n->world, n->alpha, geo);
  ChunkMesh mesh = BuildChunkMesh(geo);
  if (!geo.empty) {
    c.min = geo.min;
    c.max = geo.max;
    c.boundsValid = true;
  }
  c.layout = mesh.layout;
  c.dirty = false;
  c.resident = true;
  return mesh;
}

void SceneCache::EvictChunks(std::vector<int>& freed) {
  std::vector<SceneChunk*> resident;
  for (auto& c : chunks_)
    if (c.resident) resident.push_back(&c);
  if (resident.size() <= kMaxResidentChunks) return;
  std::sort(resident.begin(), resident.end(), [](const SceneChunk* a, const SceneChunk* b) {
    return a->lastVisible < b->lastVisible;
  });
  for (size_t i = 0; i + kMaxResidentChunks < resident.size(); ++i) {
    SceneChunk& c = *resident[i];
    freed.push_back(static_cast<int>(&c - chunks_.data()));
    c.layout = {};
    c.occluders = {};
    c.vertices = {};
    c.dirty = true;
    c.resident = false;
  }
}

}  // namespace gm::plat
