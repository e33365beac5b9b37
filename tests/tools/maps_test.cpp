// Every shipped map: it reads in step (each cell line closed by its extra empty field), is
// walled all round, its open cells form one connected maze, the player starts on plain floor
// at least two cells from every ghost, and the ghosts start on coin cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tools/map_check.h"

namespace {

std::vector<std::string> MapFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(GM_MAPS_DIR))
    if (e.path().extension() == ".mzr") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ShippedMaps, AreSoundPlayableMazes) {
  const auto files = MapFiles();
  ASSERT_GE(files.size(), 5u);
  for (const auto& path : files) {
    SCOPED_TRACE(path);
    gmtest::MapFile m;
    std::string why;
    ASSERT_TRUE(gmtest::ParseMap(gmtest::ReadAll(path), m, why)) << why;
    EXPECT_GE(m.sx, 5);
    EXPECT_GE(m.sz, 5);
    for (const auto& closer : m.closers) EXPECT_EQ(closer, "");
    for (const auto& c : m.cells) EXPECT_TRUE(c == "X" || c == "O" || c == "-") << c;
    EXPECT_TRUE(gmtest::WalledAround(m));
    ASSERT_TRUE(m.Inside(m.px, m.pz));
    EXPECT_EQ(m.at(m.px, m.pz), "-");
    EXPECT_EQ(gmtest::ReachableFrom(m, m.px, m.pz), gmtest::OpenCount(m));
    for (int g = 0; g < 4; ++g) {
      ASSERT_TRUE(m.Inside(m.gx[g], m.gz[g]));
      EXPECT_EQ(m.at(m.gx[g], m.gz[g]), "O") << "ghost " << g;
      EXPECT_GE(std::abs(m.gx[g] - m.px) + std::abs(m.gz[g] - m.pz), 2) << "ghost " << g;
    }
  }
}

TEST(ShippedMaps, DefaultMapIsFifteenByTwentyOne) {
  gmtest::MapFile m;
  std::string why;
  ASSERT_TRUE(gmtest::ParseMap(gmtest::ReadAll(GM_MAPS_DIR "/Map1.mzr"), m, why)) << why;
  EXPECT_EQ(m.sx, 15);
  EXPECT_EQ(m.sz, 21);
}

// The courtyard map must keep its CR LF line ends and quoted fields in the repository, so that
// the game's reader meets them.
TEST(ShippedMaps, CourtyardIsQuotedWithCrLf) {
  const std::string text = gmtest::ReadAll(GM_MAPS_DIR "/Courtyard.mzr");
  ASSERT_FALSE(text.empty());
  size_t lf = 0, crlf = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') ++lf, crlf += i > 0 && text[i - 1] == '\r';
  EXPECT_GT(lf, 5u);
  EXPECT_EQ(crlf, lf);
  EXPECT_NE(text.find("\"X\","), std::string::npos);
}

}  // namespace
