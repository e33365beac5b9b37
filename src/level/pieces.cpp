/*
 * Builds the maze's wall and floor faces as new meshes in the level state, and picks the bitmap
 * files they show. Both builders add the vertices to one face, add the face to the mesh, then set
 * texture coordinates by vertex number, so vertex order and coordinate order must change together.
 * The next call for the same slot replaces the handle left in the level state, so a caller has to
 * take the mesh before then.
 */
#include "level/pieces.h"

#include <array>

#include "level/level_state.h"
#include "platform/core/error.h"
#include "platform/services/services.h"

namespace gm {

namespace {

using plat::Vec3;

// The corners P0 (bottom, start), P1 (top, start), P2 (top, far end), P3 (bottom, far end).
std::array<Vec3, 4> WallCorners(int W, float SX, float SY, float X, float Y, float Z) {
  // SX is the length along x for sides 1 and 3 and along z for sides 2 and 4, so the box has a
  // square base. With X = 10, Z = 20 and SX = 5, side 3 runs from x = 10 to 15 at z = 25.
  switch (W) {
    case 1:
      return {{{X, Y, Z}, {X, Y + SY, Z}, {X + SX, Y + SY, Z}, {X + SX, Y, Z}}};
    case 2:
      return {{{X, Y, Z}, {X, Y + SY, Z}, {X, Y + SY, Z + SX}, {X, Y, Z + SX}}};
    case 3:
      return {{{X, Y, Z + SX}, {X, Y + SY, Z + SX}, {X + SX, Y + SY, Z + SX}, {X + SX, Y, Z + SX}}};
    default:  // 4
      return {{{X + SX, Y, Z}, {X + SX, Y + SY, Z}, {X + SX, Y + SY, Z + SX}, {X + SX, Y, Z + SX}}};
  }
}

}  // namespace

void AddWall(LevelState& level, int16_t W, float SX, float SY, float X, float Y, float Z,
             const std::string& Texture, int16_t FU, int16_t FV) {
  // W indexes WallMeshes below, so the range is checked before anything is created.
  if (W < 0 || W > 4) throw Error("AddWall: wall side " + std::to_string(W) + " is not 0 to 4");
  plat::Direct3DRM& rm = *level.D3DRM;
  level.WallMeshes[W] = rm.CreateMesh();
  const plat::MeshPtr& mesh = level.WallMeshes[W];
  plat::TexturePtr texture = rm.LoadTexture(Texture);
  plat::FacePtr face = rm.CreateFace();
  if (W >= 1) {
    // Front order then back order, so the face shows from both sides.
    const auto p = WallCorners(W, SX, SY, X, Y, Z);
    for (int i : {0, 1, 2, 3, 3, 2, 1, 0}) face->AddVertex(p[i].x, p[i].y, p[i].z);
  }
  mesh->AddFace(face);
  if (W >= 1) {
    // v = 0 along the top edge: the bitmap stands upright on both sides.
    const float u = FU, v = FV;
    // Entry i belongs to vertex i. Entries 4 to 7 mirror 3 to 0 because the back order revisits
    // the same corners: vertices 2 and 5 are both P2 and both get (u, 0).
    const float uv[8][2] = {{0, v}, {0, 0}, {u, 0}, {u, v}, {u, v}, {u, 0}, {0, 0}, {0, v}};
    for (int i = 0; i < 8; ++i) mesh->SetTextureCoordinates(i, uv[i][0], uv[i][1]);
  }
  face->SetTexture(texture);
  level.WallMaterial = rm.CreateMaterial(0);
  level.WallMaterial->SetSpecular(0.5f, 0.5f, 0.5f);
  level.WallMaterial->SetPower(1);
  mesh->SetMaterial(level.WallMaterial);
}

void AddFloor(LevelState& level, float SX, float SY, float X, float Y, float Z,
              const std::string& Texture, int16_t FU, int16_t FV) {
  plat::Direct3DRM& rm = *level.D3DRM;
  level.FloorMesh = rm.CreateMesh();
  const plat::MeshPtr& mesh = level.FloorMesh;
  plat::TexturePtr texture = rm.LoadTexture(Texture);
  plat::FacePtr face = rm.CreateFace();
  // Clockwise seen from above: the front face looks up.
  face->AddVertex(X, Y, Z);
  // SY is a depth along z here, not a height as in AddWall.
  face->AddVertex(X, Y, Z + SY);
  face->AddVertex(X + SX, Y, Z + SY);
  face->AddVertex(X + SX, Y, Z);
  mesh->AddFace(face);
  const float u = FU, v = FV;
  mesh->SetTextureCoordinates(0, 0, v);
  mesh->SetTextureCoordinates(1, 0, 0);
  mesh->SetTextureCoordinates(2, u, 0);
  mesh->SetTextureCoordinates(3, u, v);
  face->SetTexture(texture);
}

bool HasSecondWallBitmap(int16_t wallTexture) {
  switch (wallTexture) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
      return true;
    default:
      return false;
  }
}

std::string WallBitmapPath(int16_t N, bool second) {
  return plat::AppPath("\\Graphics\\wall" + std::to_string(N) + (second ? "B.bmp" : ".bmp"));
}

}  // namespace gm
