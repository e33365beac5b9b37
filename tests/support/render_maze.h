// Mazes built the way the game builds its levels: one frame per cell under the scene, one mesh
// per piece; a wall block is four eight-vertex two-sided faces (each with its own material) and
// a top square, an open cell a floor square; every piece loads its texture by path.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/render/d3drm.h"

namespace gm::plat::test {

// A size x size grid of 'X' (wall) and '-' (open): a wall border and a random maze of
// corridors inside (each open cell at odd indices joined to its north or east neighbour).
inline std::vector<std::string> MakeMaze(int size, unsigned seed) {
  std::vector<std::string> rows(size, std::string(size, 'X'));
  std::mt19937 rng(seed);
  for (int i = 1; i < size - 1; i += 2)
    for (int j = 1; j < size - 1; j += 2) {
      rows[i][j] = '-';
      bool canNorth = i + 2 < size - 1, canEast = j + 2 < size - 1;
      if (canNorth && (!canEast || rng() % 2))
        rows[i + 1][j] = '-';
      else if (canEast)
        rows[i][j + 1] = '-';
    }
  return rows;
}

// Writes a patterned 64 x 64 bitmap (for wall and floor textures made by code).
inline void WritePatternBitmap(const std::string& path, uint32_t a, uint32_t b) {
  Image img;
  img.width = img.height = 64;
  img.argb.resize(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      img.argb[y * 64 + x] = 0xFF000000u | (((x / 8 + y / 8) % 2) ? a : b);
  SaveImageFile(path, img);
}

struct MazeTextures {
  std::string wall, wallB, floor;
};

class MazeBuilder {
 public:
  MazeBuilder(Direct3DRM& rm, FramePtr scene, MazeTextures tex)
      : rm_(rm), scene_(std::move(scene)), tex_(std::move(tex)) {}

  void Build(const std::vector<std::string>& rows) {
    for (size_t ix = 0; ix < rows.size(); ++ix)
      for (size_t iz = 0; iz < rows[ix].size(); ++iz) {
        FramePtr cell = rm_.CreateFrame(scene_);
        float x0 = 60.0f * ix, z0 = 60.0f * iz;
        if (rows[ix][iz] != 'X') {
          cell->AddVisual(Floor(x0, 0, z0, tex_.floor));
          continue;
        }
        for (int f = 1; f <= 4; ++f)
          cell->AddVisual(Wall(f, x0, 0, z0, (f == 2 || f == 4) ? tex_.wallB : tex_.wall));
        cell->AddVisual(Floor(x0, 60, z0, tex_.wall));
      }
  }

  MeshPtr Wall(int w, float X, float Y, float Z, const std::string& texture) {
    const float S = 60;
    MeshPtr mesh = rm_.CreateMesh();
    TexturePtr tex = rm_.LoadTexture(texture);
    FacePtr face = rm_.CreateFace();
    Vec3 p[4];
    switch (w) {
      case 1:
        p[0] = {X, Y, Z}, p[1] = {X, Y + S, Z}, p[2] = {X + S, Y + S, Z}, p[3] = {X + S, Y, Z};
        break;
      case 2:
        p[0] = {X, Y, Z}, p[1] = {X, Y + S, Z}, p[2] = {X, Y + S, Z + S}, p[3] = {X, Y, Z + S};
        break;
      case 3:
        p[0] = {X, Y, Z + S}, p[1] = {X, Y + S, Z + S}, p[2] = {X + S, Y + S, Z + S},
        p[3] = {X + S, Y, Z + S};
        break;
      default:
        p[0] = {X + S, Y, Z}, p[1] = {X + S, Y + S, Z}, p[2] = {X + S, Y + S, Z + S},
        p[3] = {X + S, Y, Z + S};
        break;
    }
    for (int i : {0, 1, 2, 3, 3, 2, 1, 0}) face->AddVertex(p[i].x, p[i].y, p[i].z);
    mesh->AddFace(face);
    const float uv[8][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < 8; ++i) mesh->SetTextureCoordinates(i, uv[i][0], uv[i][1]);
    face->SetTexture(tex);
    MaterialPtr mat = rm_.CreateMaterial(0);
    mat->SetSpecular(0.5f, 0.5f, 0.5f);
    mat->SetPower(1);
    mesh->SetMaterial(mat);
    return mesh;
  }

  MeshPtr Floor(float X, float Y, float Z, const std::string& texture) {
    const float S = 60;
    MeshPtr mesh = rm_.CreateMesh();
    TexturePtr tex = rm_.LoadTexture(texture);
    FacePtr face = rm_.CreateFace();
    face->AddVertex(X, Y, Z);
    face->AddVertex(X, Y, Z + S);
    face->AddVertex(X + S, Y, Z + S);
    face->AddVertex(X + S, Y, Z);
    mesh->AddFace(face);
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) mesh->SetTextureCoordinates(i, uv[i][0], uv[i][1]);
    face->SetTexture(tex);
    return mesh;
  }

 private:
  Direct3DRM& rm_;
  FramePtr scene_;
  MazeTextures tex_;
};

}  // namespace gm::plat::test
