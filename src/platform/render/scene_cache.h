// The renderer's mirror of a frame tree. One pass per rendered frame walks only the subtrees
// whose stamps moved, and under each frame only the children its child log names since the last
// pass (a map's cell frame holds hundreds of thousands of children, of which one or two move).
// Frames that do not change are merged into static chunks (a spatial grid; each chunk's mesh is
// built by BuildChunkMesh and kept by the back end); frames that changed recently are dynamic,
// filed in the moving-frame grid and drawn from their meshes' buffers or world-space copies
// rebuilt when they change. A dynamic frame that stays still for a while is merged again; a
// merged frame that changes leaves its chunk. Nothing here touches GL.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/chunk_mesh.h"
#include "platform/render/frustum.h"
#include "platform/render/geometry.h"
#include "platform/render/moving_grid.h"
#include "platform/render/node_map.h"
#include "platform/render/occluders.h"
#include "platform/scene/scene.h"

namespace gm::plat {

// The fields a pass reads of every turning frame come first, in one cache line (a map's worth of
// coins is synced from nodes scattered in memory).
struct alignas(64) SceneNode {
  const Frame* frame = nullptr;
  uint64_t stamp = 0, subtreeStamp = 0;
  uint64_t visitPass = 0;  // the pass that last synced this node
  uint64_t lastChange = 0;
  bool turnPending = false;  // the frame turned in place since world was read
  bool hasGeometry = false, translucent = false, dynamic = false;
  Matrix4 world;
  float alpha = -1;  // the alpha override in effect here; -1: none
  std::vector<MeshPtr> meshes;
  std::vector<uint64_t> meshStamps;
  std::vector<LightPtr> lights;
  NodeMap<Frame, SceneNode> children;
  uint64_t logRead = 0;        // how far the frame's child log has been replayed
  bool childrenKnown = false;  // false: the children are compared in full on the next pass
  uint64_t compareMark = 0;    // the last full comparison of its parent's children that saw it
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  // A box that holds the meshes however the frame turns about its origin (culls a frame that
  // turned since min and max were measured).
  Vec3 reachMin{0, 0, 0}, reachMax{0, 0, 0};
  const Matrix4* parentWorld = nullptr;  // the parent node's world (the root's: the cache's)
  int chunk = -1;                        // the chunk it is merged into
  int slot = -1;                         // its index in the chunk's members or in the dynamic list
  int lightSlot = -1;                    // its index in the light list
  int cell = -1, cellSlot = -1;  // dynamic nodes: their cell of the dynamic grid, index in it
  std::unique_ptr<WorldGeometry> geometry;  // dynamic nodes: world-space triangles
};

struct SceneChunk {
  std::vector<SceneNode*> members;
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool boundsValid = false;
  // The mesh the back end holds no longer matches the members (or it holds none): built again
  // before the chunk is next drawn.
  bool dirty = true;
  ChunkLayout layout;     // of the mesh the back end holds
  OccluderSet occluders;  // of the same mesh
  // The same mesh's vertices, for drawing the part of it that is not hidden.
  std::vector<GLVertex> vertices;
  bool resident = false;  // the back end holds a mesh for it (perhaps an outdated one)
  uint64_t lastVisible = 0;
};

// Removes list[at] by moving the last node into its place (and telling it its new index).
inline void SwapRemove(std::vector<SceneNode*>& list, int at, int SceneNode::*index) {
  SceneNode* last = list.back();
  list[at] = last;
  last->*index = at;
  list.pop_back();
}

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
  ~SceneCache();
  SceneCache(const SceneCache&) = delete;
  SceneCache& operator=(const SceneCache&) = delete;
  bool IsFor(const FramePtr& root) const { return !root_.expired() && root_.lock() == root; }
  bool Expired() const { return root_.expired(); }

  // Brings the mirror up to date (call once per rendered frame).
  void Sync();
  uint64_t Pass() const { return pass_; }
  std::vector<SceneChunk>& Chunks() { return chunks_; }
  // The dynamic frames whose cell may be in view (and is not hidden, occlusion given), in the
  // order they became dynamic. Bounds of nodes whose meshes changed are measured first.
  void DynamicInView(const Frustum& frustum, const OcclusionBuffer* occlusion,
                     std::vector<SceneNode*>& out);
  const std::vector<SceneNode*>& LightNodes() const { return lightNodes_; }
  // Checks the meshes of a chunk's members; a member whose mesh changed becomes dynamic.
  void CheckChunkMeshes(SceneChunk& chunk);
  // A dirty chunk's mesh, built from its members; the chunk keeps the layout and is clean.
  ChunkMesh BuildChunk(SceneChunk& chunk);
  // Re-measures a dynamic node whose meshes changed (its box then holds for culling).
  void UpdateDynamicBounds(SceneNode& node);
  // Makes sure a dynamic node's world-space triangles match its meshes.
  void RefreshDynamic(SceneNode& node);
  // Reads the world transform of a dynamic node that turned in place (only its transform moved:
  // its reach box holds).
  void ResolveTurn(SceneNode& node);
  // Chunks not seen for the longest, beyond kMaxResidentChunks, give up their meshes: their
  // indices are appended to freed (for the back end to free) and they become dirty.
  void EvictChunks(std::vector<int>& freed);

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
  // Meshes drawn by dynamic nodes: one changed means boxes to measure, in view or not.
  void WatchMeshes(const SceneNode& n);
  void UnwatchMeshes(const SceneNode& n);
  void MeasureChangedMeshes();
  void SetLights(SceneNode& n);
  void Detach(SceneNode& n);  // a node leaving the tree, with its subtree

  std::weak_ptr<Frame> root_;
  Matrix4 rootParentWorld_;
  SceneNode rootNode_;
  uint64_t pass_ = 0, compareMark_ = 0;
  size_t mergeCursor_ = 0;
  std::vector<SceneChunk> chunks_;
  std::unordered_map<uint64_t, int> chunkIndex_;
  std::vector<SceneNode*> dynamic_, lightNodes_;
  MovingGrid grid_;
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

}  // namespace gm::plat
