// The renderer's mirror of a frame tree. One pass per rendered frame walks only the subtrees
// whose stamps moved, and under each frame only the children its child log names since the last
// pass (a map's cell frame holds hundreds of thousands of children, of which one or two move).
// Frames that do not change are merged into static chunks (a spatial grid, one vertex buffer per
// chunk with one range per texture); frames that changed recently are dynamic and drawn from
// world-space copies rebuilt when they change. A dynamic frame that stays still for a while is
// merged again; a merged frame that changes leaves its chunk.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/render/node_map.h"
#include "platform/scene/scene.h"

namespace gm::plat {

struct SceneNode;
struct DynamicCell;
void GrowCell(DynamicCell& c, const SceneNode& n);

struct SceneNode {
  const Frame* frame = nullptr;
  uint64_t stamp = 0, subtreeStamp = 0;
  Matrix4 world;
  float alpha = -1;  // the alpha override in effect here; -1: none
  std::vector<MeshPtr> meshes;
  std::vector<uint64_t> meshStamps;
  std::vector<LightPtr> lights;
  NodeMap<Frame, SceneNode> children;
  uint64_t logRead = 0;        // how far the frame's child log has been replayed
  bool childrenKnown = false;  // false: the children are compared in full on the next pass
  uint64_t visitPass = 0;      // the pass that last synced this node
  uint64_t compareMark = 0;    // the last full comparison of its parent's children that saw it
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  // A box that holds the meshes however the frame turns about its origin (culls a frame that
  // turned since min and max were measured).
  Vec3 reachMin{0, 0, 0}, reachMax{0, 0, 0};
  const Matrix4* parentWorld = nullptr;  // the parent node's world (the root's: the cache's)
  bool turnPending = false;              // the frame turned in place since world was read
  bool hasGeometry = false, translucent = false, dynamic = false;
  int chunk = -1;                // the chunk it is merged into
  int slot = -1;                 // its index in the chunk's members or in the dynamic list
  int lightSlot = -1;            // its index in the light list
  int cell = -1, cellSlot = -1;  // dynamic nodes: their cell of the dynamic grid, index in it
  uint64_t lastChange = 0;
  std::unique_ptr<WorldGeometry> geometry;  // dynamic nodes: world-space triangles
};

struct SceneChunk {
  // A texture's triangles, in runs by the way they face: an axis-aligned triangle faces the eye
  // only from the side its normal points to, so each of the six axis runs is sorted by its
  // plane and the triangles facing the eye form a suffix of it; the last run holds the others,
  // always drawn.
  struct Facing {
    int first = 0, count = 0;  // in vertices
    // Per triangle (axis runs only): descending for +axis runs, ascending for -axis runs.
    std::vector<float> planes;
  };
  static constexpr int kFacings = 7;  // +x, -x, +y, -y, +z, -z, other
  struct Range {
    TexturePtr texture;
    int first = 0, count = 0;
    Facing facings[kFacings];
    bool white = false;  // every vertex's colour is opaque white
  };
  std::vector<SceneNode*> members;
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool boundsValid = false;
  bool dirty = true;  // the vertex buffer no longer matches the members
  uint32_t vao = 0, vbo = 0;
  std::vector<Range> ranges;
  int triangles = 0;
  uint64_t lastVisible = 0;
};

// A cell of the grid of dynamic frames, by where their origin lies: drawing visits only the
// cells in view, not every moving frame of the scene.
struct DynamicCell {
  std::vector<SceneNode*> members;
  // Holds every member's box and reach box (it only grows until a member leaves).
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool boundsStale = false;  // a member left: measured again before it is next culled
};

class SceneCache {
 public:
  // Side of a chunk's cell in the spatial grid, in scene units.
  static constexpr float kChunkSize = 480;
  // Render passes a dynamic frame must stay unchanged before it is merged again.
  static constexpr uint64_t kStablePasses = 90;
  // Dynamic frames looked at per pass for merging (a map's worth of spinning coins is dynamic).
  static constexpr size_t kMergeChecksPerPass = 2048;
  // Vertex buffers kept for chunks out of view, at most.
  static constexpr size_t kMaxResidentChunks = 256;

  explicit SceneCache(const FramePtr& root);
  ~SceneCache();  // with the context current
  SceneCache(const SceneCache&) = delete;
  SceneCache& operator=(const SceneCache&) = delete;
  bool IsFor(const FramePtr& root) const { return !root_.expired() && root_.lock() == root; }
  bool Expired() const { return root_.expired(); }

  // Brings the mirror up to date (call once per rendered frame).
  void Sync();
  uint64_t Pass() const { return pass_; }
  std::vector<SceneChunk>& Chunks() { return chunks_; }
  // The dynamic frames whose cell may be in view (test is the box test), in the order they
  // became dynamic. Bounds of nodes whose meshes changed are measured first.
  template <typename BoxTest>
  void DynamicInView(const BoxTest& test, std::vector<SceneNode*>& out);
  const std::vector<SceneNode*>& LightNodes() const { return lightNodes_; }
  // Checks the meshes of a chunk's members; a member whose mesh changed becomes dynamic.
  void CheckChunkMeshes(SceneChunk& chunk);
  // Rebuilds a chunk's vertex buffer when its members changed.
  void UploadChunk(SceneChunk& chunk);
  // Re-measures a dynamic node whose meshes changed (its box then holds for culling).
  void UpdateDynamicBounds(SceneNode& node);
  // Makes sure a dynamic node's world-space triangles match its meshes.
  void RefreshDynamic(SceneNode& node);
  // Reads the world transform of a dynamic node that turned in place (only its transform moved:
  // its reach box holds).
  void ResolveTurn(SceneNode& node);
  // Frees vertex buffers of chunks not seen for the longest, beyond kMaxResidentChunks.
  void EvictChunks();

 private:
  // Brings n's children up to date: the ones the frame's child log names since the last pass, or
  // all of them when n moved, is new or the log no longer reaches back to the last pass.
  void SyncChildren(SceneNode& n, const Frame& f, bool moved);
  // Matches every child against the nodes held, creating and detaching as needed; syncs those
  // that changed (all of them when moved).
  void CompareAllChildren(SceneNode& n, const Frame& f, bool moved);
  void SyncNode(SceneNode& n, const Frame& f, const Matrix4& parentWorld, float parentAlpha,
                bool parentChanged);
  void SyncChild(SceneNode& n, SceneNode& child, const Frame& cf, bool moved);
  // Re-reads a node's transform and contents; true when its world transform or alpha moved.
  bool Refresh(SceneNode& n, const Frame& f, const Matrix4& parentWorld, float parentAlpha,
               bool& contentsChanged);
  void Place(SceneNode& n, bool first);
  // The node's world box, presence of geometry and translucency, from its meshes.
  void MeasureNode(SceneNode& n);
  // A mesh's local box, and whether its own face colours are translucent.
  void MeshFacts(const Mesh& mesh, Vec3& min, Vec3& max, bool& ownAlpha);
  void AddToChunk(SceneNode& n);
  void RemoveFromChunk(SceneNode& n);
  void AddDynamic(SceneNode& n);
  void RemoveDynamic(SceneNode& n);
  // Files a dynamic node in the grid cell of its reach box (after its boxes were measured).
  void PlaceInGrid(SceneNode& n);
  void RemoveFromGrid(SceneNode& n);
  // Meshes drawn by dynamic nodes: one changed means boxes to measure, in view or not.
  void WatchMeshes(const SceneNode& n);
  void UnwatchMeshes(const SceneNode& n);
  void MeasureChangedMeshes();
  void SetLights(SceneNode& n);
  void Detach(SceneNode& n);  // a node leaving the tree, with its subtree
  void FreeChunkBuffers(SceneChunk& c);

  std::weak_ptr<Frame> root_;
  Matrix4 rootParentWorld_;
  SceneNode rootNode_;
  uint64_t pass_ = 0, compareMark_ = 0;
  size_t mergeCursor_ = 0;
  std::vector<SceneChunk> chunks_;
  std::unordered_map<uint64_t, int> chunkIndex_;
  std::vector<SceneNode*> dynamic_, lightNodes_;
  std::vector<DynamicCell> cells_;
  std::unordered_map<uint64_t, int> cellIndex_;
  struct MeshWatch {
    uint64_t stamp = 0;  // 0: not yet seen, the dynamic nodes are measured on the next draw
    int users = 0;
  };
  std::unordered_map<const Mesh*, MeshWatch> watched_;
  // Local boxes of larger meshes (a coin mesh shared by thousands of spinning frames).
  static constexpr int kBoxCacheMinVertices = 32;
  struct LocalBox {
    uint64_t stamp = 0;
    Vec3 min{0, 0, 0}, max{0, 0, 0};
    bool translucent = false;
  };
  std::unordered_map<const Mesh*, LocalBox> boxes_;
};

template <typename BoxTest>
void SceneCache::DynamicInView(const BoxTest& test, std::vector<SceneNode*>& out) {
  MeasureChangedMeshes();
  out.clear();
  for (DynamicCell& c : cells_) {
    if (c.members.empty()) continue;
    if (c.boundsStale) {
      c.boundsStale = false;
      c.min = c.members[0]->reachMin;
      c.max = c.members[0]->reachMax;
      for (const SceneNode* n : c.members) GrowCell(c, *n);
    }
    if (test(c.min, c.max)) out.insert(out.end(), c.members.begin(), c.members.end());
  }
  std::sort(out.begin(), out.end(),
            [](const SceneNode* a, const SceneNode* b) { return a->slot < b->slot; });
}

}  // namespace gm::plat
