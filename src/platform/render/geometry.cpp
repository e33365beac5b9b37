#include "platform/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace gm::plat {

namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

Vec3 Transform(const Matrix4& m, const Vec3& p) {
  return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
          p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
          p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}

Vec3 TransformDir(const Matrix4& m, const Vec3& d) {
  return {d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8], d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9],
          d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10]};
}

Vec3 Sub(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(const Vec3& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

void PackNormal(const Vec3& n, int8_t out[4]) {
  float len = Length(n);
  float s = len > 0 ? 127.0f / len : 0;
  out[0] = static_cast<int8_t>(std::lround(n.x * s));
  out[1] = static_cast<int8_t>(std::lround(n.y * s));
  out[2] = static_cast<int8_t>(std::lround(n.z * s));
  out[3] = 0;
}

float FaceAlpha(const Face& face, float alpha) {
  return alpha >= 0 ? alpha : face.GetColor().a;
}

TriangleGroup& GroupFor(WorldGeometry& out, const TexturePtr& tex, bool translucent) {
  for (auto& g : out.groups)
    if (g.texture == tex && g.translucent == translucent) return g;
  out.groups.push_back(TriangleGroup{tex, translucent, {}, true});
  return out.groups.back();
}

}  // namespace

size_t WorldGeometry::TriangleCount() const {
  size_t n = 0;
  for (const auto& g : groups) n += g.vertices.size() / 3;
  return n;
}

bool MeshIsTranslucent(const Mesh& mesh, float alpha) {
  if (alpha >= 0) return alpha < 1;
  for (const auto& f : mesh.Faces())
    if (f->GetColor().a < 1) return true;
  return false;
}

void AppendMeshGeometry(const Mesh& mesh, const Matrix4& world, float alpha, WorldGeometry& out) {
  uint8_t specular[4] = {0, 0, 0, 0}, emissive[4] = {0, 0, 0, 0};
  if (MaterialPtr mat = mesh.GetMaterial()) {
    if (mat->GetPower() > 0) {
      ColorRGBA s = mat->GetSpecular();
      specular[0] = ToByte(s.r);
      specular[1] = ToByte(s.g);
      specular[2] = ToByte(s.b);
      specular[3] = static_cast<uint8_t>(std::clamp(std::lround(mat->GetPower()), 1L, 255L));
    }
    ColorRGBA e = mat->GetEmissive();
    emissive[0] = ToByte(e.r);
    emissive[1] = ToByte(e.g);
    emissive[2] = ToByte(e.b);
  }
  const int vertexCount = mesh.GetVertexCount();
  for (const auto& face : mesh.Faces()) {
    const std::vector<int>& idx = face->Indices();
    if (idx.size() < 3) continue;
    ColorRGBA c = face->GetColor();
    float a = FaceAlpha(*face, alpha);
    uint8_t color[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(a)};
    TriangleGroup& group = GroupFor(out, face->GetTexture(), a < 1);
    if (color[0] != 255 || color[1] != 255 || color[2] != 255 || color[3] != 255)
      group.white = false;
    for (size_t i = 1; i + 1 < idx.size(); ++i) {
      int tri[3] = {idx[0], idx[i], idx[i + 1]};
      bool valid = true;
      for (int t : tri) valid = valid && t >= 0 && t < vertexCount;
      if (!valid) continue;
      Vec3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = Transform(world, mesh.GetVertex(tri[k]).position);
      Vec3 n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
      if (Length(n) <= 1e-12f) continue;  // the fan's degenerate joints of two-sided faces
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& mv = mesh.GetVertex(tri[k]);
        GLVertex v{};
        v.position[0] = p[k].x;
        v.position[1] = p[k].y;
        v.position[2] = p[k].z;
        bool hasNormal = mv.normal.x != 0 || mv.normal.y != 0 || mv.normal.z != 0;
        PackNormal(hasNormal ? TransformDir(world, mv.normal) : n, v.normal);
        v.normal[3] = hasNormal ? 0 : 127;  // the shader maps the two kinds differently
        v.uv[0] = mv.u;
        v.uv[1] = mv.v;
        std::copy_n(color, 4, v.color);
        std::copy_n(specular, 4, v.specular);
        std::copy_n(emissive, 4, v.emissive);
        group.vertices.push_back(v);
        if (out.empty) {
          out.min = out.max = p[k];
          out.empty = false;
        } else {
          out.min = {std::min(out.min.x, p[k].x), std::min(out.min.y, p[k].y),
                     std::min(out.min.z, p[k].z)};
          out.max = {std::max(out.max.x, p[k].x), std::max(out.max.y, p[k].y),
                     std::max(out.max.z, p[k].z)};
        }
      }
    }
  }
}

}  // namespace gm::plat
