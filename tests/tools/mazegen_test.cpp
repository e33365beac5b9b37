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
  const Case cases[] = {{5, 5, 1},   {15, 21, 7},   {6, 8, 3},    {41, 41, 2024},
                        {7, 546, 9}, {126, 126, 5}, {127, 126, 6}};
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
    // The game's collision table holds four segments for each of at most 8191 wall blocks.
    size_t walls = 0;
    for (int ix = 0; ix < m.sx; ++ix)
      for (int iz = 0; iz < m.sz; ++iz) walls += m.at(ix, iz) == "X";
    EXPECT_LE(walls, 8191u);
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
  // Seeds outside 0..2^64-1 are refused, not wrapped or clamped onto another seed's maze.
  for (const char* args :
       {"4 9 1", "9 547 1", "9 x 1", "9 9 seed", "-9 9 1", "9 9 \"\"", "9 9 -1",
        "9 9 18446744073709551616", "9 9 999999999999999999999999", "9 9 1x", "9 9 \" 1\""}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(RunMazegen(args, path), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(RunMazegen("9 9 18446744073709551615", path), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  std::filesystem::remove(path);
}

// Runs a shell command line and returns its exit code and what it wrote to stderr.
int RunShell(const std::string& cmd, std::string& err) {
  // Tests run in parallel: each its own file.
  const std::string errPath = TempPath(
      std::string("stderr_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const int status = std::system((cmd + " 2>\"" + errPath + "\"").c_str());
  err = gmtest::ReadAll(errPath);
  std::filesystem::remove(errPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Mazegen, RefusesMazesTheGameCannotHoldNamingTheLargest) {
  const std::string path = TempPath("big");  // never written
  std::string err;
  for (const char* size : {"127 127", "200 300", "546 546"}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(
        RunShell(std::string("\"") + MAZEGEN_PATH + "\" " + size + " 1 \"" + path + "\"", err), 2);
    EXPECT_NE(err.find("the largest square maze is 126 x 126"), std::string::npos) << err;
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_EQ(RunShell(std::string("\"") + MAZEGEN_PATH + "\" 127 400 1 \"" + path + "\"", err), 2);
  EXPECT_NE(err.find("at width 127 the largest is 127 x 126"), std::string::npos) << err;
}

TEST(Mazegen, AFailedWriteIsReportedAndLeavesNothingBehind) {
  std::string err;
  // A full disk, to a named file and to the standard output.
  EXPECT_EQ(RunShell(std::string("\"") + MAZEGEN_PATH + "\" 5 5 1 /dev/full", err), 1);
  EXPECT_NE(err.find("cannot write /dev/full"), std::string::npos) << err;
  EXPECT_EQ(RunShell(std::string("\"") + MAZEGEN_PATH + "\" 5 5 1 >/dev/full", err), 1);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;

  // A folder that does not exist; and a good write over an old map leaves no temporary file.
  const auto dir = std::filesystem::temp_directory_path() / "mazegen_test_dir";
  std::filesystem::remove_all(dir);
  EXPECT_EQ(
      RunShell(std::string("\"") + MAZEGEN_PATH + "\" 5 5 1 \"" + (dir / "m.mzr").string() + "\"",
               err),
      1);
  std::filesystem::create_directories(dir);
  const std::string map = (dir / "m.mzr").string();
  ASSERT_EQ(RunMazegen("9 9 1", map), 0);
  ASSERT_EQ(RunMazegen("11 11 1", map), 0);
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 1);
  EXPECT_EQ(gmtest::ReadAll(map).substr(0, 8), "0,11,11,");
  std::filesystem::remove_all(dir);
}

}  // namespace
