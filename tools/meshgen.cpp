// meshgen OUT_APP_DIR
// Writes the ghost (Ghost.x with its textures body.bmp and eyes.bmp) and the coin (coin.x) as
// text .x meshes.
//
// Orientation. Scene coordinates are left-handed with y up; a positive turn about +y takes +x
// toward -z and so takes +z to +x. The game gives each ghost frame a scale of 0.7 and then
// combines a turn of +pi/2 about y *before* it, i.e. in the model's own coordinates: a model
// point p lands at (p turned by pi/2) * 0.7. The game treats the ghost as facing "N" = +x right
// after that turn, so the model must face +z: turned by pi/2, +z becomes +x. Its later turns
// (N to E = +pi/2, and so on) are combined the same way and keep the face on the way of travel.
//
// Size. 36 units tall in the file, skirt hem at y = 0, so 25.2 tall after the 0.7 scale (the
// player's eye is at 25); the coin is 3 units across and stands on edge (axis along x).
//
// Winding. The engine shows a face from the side where its vertices run clockwise, which in
// these coordinates means the face normal cross(v1 - v0, v2 - v0) points at the viewer. Every
// face below is given an outward direction and its vertices are put in the order that makes
// its normal point that way.
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/raster.h"

namespace {

constexpr float kPi = 3.14159265f;

struct V3 {
  float x = 0, y = 0, z = 0;
};
V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 operator*(V3 a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
float Dot(V3 a, V3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
V3 Cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 Normalized(V3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0 ? a * (1 / l) : a;
}

struct XMaterialDef {
  std::string name;
  float r, g, b, power;
  std::string texture;  // empty: none
};

class MeshBuilder {
 public:
  int Vertex(V3 p, float u = 0, float v = 0) {
    pos_.push_back(p);
    uv_.push_back({u, v});
    return int(pos_.size()) - 1;
  }
  // Adds a polygon, ordered so that its normal (Newell's, robust for collapsed corners) points
  // along `outward`.
  void Face(std::vector<int> idx, V3 outward, int material) {
    if (Dot(PolygonNormal(idx), outward) < 0) idx.assign(idx.rbegin(), idx.rend());
    faces_.push_back(idx);
    material_.push_back(material);
  }
  V3 PolygonNormal(const std::vector<int>& idx) const {
    V3 n;
    for (size_t i = 0; i < idx.size(); ++i) {
      const V3 a = pos_[idx[i]], b = pos_[idx[(i + 1) % idx.size()]];
      n = n + V3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    // Newell's sum equals cross(v1 - v0, v2 - v0) for a triangle: the normal of the side from
    // which the vertices run clockwise.
    return n;
  }
  std::string ToX(const std::string& name, const std::vector<XMaterialDef>& mats, bool texcoords,
                  bool smoothNormals) const;

 private:
  std::vector<V3> pos_;
  std::vector<std::array<float, 2>> uv_;
  std::vector<std::vector<int>> faces_;
  std::vector<int> material_;
};

std::string F(float v) {
  if (v == 0) v = 0;  // no "-0.000000"
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f", double(v));
  return buf;
}

std::string MaterialX(const XMaterialDef& m) {
  std::ostringstream o;
  o << "  Material " << m.name << " {\n   " << F(m.r) << ";" << F(m.g) << ";" << F(m.b)
    << ";1.000000;;\n   " << F(m.power) << ";\n   0.300000;0.300000;0.300000;;\n"
    << "   0.000000;0.000000;0.000000;;\n";
  if (!m.texture.empty()) o << "   TextureFilename {\n    \"" << m.texture << "\";\n   }\n";
  o << "  }\n";
  return o.str();
}

std::string MeshBuilder::ToX(const std::string& name, const std::vector<XMaterialDef>& mats,
                             bool texcoords, bool smoothNormals) const {
  // Smooth vertex normals: the area-weighted face normals around each position, so seams
  // (duplicated vertices with other texture coordinates) shade alike.
  std::map<std::array<long, 3>, V3> sum;
  const auto key = [&](V3 p) {
    return std::array<long, 3>{std::lround(p.x * 1000), std::lround(p.y * 1000),
                               std::lround(p.z * 1000)};
  };
  for (const auto& f : faces_) {
    const V3 n = PolygonNormal(f);
    for (int i : f) sum[key(pos_[i])] = sum[key(pos_[i])] + n;
  }
  std::ostringstream o;
  const auto list = [&](size_t count, const auto& item) {
    for (size_t i = 0; i < count; ++i) o << " " << item(i) << (i + 1 < count ? ",\n" : ";\n");
  };
  const auto faceList = [&]() {
    o << " " << faces_.size() << ";\n";
    list(faces_.size(), [&](size_t i) {
      std::string s = std::to_string(faces_[i].size()) + ";";
      for (size_t k = 0; k < faces_[i].size(); ++k)
        s += std::to_string(faces_[i][k]) + (k + 1 < faces_[i].size() ? "," : ";");
      return s;
    });
  };
  o << "xof 0302txt 0032\n\nMesh " << name << " {\n " << pos_.size() << ";\n";
  list(pos_.size(),
       [&](size_t i) { return F(pos_[i].x) + ";" + F(pos_[i].y) + ";" + F(pos_[i].z) + ";"; });
  faceList();
  o << "\n MeshMaterialList {\n  " << mats.size() << ";\n  " << faces_.size() << ";\n";
  list(material_.size(), [&](size_t i) { return std::to_string(material_[i]); });
  for (const auto& m : mats) o << MaterialX(m);
  o << " }\n";
  if (texcoords) {
    o << "\n MeshTextureCoords {\n " << uv_.size() << ";\n";
    list(uv_.size(), [&](size_t i) { return F(uv_[i][0]) + ";" + F(uv_[i][1]) + ";"; });
    o << " }\n";
  }
  if (smoothNormals) {
    o << "\n MeshNormals {\n " << pos_.size() << ";\n";
    list(pos_.size(), [&](size_t i) {
      const V3 n = Normalized(sum[key(pos_[i])]);
      return F(n.x) + ";" + F(n.y) + ";" + F(n.z) + ";";
    });
    faceList();
    o << " }\n";
  }
  o << "}\n";
  return o.str();
}

void WriteText(const std::string& path, const std::string& text) {
  gmtools::WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Ghost dimensions, in file units.
constexpr int kAround = 32;        // segments around the body
constexpr int kScallops = 8;       // waves of the hem
constexpr float kRadius = 12;      // dome radius
constexpr float kDomeCentre = 24;  // the dome's centre height; its top is at 36
constexpr float kHemWave = 3;      // the hem rises this much between scallops
constexpr float kFlare = 1.5f;     // the skirt widens this much toward the hem

V3 AroundY(float angle, float r, float y) {
  return {r * std::sin(angle), y, r * std::cos(angle)};
}

void AddBody(MeshBuilder& m) {
  constexpr int kDomeRings = 6, kBodyRings = 5;
  // rings[k][j]: vertex of ring k at column j (column kAround repeats column 0 with u = 1).
  std::vector<std::vector<int>> rings;
  std::vector<std::vector<V3>> ringPos;
  for (int k = 0; k <= kDomeRings + kBodyRings; ++k) {
    std::vector<int> ring;
    std::vector<V3> rp;
    for (int j = 0; j <= kAround; ++j) {
      const float a = 2 * kPi * j / kAround;
      V3 p;
      if (k <= kDomeRings) {
        const float polar = (kPi / 2) * k / kDomeRings;
        p = AroundY(a, kRadius * std::sin(polar), kDomeCentre + kRadius * std::cos(polar));
      } else {
        const float t = float(k - kDomeRings) / kBodyRings;
        const float hem = kHemWave * 0.5f * (1 + std::cos(a * kScallops));
        p = AroundY(a, kRadius + kFlare * t * t, kDomeCentre - t * (kDomeCentre - hem));
      }
      ring.push_back(m.Vertex(p, float(j) / kAround, 1 - p.y / 36));
      rp.push_back(p);
    }
    rings.push_back(ring);
    ringPos.push_back(rp);
  }
  const auto outward = [](V3 c) { return V3{c.x, c.y > kDomeCentre ? c.y - kDomeCentre : 0, c.z}; };
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int j = 0; j < kAround; ++j) {
      const V3 c = (ringPos[k][j] + ringPos[k + 1][j + 1]) * 0.5f;
      if (k == 0)  // the crown: triangles around the top
        m.Face({rings[0][j], rings[1][j], rings[1][j + 1]}, outward(c), 0);
      else
        m.Face({rings[k][j], rings[k + 1][j], rings[k + 1][j + 1], rings[k][j + 1]}, outward(c), 0);
    }
  // The inside of the skirt's lowest bands, so the hem has no see-through gaps from outside.
  const size_t last = rings.size() - 1;
  for (size_t k = last - 2; k < last; ++k)
    for (int j = 0; j < kAround; ++j) {
      std::vector<int> idx;
      for (auto [kk, jj] : {std::pair{k, j}, {k + 1, j}, {k + 1, j + 1}, {k, j + 1}}) {
        const V3 p = ringPos[kk][jj];
        const V3 in = V3{p.x, 0, p.z} * 0.975f;
        idx.push_back(m.Vertex({in.x, p.y, in.z}, float(jj) / kAround, 1 - p.y / 36));
      }
      const V3 c = (ringPos[k][j] + ringPos[k + 1][j + 1]) * 0.5f;
      m.Face(idx, V3{-c.x, 0, -c.z}, 0);
    }
}

// An eye: the front of a flattened ellipsoid set into the dome, facing along `dir`, its texture
// (white with a dark pupil in the middle) projected from the front.
void AddEye(MeshBuilder& m, V3 dir) {
  constexpr int kSeg = 12, kRings = 6;
  const V3 n = Normalized(dir);
  const V3 centre = V3{0, kDomeCentre, 0} + n * (kRadius * 0.96f);
  const V3 up = Normalized(V3{0, 1, 0} - n * n.y);
  const V3 side = Cross(up, n);
  const float rx = 2.4f, ry = 3.2f, rz = 1.4f;
  const float maxPolar = kPi / 2 + 0.35f;  // a little past the rim, buried in the head
  const int tip = m.Vertex(centre + n * rz, 0.5f, 0.5f);
  std::vector<std::vector<int>> rings;
  for (int k = 1; k <= kRings; ++k) {
    const float polar = maxPolar * k / kRings;
    std::vector<int> ring;
    for (int j = 0; j < kSeg; ++j) {
      const float a = 2 * kPi * j / kSeg;
      const float s = std::sin(polar);
      const V3 p = centre + n * (rz * std::cos(polar)) + side * (rx * s * std::cos(a)) +
                   up * (ry * s * std::sin(a));
      ring.push_back(m.Vertex(p, 0.5f + 0.5f * s * std::cos(a), 0.5f - 0.5f * s * std::sin(a)));
    }
    rings.push_back(ring);
  }
  for (int j = 0; j < kSeg; ++j) {
    const int jn = (j + 1) % kSeg;
    m.Face({tip, rings[0][j], rings[0][jn]}, n, 1);
    for (int k = 0; k + 1 < kRings; ++k) {
      const float polar = maxPolar * (k + 1.5f) / kRings;
      const float a = 2 * kPi * (j + 0.5f) / kSeg;
      const V3 out = n * (std::cos(polar) / rz) + side * (std::sin(polar) * std::cos(a) / rx) +
                     up * (std::sin(polar) * std::sin(a) / ry);
      m.Face({rings[k][j], rings[k + 1][j], rings[k + 1][jn], rings[k][jn]}, out, 1);
    }
  }
}

std::string Ghost() {
  MeshBuilder m;
  AddBody(m);
  const float side = 0.36f, lift = 0.26f;  // radians off the front, and above the dome centre
  for (float s : {-side, side})
    AddEye(m, {std::sin(s) * std::cos(lift), std::sin(lift), std::cos(s) * std::cos(lift)});
  return m.ToX("Ghost",
               {{"GhostBody", 1, 1, 1, 10, "body.bmp"}, {"GhostEyes", 1, 1, 1, 30, "eyes.bmp"}},
               true, true);
}

// A coin on edge: the profile (radius, x) is turned about the x axis. Each face is raised by a
// rim, its middle a little recessed.
std::string Coin() {
  const std::vector<std::array<float, 2>> profile = {
      {0, 0.16f},     {1.15f, 0.16f}, {1.2f, 0.25f},   {1.5f, 0.25f},
      {1.5f, -0.25f}, {1.2f, -0.25f}, {1.15f, -0.16f}, {0, -0.16f}};
  constexpr int kSeg = 24;
  MeshBuilder m;
  const auto at = [](std::array<float, 2> p, float a) {
    return V3{p[1], p[0] * std::cos(a), p[0] * std::sin(a)};
  };
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    const auto p0 = profile[k], p1 = profile[k + 1];
    const float dr = p1[0] - p0[0], dx = p1[1] - p0[1];
    for (int j = 0; j < kSeg; ++j) {
      const float a0 = 2 * kPi * j / kSeg, a1 = 2 * kPi * (j + 1) / kSeg, am = (a0 + a1) / 2;
      // The profile's outward normal (-dx, dr) in (radius, x), turned to this angle.
      const V3 out = V3{dr, -dx * std::cos(am), -dx * std::sin(am)};
      // A quad, or a triangle where the profile touches the axis.
      std::vector<int> idx = {m.Vertex(at(p0, a0)), m.Vertex(at(p1, a0))};
      if (p1[0] > 0) idx.push_back(m.Vertex(at(p1, a1)));
      if (p0[0] > 0) idx.push_back(m.Vertex(at(p0, a1)));
      m.Face(idx, out, 0);
    }
  }
  // Flat faces: the coin's edges are sharp, so the renderer's face normals serve best.
  return m.ToX("Coin", {{"CoinGold", 1, 0.85f, 0.2f, 20, ""}}, false, false);
}

gmtools::Raster BodyTexture() {
  // Nearly white, a touch cooler toward the hem, so the slot colour shows clean.
  gmtools::Raster img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float v = 1.f - 0.08f * y / 63.f - 0.02f * float((x * 7 + y * 13) % 5) / 4;
      img.at(x, y) = {v, v, std::min(1.f, v + 0.02f)};
    }
  return img;
}

gmtools::Raster EyeTexture() {
  gmtools::Raster img(32, 32, gmtools::Hex(0xffffff));
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
      if (d < 6.5f)
        img.at(x, y) = gmtools::Hex(0x101850);
      else if (d < 8)
        img.at(x, y) =
            gmtools::Mix(gmtools::Hex(0x101850), gmtools::Hex(0xffffff), (d - 6.5f) / 1.5f);
      if (std::hypot(x + 0.5f - 13.5f, y + 0.5f - 13.5f) < 1.8f)
        img.at(x, y) = gmtools::Hex(0xffffff);
    }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meshgen OUT_APP_DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    WriteText(dir + "/Ghost.x", Ghost());
    WriteText(dir + "/coin.x", Coin());
    gmtools::WriteBmp24(dir + "/body.bmp", BodyTexture());
    gmtools::WriteBmp24(dir + "/eyes.bmp", EyeTexture());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "meshgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
