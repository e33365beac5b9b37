/*
 * Builds a round's ghosts and coins as frames under the level's scene root. CreatePlayers makes
 * and colours the ghosts' bodies, then places them and resets their movement state; CreateCoins
 * counts the open cells, checks the geometry total, then hangs one shared mesh on a frame per
 * coin. Both need D3DRM, SceneFrame, CellSize and the map's fields set in LevelState beforehand.
 */
#include "level/actors.h"

#include "ghosts/ghost_state.h"
#include "level/level_state.h"
#include "level/scene_budget.h"
#include "platform/services/services.h"

namespace gm {

namespace {

// A ghost's body colour and display name, looked up by slot, so the table's order decides which
// ghost each slot is.
struct GhostLook {
  float r, g, b;
  const char* name;
};
constexpr GhostLook kGhostLooks[kGhostCount] = {{1, 1, 0, "Yellow Ghost"},
                                                {1, 0, 0, "Red Ghost"},
                                                {0, 1, 1, "Cyan Ghost"},
                                                {0, 1, 0, "Green Ghost"}};

}  // namespace

const char* GhostName(int slot) {
  // The spare slot 4 and negative slots give an empty name instead of reading past the table.
  return slot >= 0 && slot < kGhostCount ? kGhostLooks[slot].name : "";
}

void CreatePlayers(LevelState& level, GhostState& ghosts) {
  plat::Direct3DRM& rm = *level.D3DRM;
  const std::string meshPath = plat::AppPath("\\Ghost.x");
  for (int g = 0; g < kGhostCount; ++g) {
    level.GhostFrames[g] = rm.CreateFrame(level.SceneFrame);
    level.GhostMeshes[g] = rm.CreateMesh();
    // The file is read once; each ghost gets its own copy, coloured below.
    if (g == 0) {
      rm.LoadMesh(level.GhostMeshes[0], meshPath);
      CheckSceneGeometry(meshPath, level.GhostMeshes[0]->GetVertexCount(), kGhostCount, "ghosts");
    } else {
      level.GhostMeshes[g]->AddMesh(*level.GhostMeshes[0]);
    }
    plat::Frame& frame = *level.GhostFrames[g];
    frame.AddScale(plat::CombineType::Replace, 0.7f, 0.7f, 0.7f);
    // The body then faces what the ghosts' steps call "N".
    frame.AddRotation(plat::CombineType::Before, 0, 1, 0,
                      static_cast<float>(3.14159265358979 / 180 * 90));
    if (level.TransparentGhosts) frame.SetMaterialOverrideAlpha(true, 0.6f);
    frame.AddVisual(level.GhostMeshes[g]);
  }
  // The colour is set on the mesh's own faces, so each ghost needs its own copy: on a shared mesh
  // the last colour, green, would show on all four.
  for (int g = 0; g < kGhostCount; ++g) {
    const plat::Mesh& mesh = *level.GhostMeshes[g];
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
      const plat::FacePtr face = mesh.GetFace(f);
      const plat::TexturePtr texture = face->GetTexture();
      // Faces with no texture or another one keep their loaded colour; the name must match in case
      // too.
      if (texture && texture->GetName() == "body.bmp")
        face->SetColorRGB(kGhostLooks[g].r, kGhostLooks[g].g, kGhostLooks[g].b);
    }
  }
  plat::services().random->Randomize(plat::Timer());
  for (int g = 0; g < kGhostCount; ++g) {
    int16_t x = 0, z = 0;
    try {
      // With cells of 60, start index 546 gives 32760 and fits, while 547 gives 32820 and
      // overflows.
      x = Mul16(level.CellSize, level.GhostStartX[g]);
      z = Mul16(level.CellSize, level.GhostStartZ[g]);
    } catch (const OverflowError&) {
      throw OverflowError("Map file " + level.MapPath + ": the " + kGhostLooks[g].name +
                          "'s start cell (" + std::to_string(level.GhostStartX[g]) + ", " +
                          std::to_string(level.GhostStartZ[g]) +
                          ") overflows 16-bit scene coordinates.");
    }
    level.GhostFrames[g]->SetPosition(level.SceneFrame.get(), x, 2, z);
    ResetGhostSlot(ghosts, g);  // active, arrived, facing "N"
  }
}

void CreateCoins(LevelState& level) {
  plat::Direct3DRM& rm = *level.D3DRM;
  level.CoinMaterial = rm.CreateMaterial(0);
  level.CoinMaterial->SetSpecular(0.45f, 0.45f, 0.45f);
  level.CoinMaterial->SetPower(1);
  level.CoinMesh = rm.CreateMesh();
  const std::string meshPath = plat::AppPath("\\coin.x");
  rm.LoadMesh(level.CoinMesh, meshPath);
  // Counted before any coin frame exists, so a map with too many coins fails before they are
  // built.
  int64_t coins = 0;
  for (int ix = 0; ix < level.MapSizeX; ++ix)
    for (int iz = 0; iz < level.MapSizeZ; ++iz) coins += level.MapCells.at(ix, iz) == "O";
  // Every coin shows the one mesh, but the scene holds each copy's geometry.
  CheckSceneGeometry(meshPath, level.CoinMesh->GetVertexCount(), coins, "coins");
  level.CoinMesh->SetMaterial(level.CoinMaterial);
  level.CoinMesh->SetColorRGB(1, 1, 0);
  level.CoinCount = 0;
  // The empty slot 0 lets coin n sit at index n, and CoinCount is then also the last index.
  level.CoinFrames.assign(1, nullptr);
  for (int ix = 0; ix < level.MapSizeX; ++ix) {
    for (int iz = 0; iz < level.MapSizeZ; ++iz) {
      if (level.MapCells.at(ix, iz) != "O") continue;
      ++level.CoinCount;
      level.CoinFrames.push_back(rm.CreateFrame(level.SceneFrame));
      plat::Frame& coin = *level.CoinFrames.back();
      coin.AddScale(plat::CombineType::Replace, 3, 3, 3);
      // Widened arithmetic: coin positions have no 16-bit limit.
      const long cx = static_cast<long>(level.CellSize) * ix + 30;
      // The 30 is half a cell only while CellSize is 60: cell (2, 5) puts its coin at x 150, z
      // 330.
      const long cz = static_cast<long>(level.CellSize) * iz + 30;
      coin.SetPosition(level.SceneFrame.get(), static_cast<float>(cx), 10, static_cast<float>(cz));
      coin.AddVisual(level.CoinMesh);
    }
  }
  level.CoinsLeft = level.CoinCount;
}

}  // namespace gm
