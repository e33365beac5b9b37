// The renderer's mirror of a frame tree. One pass per rendered frame walks only the subtrees
// whose stamps moved. Frames that do not change are merged into static chunks (a spatial grid,
// one vertex buffer per chunk with one range per texture); frames that changed recently are
// dynamic and drawn from world-space copies rebuilt when they change. A dynamic frame that stays
// still for a while is merged again; a merged frame that changes leaves its chunk.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/geometry.h"
#include "platform/scene/scene.h"

namespace gm::plat {

struct SceneNode;

// A child as its parent's pass sees it: kept contiguous, with the stamps last seen, so that a
// pass over a frame with many children touches each child frame once and no child node.
// A frame's own change also moves its subtree stamp, so that one stamp tells both.
struct SceneChild {
  const Frame* frame = nullptr;
  uint64_t subtreeStamp = 0;
  std::unique_ptr<SceneNode> node;
};

struct SceneNode {
  const Frame* frame = nullptr;
  uint64_t stamp = 0, subtreeStamp = 0;
  Matrix4 world;
  float alpha = -1;  // the alpha override in effect here; -1: none
  std::vector<MeshPtr> meshes;
  std::vector<uint64_t> meshStamps;
  std::vector<LightPtr> lights;
  std::vector<SceneChild> children;
  Vec3 min{0, 0, 0}, max{0, 0, 0};
  bool hasGeometry = false, translucent = false, dynamic = false;
  int chunk = -1;      // the chunk it is merged into
  int slot = -1;       // its index in the chunk's members or in the dynamic list
  int lightSlot = -1;  // its index in the light list
  uint64_t lastChange = 0;
  std::unique_ptr<WorldGeometry> geometry;  // dynamic nodes: world-space triangles
};

struct SceneChunk {
  struct Range {
    TexturePtr texture;
    int first = 0, count = 0;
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

class SceneCache {
 public:
  // Side of a chunk's cell in the spatial grid, in scene units.
  static constexpr float kChunkSize = 480;
  // Render passes a dynamic frame must stay unchanged before it is merged again.
  static constexpr uint64_t kStablePasses = 90;
  // Vertex buffers kept for chunks out of view, at most.
  static constexpr size_t kMaxResidentChunks = 256;
  // Child lists at least this long are scanned for changes by up to kScanThreads threads.
  static constexpr size_t kParallelScanMin = 32768, kScanThreads = 8;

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
  const std::vector<SceneNode*>& Dynamic() const { return dynamic_; }
  const std::vector<SceneNode*>& LightNodes() const { return lightNodes_; }
  // Checks the meshes of a chunk's members; a member whose mesh changed becomes dynamic.
  void CheckChunkMeshes(SceneChunk& chunk);
  // Rebuilds a chunk's vertex buffer when its members changed.
  void UploadChunk(SceneChunk& chunk);
  // Re-measures a dynamic node whose meshes changed (its box then holds for culling).
  void UpdateDynamicBounds(SceneNode& node);
  // Makes sure a dynamic node's world-space triangles match its meshes.
  void RefreshDynamic(SceneNode& node);
  // Frees vertex buffers of chunks not seen for the longest, beyond kMaxResidentChunks.
  void EvictChunks();

 private:
  void SyncChildren(SceneNode& n, const Frame& f);
  // Indices of the children whose subtree changed; reordered when the list no longer matches.
  static std::vector<size_t> ScanChildren(const std::vector<FramePtr>& kids,
                                          const std::vector<SceneChild>& seen, bool& reordered);
  void SyncNode(SceneNode& n, const Frame& f, const Matrix4& parentWorld, float parentAlpha,
                bool parentChanged);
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
  void SetLights(SceneNode& n);
  void Detach(SceneNode& n);  // a node leaving the tree, with its subtree
  void FreeChunkBuffers(SceneChunk& c);

  std::weak_ptr<Frame> root_;
  Matrix4 rootParentWorld_;
  SceneNode rootNode_;
  uint64_t pass_ = 0;
  std::vector<SceneChunk> chunks_;
  std::unordered_map<uint64_t, int> chunkIndex_;
  std::vector<SceneNode*> dynamic_, lightNodes_;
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
