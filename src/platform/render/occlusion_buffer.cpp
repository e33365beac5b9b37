#include "platform/render/occlusion_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gm::plat {

namespace {

constexpr float kUncovered = std::numeric_limits<float>::infinity();

// How far in pixels the rasteriser may place an edge from where double arithmetic puts it: its
// vertex snapping (a fraction of a pixel) plus the float error of coordinates that far out.
double EdgeSlack(double largestCoordinate) {
  return 1.0 / 16 + 1e-6 * largestCoordinate;
}

}  // namespace

void OcclusionBuffer::Begin(const std::array<float, 16>& viewProj, int width, int height) {
  for (int i = 0; i < 16; ++i) m_[i] = viewProj[i];
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  cols_ = (width_ + kCell - 1) / kCell;
  rows_ = (height_ + kCell - 1) / kCell;
  depth_.assign(static_cast<size_t>(cols_) * rows_, kUncovered);
  tileCols_ = (cols_ + kTile - 1) / kTile;
  tileRows_ = (rows_ + kTile - 1) / kTile;
  tileDepth_.assign(static_cast<size_t>(tileCols_) * tileRows_, kUncovered);
  tileStale_.assign(tileDepth_.size(), 0);
  anyCovered_ = false;
}

OcclusionBuffer::Clip OcclusionBuffer::Transform(const Vec3& p) const {
  const double x = p.x, y = p.y, z = p.z;
  return {x * m_[0] + y * m_[4] + z * m_[8] + m_[12], x * m_[1] + y * m_[5] + z * m_[9] + m_[13],
          x * m_[2] + y * m_[6] + z * m_[10] + m_[14], x * m_[3] + y * m_[7] + z * m_[11] + m_[15]};
}

void OcclusionBuffer::Add(const OccluderSet& set) {
  if (cols_ == 0 || rows_ == 0) return;
  for (int i = 0; i < set.Polygons(); ++i)
    AddPolygon(set.points.data() + set.starts[i], set.starts[i + 1] - set.starts[i]);
}

void OcclusionBuffer::AddPolygon(const Vec3* points, int count) {
  // Clip space, then the part between the front plane (z >= -w) and the back plane (z <= w).
  clipA_.clear();
  for (int i = 0; i < count; ++i) clipA_.push_back(Transform(points[i]));
  for (int plane = 0; plane < 2; ++plane) {
    auto distance = [plane](const Clip& c) { return plane == 0 ? c.z + c.w : c.w - c.z; };
    clipB_.clear();
    for (size_t i = 0; i < clipA_.size(); ++i) {
      const Clip& a = clipA_[i];
      const Clip& b = clipA_[(i + 1) % clipA_.size()];
      const double da = distance(a), db = distance(b);
      if (da >= 0) clipB_.push_back(a);
      if ((da >= 0) != (db >= 0)) {
        const double t = da / (da - db);
        clipB_.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z),
                          a.w + t * (b.w - a.w)});
      }
    }
    clipA_.swap(clipB_);
    if (clipA_.size() < 3) return;
  }
  // Window coordinates (pixels, y up as GL's) and depth.
  screen_.clear();
  std::vector<double>& z = depthScratch_;
  z.clear();
  double largest = 0;
  for (const Clip& c : clipA_) {
    if (!(c.w > 0)) return;
    const double x = (c.x / c.w + 1) * 0.5 * width_, y = (c.y / c.w + 1) * 0.5 * height_;
    screen_.push_back({x, y});
    z.push_back(c.z / c.w);
    largest = std::max({largest, std::fabs(x), std::fabs(y)});
  }
  const int n = static_cast<int>(screen_.size());
  double area = 0, perimeter = 0;
  for (int i = 0; i < n; ++i) {
    const auto& a = screen_[i];
    const auto& b = screen_[(i + 1) % n];
    area += a[0] * b[1] - b[0] * a[1];
    perimeter += std::hypot(b[0] - a[0], b[1] - a[1]);
  }
  area /= 2;
  const double slack = EdgeSlack(largest);
  // Front faces run clockwise on screen (negative area with y up); one too thin to keep a whole
  // cell once shrunk, or nearly edge-on, is left out.
  if (!(-area > perimeter * slack * 2)) return;

  // Depth is affine on screen over a plane: z = A x + B y + C, from the widest corner triple.
  int best = 1;
  double bestArea = 0;
  for (int k = 1; k + 1 < n; ++k) {
    const double a =
        std::fabs((screen_[k][0] - screen_[0][0]) * (screen_[k + 1][1] - screen_[0][1]) -
                  (screen_[k + 1][0] - screen_[0][0]) * (screen_[k][1] - screen_[0][1]));
    if (a > bestArea) {
      bestArea = a;
      best = k;
    }
  }
  const auto &p0 = screen_[0], &p1 = screen_[best], &p2 = screen_[best + 1];
  const double x1 = p1[0] - p0[0], y1 = p1[1] - p0[1], x2 = p2[0] - p0[0], y2 = p2[1] - p0[1];
  const double z1 = z[best] - z[0], z2 = z[best + 1] - z[0];
  const double det = x1 * y2 - x2 * y1;
  if (det == 0) return;
  const double A = (z1 * y2 - z2 * y1) / det, B = (x1 * z2 - x2 * z1) / det;
  const double C = z[0] - A * p0[0] - B * p0[1];

  // Edges as inside-positive half-planes nx x + ny y + c >= slack |n| (clockwise: inside is to
  // the right of each edge).
  edges_.clear();
  double minY = screen_[0][1], maxY = minY;
  for (int i = 0; i < n; ++i) {
    const auto& a = screen_[i];
    const auto& b = screen_[(i + 1) % n];
    const double nx = b[1] - a[1], ny = a[0] - b[0];
    const double length = std::hypot(nx, ny);
    if (length == 0) continue;
    edges_.push_back({nx, ny, -(nx * a[0] + ny * a[1]) - slack * length});
    minY = std::min(minY, a[1]);
    maxY = std::max(maxY, a[1]);
  }
  // Clamped before the conversion: a polygon may reach far beyond the window.
  const int rowFirst = static_cast<int>(std::max(0.0, std::floor(minY / kCell)));
  const int rowLast = static_cast<int>(std::min(rows_ - 1.0, std::floor(maxY / kCell)));
  for (int row = rowFirst; row <= rowLast; ++row) {
    const double y0 = row * kCell, y1 = std::min(y0 + kCell, static_cast<double>(height_));
    // The cells [x0, x1] x [y0, y1] wholly inside: left <= x0 and x1 <= right.
    double left = 0, right = width_;
    bool empty = false;
    for (const auto& e : edges_) {
      const double worst = e[2] + std::min(e[1] * y0, e[1] * y1);  // e(x, y) - nx x, at its least
      if (e[0] == 0) {
        if (worst < 0) empty = true;
      } else if (e[0] > 0) {
        left = std::max(left, -worst / e[0]);
      } else {
        right = std::min(right, -worst / e[0]);
      }
    }
    if (empty || left >= right) continue;
    const int first = static_cast<int>(std::ceil(left / kCell));
    int last = right >= width_ ? cols_ - 1 : static_cast<int>(std::floor(right / kCell)) - 1;
    last = std::min(last, cols_ - 1);
    const double rowDepth = C + (B > 0 ? B * y1 : B * y0);
    float* cells = depth_.data() + static_cast<size_t>(row) * cols_;
    for (int col = first; col <= last; ++col) {
      const double x0 = col * kCell, x1 = std::min(x0 + kCell, static_cast<double>(width_));
      // The farthest the polygon lies over the cell (rounding to float moves it by far less
      // than kDepthMargin).
      const auto d = static_cast<float>(rowDepth + (A > 0 ? A * x1 : A * x0));
      if (d < cells[col]) cells[col] = d;
      anyCovered_ = true;
    }
    if (first <= last) {
      char* stale = tileStale_.data() + static_cast<size_t>(row / kTile) * tileCols_;
      for (int tile = first / kTile; tile <= last / kTile; ++tile) stale[tile] = 1;
    }
  }
}

float OcclusionBuffer::TileDepth(int tileRow, int tileCol) const {
  const size_t t = static_cast<size_t>(tileRow) * tileCols_ + tileCol;
  if (tileStale_[t]) {
    tileStale_[t] = 0;
    float farthest = 0;
    const int r1 = std::min(rows_, (tileRow + 1) * kTile),
              c1 = std::min(cols_, (tileCol + 1) * kTile);
    for (int row = tileRow * kTile; row < r1; ++row) {
      const float* cells = depth_.data() + static_cast<size_t>(row) * cols_;
      for (int col = tileCol * kTile; col < c1; ++col) farthest = std::max(farthest, cells[col]);
    }
    tileDepth_[t] = farthest;
  }
  return tileDepth_[t];
}

bool OcclusionBuffer::Hidden(const Vec3& min, const Vec3& max) const {
  Vec3 corners[8];
  for (int corner = 0; corner < 8; ++corner)
    corners[corner] = {corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                       corner & 4 ? max.z : min.z};
  return Hidden(corners, 8);
}

bool OcclusionBuffer::Hidden(const Vec3* points, int count) const {
  if (!anyCovered_ || count == 0) return false;
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0, near = x0,
         largest = 0;
  for (int i = 0; i < count; ++i) {
    const Clip c = Transform(points[i]);
    // A corner before the front plane (or behind the eye): the box may reach the eye.
    if (!(c.w > 0) || c.z + c.w < 0) return false;
    const double x = (c.x / c.w + 1) * 0.5 * width_, y = (c.y / c.w + 1) * 0.5 * height_;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(c.z / c.w)) return false;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
    near = std::min(near, c.z / c.w);
    largest = std::max({largest, std::fabs(x), std::fabs(y)});
  }
  const double slack = EdgeSlack(largest);
  const double colFirst = std::floor((x0 - slack) / kCell),
               colLast = std::floor((x1 + slack) / kCell);
  const double rowFirst = std::floor((y0 - slack) / kCell),
               rowLast = std::floor((y1 + slack) / kCell);
  // Off the window: it covers no pixel.
  if (colLast < 0 || rowLast < 0 || colFirst >= cols_ || rowFirst >= rows_) return true;
  const int c0 = static_cast<int>(std::max(0.0, colFirst)),
            c1 = static_cast<int>(std::min(cols_ - 1.0, colLast));
  const int r0 = static_cast<int>(std::max(0.0, rowFirst)),
            r1 = static_cast<int>(std::min(rows_ - 1.0, rowLast));
  const double limit = near - kDepthMargin;
  // Tile by tile: a tile wholly nearer passes at once, another is checked cell by cell.
  for (int tileRow = r0 / kTile; tileRow <= r1 / kTile; ++tileRow) {
    for (int tileCol = c0 / kTile; tileCol <= c1 / kTile; ++tileCol) {
      if (TileDepth(tileRow, tileCol) < limit) continue;
      const int rowEnd = std::min(r1, tileRow * kTile + kTile - 1),
                colEnd = std::min(c1, tileCol * kTile + kTile - 1);
      for (int row = std::max(r0, tileRow * kTile); row <= rowEnd; ++row) {
        const float* cells = depth_.data() + static_cast<size_t>(row) * cols_;
        for (int col = std::max(c0, tileCol * kTile); col <= colEnd; ++col)
          if (!(cells[col] < limit)) return false;
      }
    }
  }
  return true;
}

int OcclusionBuffer::CoveredCells() const {
  return static_cast<int>(
      std::count_if(depth_.begin(), depth_.end(), [](float d) { return d != kUncovered; }));
}

}  // namespace gm::plat
