// The grid of moving (dynamic) frames, filed by where their reach box lies: drawing visits only
// the cells in view, not every moving frame of the scene (a map's worth of spinning coins).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/frustum.h"

namespace gm::plat {

struct SceneNode;
class OcclusionBuffer;

class MovingGrid {
 public:
  // Side of a cell, in scene units.
  static constexpr float kCellSize = 480;
  // Files a node in the cell of its reach box (after its boxes were measured), or grows its
  // cell's box when it stays in it.
  void Place(SceneNode& n);
  void Remove(SceneNode& n);
  // The nodes whose cell's box the frustum intersects (and occlusion, when given, does not
  // hide), in the order they became dynamic (their slot in the cache's dynamic list).
  void InView(const Frustum& frustum, const OcclusionBuffer* occlusion,
              std::vector<SceneNode*>& out);

 private:
  struct Cell {
    std::vector<SceneNode*> members;
    // Holds every member's box and reach box (it only grows until a member leaves).
    Vec3 min{0, 0, 0}, max{0, 0, 0};
    bool boundsStale = false;  // a member left: measured again before it is next culled
  };
  static void Grow(Cell& c, const SceneNode& n);
  std::vector<Cell> cells_;
  std::unordered_map<uint64_t, int> cellIndex_;
};

}  // namespace gm::plat
