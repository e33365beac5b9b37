#include "level/map_loader.h"

#include <algorithm>

#include "collision/maze_cell.h"
#include "collision/modCollDetect.h"
#include "level/level_state.h"
#include "level/pieces.h"
#include "platform/core/error.h"
#include "platform/core/field_reader.h"

namespace gm {

namespace {

// A failure the loader describes itself, already naming the file and the cell.
class MapError : public Error {
 public:
  using Error::Error;
};

// A cell's scene coordinates are 16-bit: the cell at index 547 (60 x 547 > 32767) fails
// whatever it holds, so no map reads a cell beyond that index on either side.
constexpr int kFirstOverflowingCell = 32767 / kCellSize + 1;

// The grid's upper bound along one side: what the header says, but no further than the loader
// can read before it fails (a line is only read when the other side has cells at all).
int GridUpper(int16_t size, int16_t otherSize) {
  return otherSize > 0 ? std::min<int>(size, kFirstOverflowingCell) : size;
}

// Reads fields, failing with the file's name and the field counts when the file ends early.
class MapFields {
 public:
  explicit MapFields(plat::FieldReader& r) : r_(r) {}
  void SetNeeded(long long needed) { needed_ = needed; }
  int16_t Int16() {
    CheckMore();
    return r_.ReadInt16();
  }
  std::string Text() {
    CheckMore();
    return r_.ReadString();
  }

 private:
  void CheckMore() {
    if (!r_.AtEnd()) return;
    std::string need = needed_ > 0 ? std::to_string(needed_) : "at least 13";
    throw Error("Map file " + r_.Name() + " ends after " + std::to_string(r_.FieldsRead()) +
                " fields; it needs " + need + ".");
  }
  plat::FieldReader& r_;
  long long needed_ = 0;
};

std::string CellText(const plat::FieldReader& r, int ix, int iz) {
  return "Map file " + r.Name() + ", cell (" + std::to_string(ix) + ", " + std::to_string(iz) + ")";
}

// Scene coordinate kCellSize·i of a cell edge in 16-bit arithmetic, as the loader computes it.
int16_t Edge(long long i, const plat::FieldReader& r, int ix, int iz) {
  if (kCellSize * i > 32767 || kCellSize * i < -32768)
    throw MapError(CellText(r, ix, iz) + ": its scene coordinates overflow 16 bits (60 x " +
                   std::to_string(i) + " > 32767).");
  return static_cast<int16_t>(kCellSize * i);
}

struct FaceSegment {
  int16_t alongX;  // kSegmentAlongX or kSegmentAlongZ
  int dx, dz;      // start offset from (X0, Z0) in cells
};
constexpr FaceSegment kFaceSegments[5] = {{kSegmentAlongZ, 0, 0},
                                          {kSegmentAlongX, 0, 0},
                                          {kSegmentAlongZ, 0, 0},
                                          {kSegmentAlongX, 0, 1},
                                          {kSegmentAlongZ, 1, 0}};

void BuildCell(LevelState& level, CollisionTable& collisions, const plat::FieldReader& r,
               int16_t ix, int16_t iz) {
  const std::string& text = level.MapCells.at(ix, iz);
  level.CellFrames.at(ix, iz) = level.D3DRM->CreateFrame(level.SceneFrame);
  const plat::FramePtr& frame = level.CellFrames.at(ix, iz);
  const int16_t X0 = Edge(ix, r, ix, iz), Z0 = Edge(iz, r, ix, iz);
  const int16_t tiling = level.TextureTiling;
  if (text != "X") {
    AddFloor(level, kCellSize, kCellSize, X0, 0, Z0, WallBitmapPath(level.FloorTexture, false),
             tiling, tiling);
    frame->AddVisual(level.FloorMesh);
    return;
  }
  // The far edges of a block must fit in 16 bits too.
  Edge(ix + 1LL, r, ix, iz);
  Edge(iz + 1LL, r, ix, iz);
  const bool second = HasSecondWallBitmap(level.WallTexture);
  for (int16_t f = 1; f <= 4; ++f) {
    const bool useSecond = second && (f == 2 || f == 4);
    AddWall(level, f, kCellSize, kCellSize, X0, 0, Z0, WallBitmapPath(level.WallTexture, useSecond),
            tiling, tiling);
    const FaceSegment& s = kFaceSegments[f];
    try {
      collisions.AddCollision(s.alongX, kCellSize, X0 + kCellSize * s.dx, Z0 + kCellSize * s.dz);
    } catch (const OverflowError&) {
      throw MapError(CellText(r, ix, iz) +
                     ": the collision table is full (at most 32767 wall segments).");
    }
    frame->AddVisual(level.WallMeshes[f]);
  }
  AddFloor(level, kCellSize, kCellSize, X0, kCellSize, Z0, WallBitmapPath(level.WallTexture, false),
           tiling, tiling);
  frame->AddVisual(level.FloorMesh);
}

}  // namespace

void LoadMapFrom(LevelState& level, CollisionTable& collisions, plat::FieldReader& reader) {
  MapFields in(reader);
  level.MapFileNumber = 1;
  level.MapFirstField = in.Int16();
  level.MapSizeX = in.Int16();
  level.MapSizeZ = in.Int16();
  level.PlayerStartX = in.Int16();
  level.PlayerStartZ = in.Int16();
  for (int g = 0; g < kGhostCount; ++g) {
    level.GhostStartX[g] = in.Int16();
    level.GhostStartZ[g] = in.Int16();
  }
  if (level.MapSizeX < 0 || level.MapSizeZ < 0)
    throw Error("Map file " + reader.Name() + ": the map size " + std::to_string(level.MapSizeX) +
                " x " + std::to_string(level.MapSizeZ) + " is negative.");

  const long long lineFields = level.MapSizeZ + 1LL;
  const long long needed = level.MapSizeX * lineFields;
  in.SetNeeded(13 + needed);
  // The grids hold what the loader can fill before it fails, no more, so a lying header never
  // makes a huge allocation: no cell lies past the 16-bit limit, and a file too short for its
  // header fails when it runs out, having filled only the lines it holds.
  int upperX = GridUpper(level.MapSizeX, level.MapSizeZ);
  const int upperZ = GridUpper(level.MapSizeZ, level.MapSizeX);
  if (needed > 0) {
    const long long remaining = reader.CountRemainingFields();
    if (remaining < needed)
      upperX = static_cast<int>(std::min<long long>(upperX, remaining / lineFields + 1));
  }
  level.MapCells = Grid<std::string>(upperX, upperZ);
  level.CellFrames = Grid<plat::FramePtr>(upperX, upperZ);

  for (int16_t ix = 0; ix < level.MapSizeX; ++ix) {
    for (int16_t iz = 0; iz < level.MapSizeZ; ++iz) {
      level.MapCells.at(ix, iz) = in.Text();
      try {
        BuildCell(level, collisions, reader, ix, iz);
      } catch (const MapError&) {
        throw;
      } catch (const Error& e) {
        throw Error(CellText(reader, ix, iz) + ": " + e.what());
      }
    }
    in.Text();  // the field that closes every cell line
  }
  // Index the walls now, so the first steering step does not pay for it.
  collisions.BuildIndex();
}

void UnloadMaze(LevelState& level, CollisionTable& collisions) {
  for (plat::FramePtr& frame : level.CellFrames.Slots()) {
    if (frame && level.SceneFrame) level.SceneFrame->DeleteChild(frame);
    frame.reset();
  }
  level.CellFrames = {};
  level.MapCells = {};
  for (plat::MeshPtr& mesh : level.WallMeshes) mesh.reset();
  level.FloorMesh.reset();
  collisions.Reset();
}

void LoadMap(LevelState& level, CollisionTable& collisions, const std::string& mapPath) {
  level.MapPath = mapPath;
  plat::FieldReader reader = plat::FieldReader::Open(mapPath, kMapFileLimit);
  LoadMapFrom(level, collisions, reader);
}

}  // namespace gm
