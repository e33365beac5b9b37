// The map reader and the maze it builds: the example map, the reader's corner cases and every
// way a load can fail.
#include "level/map_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "ghosts/ghost_state.h"
#include "level/actors.h"
#include "level/level_fixture.h"
#include "platform/core/error.h"

namespace gm {
namespace {

using testing::kExampleMap;
using testing::LevelTest;

std::string Header(int sizeX, int sizeZ) {
  return "0," + std::to_string(sizeX) + "," + std::to_string(sizeZ) + ",0,0,0,0,0,0,0,0,0,0\n";
}

// Counts the built pieces: frames with five visuals are wall blocks, with one floor squares.
struct Built {
  int blocks = 0, squares = 0;
};
Built CountPieces() {
  Built b;
  const LevelState& level = Level();
  for (int ix = 0; ix < level.MapSizeX; ++ix)
    for (int iz = 0; iz < level.MapSizeZ; ++iz) {
      const int n = level.CellFrames.at(ix, iz)->GetVisualCount();
      (n == 5 ? b.blocks : b.squares) += 1;
    }
  return b;
}

plat::MeshPtr Piece(int ix, int iz, int k) {
  return std::static_pointer_cast<plat::Mesh>(Level().CellFrames.at(ix, iz)->Visuals().at(k));
}
std::string TextureFile(const plat::MeshPtr& m) {
  return std::filesystem::path(m->GetFace(0)->GetTexture()->Path()).filename().string();
}

using LoaderTest = LevelTest;

TEST_F(LoaderTest, ExampleMapBuildsBlocksSquaresSegmentsAndCoins) {
  LoadMap(state.level, state.collisions, app.WriteMap("example.mzr", kExampleMap));
  const LevelState& level = Level();
  EXPECT_EQ(level.MapSizeX, 5);
  EXPECT_EQ(level.MapSizeZ, 6);
  EXPECT_EQ(level.PlayerStartX, 2);
  EXPECT_EQ(level.PlayerStartZ, 1);
  EXPECT_EQ(level.GhostStartX, (std::array<int16_t, 4>{1, 1, 3, 3}));
  EXPECT_EQ(level.GhostStartZ, (std::array<int16_t, 4>{2, 4, 2, 4}));
  const Built built = CountPieces();
  EXPECT_EQ(built.blocks, 20);
  EXPECT_EQ(built.squares, 10);
  EXPECT_EQ(CollisionCount(), 80);
  // The spare index of each direction exists and stays empty.
  EXPECT_EQ(level.MapCells.at(5, 0), "");
  EXPECT_EQ(level.MapCells.at(0, 6), "");
  EXPECT_EQ(level.CellFrames.at(5, 6), nullptr);

  // Segments of the block at (0, 1), faces 1 to 4.
  const auto& r = CollisionRecords();
  const CollisionRecord expected[4] = {{kSegmentAlongX, 60, 0, 60},
                                       {kSegmentAlongZ, 60, 0, 60},
                                       {kSegmentAlongX, 60, 0, 120},
                                       {kSegmentAlongZ, 60, 60, 60}};
  for (int f = 0; f < 4; ++f) {
    EXPECT_EQ(r[4 + f].AlongX, expected[f].AlongX) << f;
    EXPECT_EQ(r[4 + f].StartX, expected[f].StartX) << f;
    EXPECT_EQ(r[4 + f].StartZ, expected[f].StartZ) << f;
    EXPECT_EQ(r[4 + f].Length, 60) << f;
  }

  // Wall texture 2 has a second bitmap on the faces at constant x; the floor uses texture 3.
  EXPECT_EQ(TextureFile(Piece(0, 0, 0)), "wall2.bmp");
  EXPECT_EQ(TextureFile(Piece(0, 0, 1)), "wall2B.bmp");
  EXPECT_EQ(TextureFile(Piece(0, 0, 2)), "wall2.bmp");
  EXPECT_EQ(TextureFile(Piece(0, 0, 3)), "wall2B.bmp");
  EXPECT_EQ(TextureFile(Piece(0, 0, 4)), "wall2.bmp");
  EXPECT_EQ(TextureFile(Piece(2, 1, 0)), "wall3.bmp");
  EXPECT_EQ(level.D3DRM->TextureFilesRead(), 3);  // each file read once
  // Cell (2, 5) covers x 120 to 180 and z 300 to 360; its top lies at y = 60.
  const plat::MeshPtr top = Piece(2, 5, 4);
  EXPECT_EQ(top->GetVertex(0).position, (Vector{120, 60, 300}));
  EXPECT_EQ(top->GetVertex(2).position, (Vector{180, 60, 360}));

  CreateCoins(state.level);
  ASSERT_EQ(level.CoinCount, 9);
  EXPECT_EQ(level.CoinsLeft, 9);
  const int order[9][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 1}, {3, 2}, {3, 3}, {3, 4}};
  for (int k = 1; k <= 9; ++k) {
    const Vector p = level.CoinFrames[k]->GetPosition(level.SceneFrame.get());
    EXPECT_EQ(p, (Vector{60.0f * order[k - 1][0] + 30, 10, 60.0f * order[k - 1][1] + 30})) << k;
  }
  EXPECT_EQ(level.CoinFrames[1]->GetPosition(level.SceneFrame.get()), (Vector{90, 10, 90}));

  GhostState ghosts;
  CreatePlayers(state.level, ghosts);
  EXPECT_EQ(level.GhostFrames[0]->GetPosition(level.SceneFrame.get()), (Vector{60, 2, 120}));
  EXPECT_EQ(level.GhostFrames[3]->GetPosition(level.SceneFrame.get()), (Vector{180, 2, 240}));
}

TEST_F(LoaderTest, ReaderCases) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::vector<std::string>> cells;  // rows ix of texts iz
    int blocks, coins;
  };
  const Case cases[] = {
      {"quoted cells lose their quotes",
       Header(1, 3) + "\"X\",\"O\",\"-\",\n",
       {{"X", "O", "-"}},
       1,
       1},
      {"lower case x and o are plain floor", Header(1, 3) + "x,o,O,\n", {{"x", "o", "O"}}, 0, 1},
      {"empty fields", Header(1, 3) + "X,,O,\n", {{"X", "", "O"}}, 1, 1},
      {"a line without its closing field shifts the next",
       Header(2, 2) + "X,O\nO,X,\nO,\n",
       {{"X", "O"}, {"X", ""}},
       2,
       1},
      {"no cell lines", Header(0, 6), {}, 0, 0},
      {"lines of only their closing field", Header(3, 0) + "a\nb\nc\n", {{}, {}, {}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCollisions();
    LoadMap(state.level, state.collisions, app.WriteMap("case.mzr", c.file));
    const LevelState& level = Level();
    ASSERT_EQ(level.MapSizeX, static_cast<int>(c.cells.size()));
    for (size_t ix = 0; ix < c.cells.size(); ++ix)
      for (size_t iz = 0; iz < c.cells[ix].size(); ++iz)
        EXPECT_EQ(level.MapCells.at(ix, iz), c.cells[ix][iz]) << ix << ", " << iz;
    EXPECT_EQ(CountPieces().blocks, c.blocks);
    EXPECT_EQ(CollisionCount(), 4 * c.blocks);
    CreateCoins(state.level);
    EXPECT_EQ(level.CoinCount, c.coins);
    EXPECT_EQ(level.CoinFrames.size(), static_cast<size_t>(c.coins + 1));
  }
}

std::string Line(int cells, const std::string& text, const std::string& last) {
  std::string s;
  for (int i = 0; i < cells - 1; ++i) s += text + ",";
  return s + last + ",\n";
}

std::string Lines(int n, const std::string& line) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

TEST_F(LoaderTest, FailuresNameTheFileAndWhatWentWrong) {
  struct Case {
    const char* name;
    std::string file;  // empty: no file at all
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"missing file", "", {"missing.mzr"}},
      {"file ends early",
       Header(5, 6) + "X,X,X,X,X,X,\n",
       {"short.mzr", "ends after 20 fields", "needs 48"}},
      {"header ends early", "0,5,6,2\n", {"short.mzr", "ends after 4 fields"}},
      {"header value outside 16 bits", "0,40000,6,2,1,1,2,1,4,3,2,3,4\n", {"short.mzr"}},
      {"negative size", Header(-1, 6), {"short.mzr", "negative"}},
      {"wall block at index 546",
       Header(1, 547) + Line(547, "-", "X"),
       {"short.mzr", "cell (0, 546)", "16 bits"}},
      {"floor square at index 547",
       Header(1, 548) + Line(548, "-", "-"),
       {"short.mzr", "cell (0, 547)", "16 bits"}},
      {"32768th collision segment",
       Header(91, 91) + Lines(91, Line(91, "X", "X")),
       {"short.mzr", "cell (90, 1)", "collision table is full"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCollisions();
    const std::string path =
        c.file.empty() ? app.Path() + "/Maps/missing.mzr" : app.WriteMap("short.mzr", c.file);
    try {
      LoadMap(state.level, state.collisions, path);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      for (const std::string& s : c.says)
        EXPECT_NE(std::string(e.what()).find(s), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoaderTest, EdgeCellsThatFitLoad) {
  // A floor square at index 546 and a wall block at 545 still fit 16-bit coordinates.
  LoadMap(state.level, state.collisions,
          app.WriteMap("edge.mzr", Header(1, 547) + Line(547, "-", "-")));
  EXPECT_EQ(Level().CellFrames.at(0, 546)->GetVisualCount(), 1);
  ResetCollisions();
  LoadMap(state.level, state.collisions,
          app.WriteMap("edge.mzr", Header(1, 546) + Line(546, "-", "X")));
  EXPECT_EQ(CollisionRecords().back().StartX, 60);
  EXPECT_EQ(CollisionRecords().back().StartZ, 32700);
}

TEST_F(LoaderTest, MissingBitmapFailsNamingItAndTheCell) {
  app.Remove("Graphics/wall9.bmp");
  Level().WallTexture = 9;
  try {
    LoadMap(state.level, state.collisions, app.WriteMap("m.mzr", Header(1, 2) + "-,X,\n"));
    ADD_FAILURE() << "loaded";
  } catch (const Error& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("wall9.bmp"), std::string::npos) << what;
    EXPECT_NE(what.find("cell (0, 1)"), std::string::npos) << what;
  }
}

// A header that promises a huge grid fails without building (or allocating) the grid it
// promises: a tiny file as a short file, a flood of empty fields at the first cell past the
// 16-bit limit. Either way the grids stay within what could have been read.
TEST_F(LoaderTest, LyingHeaderNeverSizesTheGrids) {
  struct Case {
    const char* name;
    std::string file;
    const char* says;
  };
  const Case cases[] = {
      {"tiny file", Header(32767, 32767) + "X,O,\n", "ends after 16 fields"},
      {"comma flood", Header(32767, 32767) + std::string(200000, ','), "cell (0, 547)"},
      {"comma flood, one long line", Header(1, 32767) + std::string(200000, ','), "cell (0, 547)"},
      {"line breaks flood", Header(32767, 1) + Lines(100000, ",\n"), "cell (547, 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCollisions();
    try {
      LoadMap(state.level, state.collisions, app.WriteMap("liar.mzr", c.file));
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
    EXPECT_LE(Level().MapCells.CountX(), 548);
    EXPECT_LE(Level().MapCells.CountZ(), 548);
    EXPECT_LE(Level().CellFrames.Slots().size(), 548u * 548u);
  }
  // A grid with no cells to read may be as long as the header says: it costs one slot a line.
  ResetCollisions();
  LoadMap(state.level, state.collisions,
          app.WriteMap("thin.mzr", Header(2000, 0) + Lines(2000, "\"\"\n")));
  EXPECT_EQ(Level().MapCells.CountX(), 2001);
}

// A map file is read only when it is a regular file no larger than any map can need.
TEST_F(LoaderTest, FoldersDevicesPipesAndHugeFilesAreRefusedBeforeReading) {
  namespace fs = std::filesystem;
  const fs::path maps = fs::path(app.Path()) / "Maps";
  fs::create_directories(maps / "Folder.mzr");
  fs::create_symlink("/dev/zero", maps / "Zero.mzr");
  ASSERT_EQ(::mkfifo((maps / "Pipe.mzr").c_str(), 0600), 0);
  const std::string huge = app.WriteMap("Huge.mzr", Header(5, 6));
  fs::resize_file(huge, (uint64_t(16) << 20) + 1);  // sparse: nothing is written
  const std::pair<const char*, const char*> cases[] = {
      {"Folder.mzr", "Folder.mzr is a folder, not a file"},
      {"Zero.mzr", "Zero.mzr is a device, not a file"},
      {"Pipe.mzr", "Pipe.mzr is a pipe (FIFO), not a file"},
      {"Huge.mzr", "Huge.mzr is 16777217 bytes; a map file holds at most 16 MiB."},
  };
  for (const auto& [file, says] : cases) {
    try {
      LoadMap(state.level, state.collisions, (maps / file).string());
      ADD_FAILURE() << file << " loaded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace gm
