// A coarse depth buffer of the frame's nearest occluders, kept on the CPU: the window in square
// cells of kCell pixels, each holding the farthest depth at which a polygon already sent to be
// drawn covers the whole cell (or nothing). A box whose every possibly touched cell is covered
// nearer than the box's nearest corner, by a margin beyond the depth buffer's precision, is
// hidden: the depth test would reject each of its fragments, so leaving it out changes no pixel.
// Both sides are conservative: a polygon is shrunk by more than the rasteriser's vertex snapping
// (and float error, which grows with the coordinates) before it covers a cell, only its part
// between the front and back planes counts, only polygons that face the eye (clockwise on
// screen, as the back end culls) do; a box's rectangle is grown by the same amount, and a box
// that reaches the front plane is never hidden.
#pragma once

#include <array>
#include <vector>

#include "platform/render/occluders.h"

namespace gm::plat {

class OcclusionBuffer {
 public:
  static constexpr int kCell = 4;  // pixels a side
  // Depth (normalised device z) by which an occluder must lie nearer than what it hides: about
  // 80 steps of a 24-bit depth buffer, far more than the rasteriser's interpolation error.
  static constexpr double kDepthMargin = 1e-5;

  // Starts a frame: viewProj row-major for row vectors (clip = [x y z 1] * viewProj), the
  // viewport's size in pixels.
  void Begin(const std::array<float, 16>& viewProj, int width, int height);
  // Adds the polygons of a set that is drawn with the depth test and writes (opaque, filled).
  void Add(const OccluderSet& set);
  // True when every fragment of anything inside the box lies behind the occluders added.
  bool Hidden(const Vec3& min, const Vec3& max) const;
  // The same for anything inside the convex hull of the points (a triangle: its corners).
  bool Hidden(const Vec3* points, int count) const;
  // Cells covered at least once (for tests and figures).
  int CoveredCells() const;

 private:
  struct Clip {
    double x, y, z, w;
  };
  Clip Transform(const Vec3& p) const;
  void AddPolygon(const Vec3* points, int count);

  std::array<double, 16> m_{};
  int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
  bool anyCovered_ = false;
  // The farthest depth of a tile of kTile x kTile cells (its cells checked one by one when
  // something was drawn there since it was last worked out).
  float TileDepth(int tileRow, int tileCol) const;
  static constexpr int kTile = 8;

  std::vector<float> depth_;  // per cell; +infinity: not covered
  int tileCols_ = 0, tileRows_ = 0;
  mutable std::vector<float> tileDepth_;
  mutable std::vector<char> tileStale_;
  std::vector<Clip> clipA_, clipB_;
  std::vector<std::array<double, 2>> screen_;
  std::vector<double> depthScratch_;
  std::vector<std::array<double, 3>> edges_;  // nx, ny, c: inside where nx x + ny y + c >= 0
};

}  // namespace gm::plat
