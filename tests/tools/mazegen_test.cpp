// mazegen writes a perfect maze of the asked size: it parses as a map, every open cell is
// reachable and no loop exists, the starts are on the right cells; the same seed gives the
// same file, and bad arguments are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/map_check.h"

namespace {

// Runs mazegen with the arguments and returns its exit code; the map lands in `out`.
int RunMazegen(const std::string& args, const std::string& out) {
  const std::string cmd =
      std::string("\"") + MAZEGEN_PATH + "\" " + args + " \"" + out + "\" 2>/dev/null";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("mazegen_test_" + name + ".mzr")).string();
}

struct Case {
  int sx, sz;
  unsigned seed;
};

TEST(Mazegen, WritesPerfectMazesWithValidStarts) {
  const Case cases[] = {{5, 5, 1},      {15, 21, 7}, {6, 8, 3},
                        {41, 41, 2024}, {7, 200, 9}, {546, 546, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sx) + "x" + std::to_string(c.sz));
    const std::string path = TempPath("perfect");
    ASSERT_EQ(
        RunMazegen(std::to_string(c.sx) + " " + std::to_string(c.sz) + " " + std::to_string(c.seed),
                   path),
        0);
    gmtest::MapFile m;
    std::string why;
    ASSERT_TRUE(gmtest::ParseMap(gmtest::ReadAll(path), m, why)) << why;
    std::filesystem::remove(path);
    EXPECT_EQ(m.sx, c.sx);
    EXPECT_EQ(m.sz, c.sz);
    EXPECT_TRUE(gmtest::WalledAround(m));
    for (const auto& closer : m.closers) EXPECT_EQ(closer, "");
    // Rooms on the odd lattice, walls where both indices are even.
    for (int ix = 0; ix < m.sx; ix += 2)
      for (int iz = 0; iz < m.sz; iz += 2) ASSERT_EQ(m.at(ix, iz), "X");
    ASSERT_EQ(m.at(m.px, m.pz), "-");
    const size_t open = gmtest::OpenCount(m);
    EXPECT_EQ(gmtest::ReachableFrom(m, m.px, m.pz), open);
    EXPECT_EQ(gmtest::OpenAdjacencies(m), open - 1);  // a tree: one path between two cells
    for (int g = 0; g < 4; ++g) {
      ASSERT_TRUE(m.Inside(m.gx[g], m.gz[g]));
      EXPECT_EQ(m.at(m.gx[g], m.gz[g]), "O");
      EXPECT_GE(std::abs(m.gx[g] - m.px) + std::abs(m.gz[g] - m.pz), 2);
    }
  }
}

TEST(Mazegen, SameSeedSameFileOtherSeedOtherMaze) {
  const std::string a = TempPath("a"), b = TempPath("b"), c = TempPath("c");
  ASSERT_EQ(RunMazegen("21 31 42", a), 0);
  ASSERT_EQ(RunMazegen("21 31 42", b), 0);
  ASSERT_EQ(RunMazegen("21 31 43", c), 0);
  EXPECT_EQ(gmtest::ReadAll(a), gmtest::ReadAll(b));
  EXPECT_NE(gmtest::ReadAll(a), gmtest::ReadAll(c));
  for (const auto& p : {a, b, c}) std::filesystem::remove(p);
}

TEST(Mazegen, RefusesBadArguments) {
  const std::string path = TempPath("bad");
  for (const char* args : {"4 9 1", "9 547 1", "9 x 1", "9 9 seed", "-9 9 1", "9 9 \"\""}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunMazegen(args, path), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
