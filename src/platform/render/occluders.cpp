#include "platform/render/occluders.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace gm::plat {

namespace {

float Coordinate(const Vec3& v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

uint32_t Bits(float f) {
  uint32_t u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// The triangles of one axis-aligned plane that face one way, merged in its own 2D coordinates
// (the two other axes, in cyclic order: a triangle's turn there has its normal's sign).
class PlaneMerger {
 public:
  static constexpr size_t kMaxCorners = 32;
  PlaneMerger(int axis, double orientation) : axis_(axis), orientation_(orientation) {}

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    polygons_.push_back({Id(a), Id(b), Id(c)});
  }

  void MergeInto(OccluderSet& out) {
    for (int p = 0; p < static_cast<int>(polygons_.size()); ++p) AddEdges(p);
    for (int p = 0; p < static_cast<int>(polygons_.size()); ++p) {
      while (!polygons_[p].empty() && MergeOne(p)) {
      }
    }
    for (const auto& polygon : polygons_) {
      if (polygon.empty() || Area(polygon) < kMinOccluderArea) continue;
      out.starts.push_back(static_cast<int>(out.points.size()));
      for (int id : polygon) out.points.push_back(vertices_[id]);
    }
  }

 private:
  using Polygon = std::vector<int>;

  int Id(const Vec3& v) {
    const uint64_t key = uint64_t{Bits(U(v))} << 32 | Bits(V(v));
    auto [it, added] = ids_.try_emplace(key, static_cast<int>(vertices_.size()));
    if (added) vertices_.push_back(v);
    return it->second;
  }
  float U(const Vec3& v) const { return Coordinate(v, (axis_ + 1) % 3); }
  float V(const Vec3& v) const { return Coordinate(v, (axis_ + 2) % 3); }
  static uint64_t EdgeKey(int from, int to) {
    return uint64_t{static_cast<uint32_t>(from)} << 32 | static_cast<uint32_t>(to);
  }
  void AddEdges(int p) {
    const Polygon& poly = polygons_[p];
    for (size_t i = 0; i < poly.size(); ++i)
      edges_[EdgeKey(poly[i], poly[(i + 1) % poly.size()])] = p;
  }
  void RemoveEdges(int p) {
    const Polygon& poly = polygons_[p];
    for (size_t i = 0; i < poly.size(); ++i) {
      auto it = edges_.find(EdgeKey(poly[i], poly[(i + 1) % poly.size()]));
      if (it != edges_.end() && it->second == p) edges_.erase(it);
    }
  }

  // The turn at b on the way a, b, c, in the plane's coordinates, with the polygons' orientation:
  // positive where the polygon turns the convex way.
  double Turn(int a, int b, int c) const {
    const Vec3 &pa = vertices_[a], &pb = vertices_[b], &pc = vertices_[c];
    const double u1 = double{U(pb)} - U(pa), v1 = double{V(pb)} - V(pa);
    const double u2 = double{U(pc)} - U(pb), v2 = double{V(pc)} - V(pb);
    return orientation_ * (u1 * v2 - v1 * u2);
  }
  double Area(const Polygon& poly) const {
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec3 &a = vertices_[poly[i]], &b = vertices_[poly[(i + 1) % poly.size()]];
      twice += double{U(a)} * V(b) - double{U(b)} * V(a);
    }
    return std::fabs(twice) / 2;
  }
  double EdgeLength(int a, int b) const {
    return std::hypot(double{U(vertices_[b])} - U(vertices_[a]),
                      double{V(vertices_[b])} - V(vertices_[a]));
  }

  // Drops corners where the outline runs straight on (a far smaller bend than a pixel anywhere:
  // the occlusion buffer's margin covers it); false when what is left is not strictly convex.
  bool MakeConvex(Polygon& poly) const {
    for (bool dropped = true; dropped && poly.size() >= 3;) {
      dropped = false;
      for (size_t i = 0; i < poly.size() && poly.size() >= 3; ++i) {
        const int a = poly[(i + poly.size() - 1) % poly.size()], b = poly[i],
                  c = poly[(i + 1) % poly.size()];
        const double turn = Turn(a, b, c);
        if (std::fabs(turn) <= 1e-9 * EdgeLength(a, b) * EdgeLength(b, c)) {
          poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i));
          dropped = true;
        } else if (turn < 0) {
          return false;
        }
      }
    }
    if (poly.size() < 3) return false;
    for (size_t i = 0; i < poly.size(); ++i)
      for (size_t k = i + 1; k < poly.size(); ++k)
        if (poly[i] == poly[k]) return false;
    return true;
  }

  // Merges into p one neighbour across an edge they share (the same end points, run the other
  // way) when the union is convex; false when none can be.
  bool MergeOne(int p) {
    const Polygon& poly = polygons_[p];
    for (size_t i = 0; i < poly.size(); ++i) {
      const int a = poly[i], b = poly[(i + 1) % poly.size()];
      auto it = edges_.find(EdgeKey(b, a));
      if (it == edges_.end() || it->second == p || polygons_[it->second].empty()) continue;
      const int q = it->second;
      const Polygon& other = polygons_[q];
      size_t j = 0;
      while (j < other.size() && !(other[j] == b && other[(j + 1) % other.size()] == a)) ++j;
      if (j == other.size()) continue;
      // From b round p to a, then round q from the corner after a to the one before b.
      Polygon merged;
      for (size_t k = 0; k < poly.size(); ++k) merged.push_back(poly[(i + 1 + k) % poly.size()]);
      for (size_t k = 2; k < other.size(); ++k) merged.push_back(other[(j + k) % other.size()]);
      // Bounded, so that a fan of many triangles costs no more than many small polygons.
      if (merged.size() > kMaxCorners || !MakeConvex(merged)) continue;
      RemoveEdges(p);
      RemoveEdges(q);
      polygons_[p] = std::move(merged);
      polygons_[q].clear();
      AddEdges(p);
      return true;
    }
    return false;
  }

  int axis_;
  double orientation_;
  std::vector<Vec3> vertices_;
  std::unordered_map<uint64_t, int> ids_;
  std::vector<Polygon> polygons_;
  std::unordered_map<uint64_t, int> edges_;  // directed edge to the polygon that has it
};

}  // namespace

OccluderSet MakeOccluders(const std::vector<GLVertex>& triangles) {
  OccluderSet out;
  // One merger per plane: its axis, which way it faces and where it lies.
  std::unordered_map<uint64_t, PlaneMerger> planes;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    Vec3 v[3];
    for (int k = 0; k < 3; ++k) {
      const float* p = triangles[i + k].position;
      v[k] = {p[0], p[1], p[2]};
    }
    const double e1[3] = {double{v[1].x} - v[0].x, double{v[1].y} - v[0].y,
                          double{v[1].z} - v[0].z};
    const double e2[3] = {double{v[2].x} - v[0].x, double{v[2].y} - v[0].y,
                          double{v[2].z} - v[0].z};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    if (n[0] == 0 && n[1] == 0 && n[2] == 0) continue;  // no area: it draws nothing
    int axis = -1;
    for (int a = 0; a < 3; ++a)
      if (Coordinate(v[0], a) == Coordinate(v[1], a) && Coordinate(v[0], a) == Coordinate(v[2], a))
        axis = a;
    if (axis < 0) {
      if (std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) / 2 < kMinOccluderArea) continue;
      out.starts.push_back(static_cast<int>(out.points.size()));
      out.points.insert(out.points.end(), v, v + 3);
      continue;
    }
    const bool positive = n[axis] > 0;
    const uint64_t key =
        uint64_t{Bits(Coordinate(v[0], axis))} << 3 | uint64_t(axis) << 1 | (positive ? 1 : 0);
    auto it = planes.try_emplace(key, axis, positive ? 1.0 : -1.0).first;
    it->second.AddTriangle(v[0], v[1], v[2]);
  }
  for (auto& [key, merger] : planes) merger.MergeInto(out);
  out.starts.push_back(static_cast<int>(out.points.size()));
  return out;
}

}  // namespace gm::plat
