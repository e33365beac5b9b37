/*
 * Appends each mesh face as a fan of triangles to the group for its texture and opacity, while a
 * box grows around the vertices kept. The material is packed once per mesh, the colour once per
 * face and the normal per corner. MeshIsTranslucent applies the same alpha rule without building
 * anything.
 */
#include "platform/render/geometry.h"

#include <algorithm>
#include <cmath>

namespace gm::plat {

namespace {

// A snorm byte of a unit-range value, NaN and values out of range kept inside the byte's range.
int8_t SnormByte(float v) {
  // Negated so that NaN, which fails the comparison, enters here too and becomes 0; -200 becomes
  // -127.
  if (!(v > -127.0f)) return v == v ? -127 : 0;
  return static_cast<int8_t>(std::lround(std::min(v, 127.0f)));
}

// Scales to length 127 before rounding, so (3, 0, 4) packs to (76, 0, 102); a zero vector stays
// zero.
void PackNormal(const Vec3& n, int8_t out[4]) {
  float len = Length(n);
  float s = len > 0 ? 127.0f / len : 0;
  out[0] = SnormByte(n.x * s);
  out[1] = SnormByte(n.y * s);
  out[2] = SnormByte(n.z * s);
  out[3] = 0;
}

float FaceAlpha(const Face& face, float alpha) {
  return alpha >= 0 ? alpha : face.GetColor().a;
}

// The returned reference points into out.groups and holds only until a later call adds a group.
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
      specular[0] = UnitToByte(s.r);
      specular[1] = UnitToByte(s.g);
      specular[2] = UnitToByte(s.b);
      // At least 1, since a power of 0.3 would round to 0, which means no specular.
      specular[3] = static_cast<uint8_t>(std::lround(std::clamp(mat->GetPower(), 1.0f, 255.0f)));
    }
    ColorRGBA e = mat->GetEmissive();
    emissive[0] = UnitToByte(e.r);
    emissive[1] = UnitToByte(e.g);
    emissive[2] = UnitToByte(e.b);
  }
  const int vertexCount = mesh.GetVertexCount();
  for (const auto& face : mesh.Faces()) {
    const std::vector<int>& idx = face->Indices();
    if (idx.size() < 3) continue;
    ColorRGBA c = face->GetColor();
    float a = FaceAlpha(*face, alpha);
    uint8_t color[4] = {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(a)};
    TriangleGroup& group = GroupFor(out, face->GetTexture(), a < 1);
    if (color[0] != 255 || color[1] != 255 || color[2] != 255 || color[3] != 255)
      group.white = false;
    // A face with corners 0 to 4 gives (0, 1, 2), (0, 2, 3) and (0, 3, 4); an index out of range
    // drops just the triangles that use it.
    for (size_t i = 1; i + 1 < idx.size(); ++i) {
      int tri[3] = {idx[0], idx[i], idx[i + 1]};
      bool valid = true;
      for (int t : tri) valid = valid && t >= 0 && t < vertexCount;
      if (!valid) continue;
      Vec3 p[3];
      for (int k = 0; k < 3; ++k) p[k] = world.TransformPoint(mesh.GetVertex(tri[k]).position);
      // Taken from the transformed corners, so it is already in world space, unlike the mesh
      // normals below, which still need the transform.
      Vec3 n = Cross(Sub(p[1], p[0]), Sub(p[2], p[0]));
      if (Length(n) <= 1e-12f) continue;  // the fan's degenerate joints of two-sided faces
      for (int k = 0; k < 3; ++k) {
        const MeshVertex& mv = mesh.GetVertex(tri[k]);
        GLVertex v{};
        v.position[0] = p[k].x;
        v.position[1] = p[k].y;
        v.position[2] = p[k].z;
        bool hasNormal = mv.normal.x != 0 || mv.normal.y != 0 || mv.normal.z != 0;
        PackNormal(hasNormal ? world.TransformDirection(mv.normal) : n, v.normal);
        v.normal[3] = hasNormal ? 0 : 127;  // the shader maps the two kinds differently
        v.uv[0] = mv.u;
        v.uv[1] = mv.v;
        std::copy_n(color, 4, v.color);
        std::copy_n(specular, 4, v.specular);
        std::copy_n(emissive, 4, v.emissive);
        group.vertices.push_back(v);
        // The first vertex sets the box, which would otherwise always include the origin.
        if (out.empty) {
          out.min = out.max = p[k];
          out.empty = false;
        } else {
          GrowBox(out.min, out.max, p[k], p[k]);
        }
      }
    }
  }
}

}  // namespace gm::plat
