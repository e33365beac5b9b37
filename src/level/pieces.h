// The maze's two kinds of piece, each a mesh with one textured face: a vertical wall face seen
// from both sides and a horizontal square facing up. Neither attaches its mesh to a frame: the
// loader does.
#pragma once

#include <cstdint>
#include <string>

namespace gm {

struct LevelState;

// Builds one wall face on side W (1 low z, 2 low x, 3 high z, 4 high x) of the box whose base
// corner is (X, Y, Z), SX wide and SY high, showing Texture FU times across and FV times down.
// The new mesh is left in level.WallMeshes[W] and its new grey material in WallMaterial.
// A W outside 1..4 gives a face without vertices; outside 0..4 it throws gm::Error.
void AddWall(LevelState& level, int16_t W, float SX, float SY, float X, float Y, float Z,
             const std::string& Texture, int16_t FU, int16_t FV);

// Builds one square in the plane y = Y from (X, Z) to (X + SX, Z + SY), front face up, showing
// Texture FU by FV times. The new mesh is left in level.FloorMesh.
void AddFloor(LevelState& level, float SX, float SY, float X, float Y, float Z,
              const std::string& Texture, int16_t FU, int16_t FV);

// The bitmap of texture number N: "<app>/Graphics/wall<N>.bmp", or "wall<N>B.bmp" when second.
std::string WallBitmapPath(int16_t N, bool second);
// Faces 2 and 4 of a wall block use the "B" bitmap for these wall textures only.
bool HasSecondWallBitmap(int16_t wallTexture);

}  // namespace gm
