// The generated meshes, read with the game's own .x reader: the ghost's materials and texture
// names, its size and facing after the game's scale and quarter turn, and faces that all show
// their front to the outside; the coin's size, its upright stance and a closed, outward skin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/xfile/xfile.h"

namespace {

using gm::plat::Vec3;
using gm::plat::xfile::XMesh;

std::string App(const std::string& rel) {
  return std::string(std::getenv("GHOSTMAZE_APP_DIR")) + "/" + rel;
}

Vec3 Sub(Vec3 a, Vec3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// The side a face shows: its vertices run clockwise seen from where this normal points.
Vec3 FrontNormal(const XMesh& m, const std::vector<uint32_t>& f) {
  Vec3 n{0, 0, 0};
  for (size_t i = 1; i + 1 < f.size(); ++i) {
    const Vec3 c = Cross(Sub(m.positions[f[i]], m.positions[f[0]]),
                         Sub(m.positions[f[i + 1]], m.positions[f[0]]));
    n = {n.x + c.x, n.y + c.y, n.z + c.z};
  }
  return n;
}

Vec3 Centroid(const XMesh& m, const std::vector<uint32_t>& f) {
  Vec3 c{0, 0, 0};
  for (uint32_t i : f) c = {c.x + m.positions[i].x, c.y + m.positions[i].y, c.z + m.positions[i].z};
  const float k = 1.f / float(f.size());
  return {c.x * k, c.y * k, c.z * k};
}

XMesh LoadOnly(const std::string& file) {
  auto data = gm::plat::xfile::ParseFile(App(file));
  EXPECT_EQ(data.meshes.size(), 1u);
  return data.meshes.at(0);
}

TEST(GhostMesh, UsesBodyAndEyeTexturesOnEveryFace) {
  const XMesh m = LoadOnly("Ghost.x");
  ASSERT_EQ(m.materials.size(), 2u);
  EXPECT_EQ(m.materials[0].textureFilename, "body.bmp");
  EXPECT_EQ(m.materials[1].textureFilename, "eyes.bmp");
  EXPECT_GE(m.faces.size(), 200u);
  EXPECT_LE(m.faces.size(), 1000u);
  ASSERT_EQ(m.faceMaterial.size(), m.faces.size());
  ASSERT_EQ(m.texcoords.size(), m.positions.size());
}

TEST(GhostMesh, StandsOnItsHemAndIsEyeHighAfterTheGameScale) {
  const XMesh m = LoadOnly("Ghost.x");
  float lo = 1e9f, hi = -1e9f;
  for (const Vec3& p : m.positions) lo = std::min(lo, p.y), hi = std::max(hi, p.y);
  EXPECT_NEAR(lo, 0, 1e-4);
  EXPECT_NEAR(hi * 0.7f, 25, 1.0);
}

// The game turns the ghost by +pi/2 about y in its own coordinates (a positive turn takes +x
// toward -z, so +z to +x) and then walks it "N" = +x: its eyes must then look along +x.
TEST(GhostMesh, LooksAlongPlusXAfterTheQuarterTurn) {
  const XMesh m = LoadOnly("Ghost.x");
  Vec3 eyes{0, 0, 0};
  int n = 0;
  for (size_t f = 0; f < m.faces.size(); ++f)
    if (m.faceMaterial[f] == 1) {
      const Vec3 c = Centroid(m, m.faces[f]);
      eyes = {eyes.x + c.x, eyes.y + c.y, eyes.z + c.z};
      ++n;
    }
  ASSERT_GT(n, 0);
  const float c = std::cos(3.14159265f / 2), s = std::sin(3.14159265f / 2);
  const Vec3 turned{eyes.x * c + eyes.z * s, eyes.y, -eyes.x * s + eyes.z * c};
  EXPECT_GT(turned.x / n, 8);
  EXPECT_LT(std::fabs(turned.z / n), 1);
}

// Body faces show their front away from the ghost's axis (from the dome's centre up top); only
// the lining inside the hem faces inward. Eye faces show away from their eye's middle.
TEST(GhostMesh, FacesShowTheirFrontOutside) {
  const XMesh m = LoadOnly("Ghost.x");
  Vec3 eyeCentre[2] = {};
  int eyeCount[2] = {};
  for (size_t f = 0; f < m.faces.size(); ++f)
    if (m.faceMaterial[f] == 1) {
      const Vec3 c = Centroid(m, m.faces[f]);
      const int k = c.x > 0;
      eyeCentre[k] = {eyeCentre[k].x + c.x, eyeCentre[k].y + c.y, eyeCentre[k].z + c.z};
      ++eyeCount[k];
    }
  for (int k = 0; k < 2; ++k) {
    ASSERT_GT(eyeCount[k], 0);
    eyeCentre[k] = {eyeCentre[k].x / eyeCount[k], eyeCentre[k].y / eyeCount[k],
                    eyeCentre[k].z / eyeCount[k]};
  }
  int inward = 0;
  for (size_t f = 0; f < m.faces.size(); ++f) {
    const Vec3 c = Centroid(m, m.faces[f]);
    const Vec3 n = FrontNormal(m, m.faces[f]);
    if (m.faceMaterial[f] == 1) {
      EXPECT_GT(Dot(n, Sub(c, eyeCentre[c.x > 0])), 0) << "eye face " << f;
    } else {
      const Vec3 out{c.x, c.y > 24 ? c.y - 24 : 0, c.z};
      if (Dot(n, out) <= 0) {
        ++inward;
        EXPECT_LT(c.y, 10) << "inward body face " << f << " above the hem";
      }
    }
  }
  EXPECT_LT(inward, int(m.faces.size()) / 5);
}

// Ray parity: a point just in front of a face lies outside the closed coin, a point just behind
// it inside.
bool Inside(const XMesh& m, Vec3 p) {
  int hits = 0;
  const Vec3 dir{0.3f, 0.5f, 0.81f};  // slanted, so that no edge is hit exactly
  for (const auto& f : m.faces)
    for (size_t i = 1; i + 1 < f.size(); ++i) {
      const Vec3 a = m.positions[f[0]], b = m.positions[f[i]], c = m.positions[f[i + 1]];
      const Vec3 e1 = Sub(b, a), e2 = Sub(c, a), h = Cross(dir, e2);
      const float det = Dot(e1, h);
      if (std::fabs(det) < 1e-9f) continue;
      const Vec3 s = Sub(p, a);
      const float u = Dot(s, h) / det;
      const Vec3 q = Cross(s, e1);
      const float v = Dot(dir, q) / det, t = Dot(e2, q) / det;
      if (u >= 0 && v >= 0 && u + v <= 1 && t > 0) ++hits;
    }
  return hits % 2 == 1;
}

TEST(CoinMesh, StandsOnEdgeAtTheRightSizeWithAClosedOutwardSkin) {
  const XMesh m = LoadOnly("coin.x");
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const Vec3& p : m.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  EXPECT_NEAR(hi.y - lo.y, 3, 0.05);  // round in y and z: it stands upright
  EXPECT_NEAR(hi.z - lo.z, 3, 0.05);
  EXPECT_LT(hi.x - lo.x, 1);  // thin along its horizontal axis
  ASSERT_FALSE(m.faces.empty());
  for (size_t f = 0; f < m.faces.size(); ++f) {
    const Vec3 c = Centroid(m, m.faces[f]);
    Vec3 n = FrontNormal(m, m.faces[f]);
    const float len = std::sqrt(Dot(n, n));
    ASSERT_GT(len, 0) << f;
    n = {n.x / len * 0.01f, n.y / len * 0.01f, n.z / len * 0.01f};
    EXPECT_FALSE(Inside(m, {c.x + n.x, c.y + n.y, c.z + n.z})) << "face " << f;
    EXPECT_TRUE(Inside(m, {c.x - n.x, c.y - n.y, c.z - n.z})) << "face " << f;
  }
}

}  // namespace
