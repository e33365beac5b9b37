/*
 * Culls moving nodes by cell, testing one box per occupied cell instead of one per node. Place and
 * Remove keep each node's cell and cellSlot in step with the member lists; Remove only marks the
 * box stale, and InView measures it again.
 */
#include "platform/render/moving_grid.h"

#include <algorithm>

#include "platform/render/occlusion_buffer.h"
#include "platform/render/scene_cache.h"
#include "platform/render/spatial_key.h"

namespace gm::plat {

void MovingGrid::Grow(Cell& c, const SceneNode& n) {
  GrowBox(c.min, c.max, n.reachMin, n.reachMax);
  if (n.hasGeometry) GrowBox(c.min, c.max, n.min, n.max);
}

void MovingGrid::Place(SceneNode& n) {
  const uint64_t key = SpatialKey(n.reachMin, n.reachMax, kCellSize);
  // Cells are never erased, even when empty, so the indices held here and in nodes stay valid.
  auto [it, inserted] = cellIndex_.emplace(key, static_cast<int>(cells_.size()));
  if (inserted) cells_.emplace_back();
  if (n.cell != it->second) {
    Remove(n);
    Cell& c = cells_[it->second];
    // An emptied cell still has its former members' box, so it starts afresh from this node.
    if (c.members.empty()) {
      c.min = n.reachMin;
      c.max = n.reachMax;
      c.boundsStale = false;
    }
    n.cell = it->second;
    n.cellSlot = static_cast<int>(c.members.size());
    c.members.push_back(&n);
  }
  Cell& c = cells_[n.cell];
  if (!c.boundsStale) Grow(c, n);  // stale bounds are measured again in full anyway
}

void MovingGrid::Remove(SceneNode& n) {
  if (n.cell < 0) return;
  Cell& c = cells_[n.cell];
  SwapRemove(c.members, n.cellSlot, &SceneNode::cellSlot);
  c.boundsStale = true;
  n.cell = n.cellSlot = -1;
}

void MovingGrid::InView(const Frustum& frustum, const OcclusionBuffer* occlusion,
                        std::vector<SceneNode*>& out) {
  out.clear();
  for (Cell& c : cells_) {
    if (c.members.empty()) continue;
    if (c.boundsStale) {
      c.boundsStale = false;
      // Starting from a member's box, not zeros, keeps the origin out of the result.
      c.min = c.members[0]->reachMin;
      c.max = c.members[0]->reachMax;
      for (const SceneNode* n : c.members) Grow(c, *n);
    }
    if (!frustum.Intersects(c.min, c.max) || (occlusion && occlusion->Hidden(c.min, c.max)))
      continue;
    out.insert(out.end(), c.members.begin(), c.members.end());
  }
  // Cell order depends on filing history; sorting by slot removes that.
  std::sort(out.begin(), out.end(),
            [](const SceneNode* a, const SceneNode* b) { return a->slot < b->slot; });
}

}  // namespace gm::plat
