#include "level/actors.h"

#include "ghosts/ghost_state.h"
#include "level/level_state.h"
#include "platform/services/services.h"

namespace gm {

namespace {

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
  return slot >= 0 && slot < kGhostCount ? kGhostLooks[slot].name : "";
}

void CreatePlayers(GhostState& ghosts) {
  LevelState& level = Level();
  plat::Direct3DRM& rm = *level.D3DRM;
  const std::string meshPath = plat::AppPath("\\Ghost.x");
  for (int g = 0; g < kGhostCount; ++g) {
    level.GhostFrames[g] = rm.CreateFrame(level.SceneFrame);
    level.GhostMeshes[g] = rm.CreateMesh();
    rm.LoadMesh(level.GhostMeshes[g], meshPath);
    plat::Frame& frame = *level.GhostFrames[g];
    frame.AddScale(plat::CombineType::Replace, 0.7f, 0.7f, 0.7f);
    // The body then faces what the ghosts' steps call "N".
    frame.AddRotation(plat::CombineType::Before, 0, 1, 0,
                      static_cast<float>(3.14159265358979 / 180 * 90));
    if (level.TransparentGhosts == True) frame.SetMaterialOverrideAlpha(true, 0.6f);
    frame.AddVisual(level.GhostMeshes[g]);
  }
  for (int g = 0; g < kGhostCount; ++g) {
    const plat::Mesh& mesh = *level.GhostMeshes[g];
    for (int f = 0; f < mesh.GetFaceCount(); ++f) {
      const plat::FacePtr face = mesh.GetFace(f);
      const plat::TexturePtr texture = face->GetTexture();
      if (texture && texture->GetName() == "body.bmp")
        face->SetColorRGB(kGhostLooks[g].r, kGhostLooks[g].g, kGhostLooks[g].b);
    }
  }
  plat::services().random->Randomize(plat::Timer());
  for (int g = 0; g < kGhostCount; ++g) {
    const int16_t x = CheckedInt16(static_cast<long long>(level.CellSize) * level.GhostStartX[g],
                                   "ghost start x");
    const int16_t z = CheckedInt16(static_cast<long long>(level.CellSize) * level.GhostStartZ[g],
                                   "ghost start z");
    level.GhostFrames[g]->SetPosition(level.SceneFrame.get(), x, 2, z);
    ResetGhostSlot(ghosts, g);  // active, arrived, facing "N"
  }
}

void CreateCoins() {
  LevelState& level = Level();
  plat::Direct3DRM& rm = *level.D3DRM;
  level.CoinMaterial = rm.CreateMaterial(0);
  level.CoinMaterial->SetSpecular(0.45f, 0.45f, 0.45f);
  level.CoinMaterial->SetPower(1);
  level.CoinMesh = rm.CreateMesh();
  rm.LoadMesh(level.CoinMesh, plat::AppPath("\\coin.x"));
  level.CoinMesh->SetMaterial(level.CoinMaterial);
  level.CoinMesh->SetColorRGB(1, 1, 0);
  level.CoinCount = 0;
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
      const long cz = static_cast<long>(level.CellSize) * iz + 30;
      coin.SetPosition(level.SceneFrame.get(), static_cast<float>(cx), 10, static_cast<float>(cz));
      coin.AddVisual(level.CoinMesh);
    }
  }
  level.CoinsLeft = level.CoinCount;
}

}  // namespace gm
