/*
 * Runs a FileListBox against a real temporary folder and checks which file names it lists and in
 * what order. The fixture builds the folder afresh for each test and deletes it afterwards; a test
 * sets path and pattern in either order and reads the rows back through Items. A separate test
 * covers the numbering of ImageList, which needs no folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/forms/forms.h"

namespace gm::forms {
namespace {

namespace fs = std::filesystem;

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path gives each test its own folder, so tests running side by side do
    // not delete each other's files.
    dir = fs::temp_directory_path() /
          ("gm_file_list_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that died before TearDown may have left, since a stray file would change
    // the counts.
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub.mzr");  // a folder that matches: never listed
    for (const char* name : {"map2.mzr", "MAP10.MZR", "Map1.mzr", "b.Mzr", "notes.txt", "a.mzr.bak",
                             "Zeta.mzr", "alpha.mzr"}) {
      std::ofstream(dir / name) << "1";
    }
  }
  void TearDown() override { fs::remove_all(dir); }
  std::vector<std::string> Items(const FileListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
    return out;
  }
  fs::path dir;
};

TEST_F(FileListTest, MatchesThePatternWithoutCaseAndSortsWithoutCase) {
  FileListBox list;
  list.SetPath(dir.string() + "/");
  EXPECT_EQ(list.Path(), dir.string()) << "read back without the trailing separator";
  list.SetPattern("*.mzr");
  // The order is by text, not by number: MAP10 comes before map2 because '1' sorts before '2'.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"alpha.mzr", "b.Mzr", "Map1.mzr", "MAP10.MZR",
                                                   "map2.mzr", "Zeta.mzr"}));
  list.SetPattern("map?.MZR");
  // A question mark stands for one character, so MAP10 with its two digits drops out.
  EXPECT_EQ(Items(list), (std::vector<std::string>{"Map1.mzr", "map2.mzr"}));
  list.SetPattern("*.txt;*.BAK");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"a.mzr.bak", "notes.txt"}));
  list.SetPattern("*.*");
  EXPECT_EQ(list.ListCount(), 8);
}

TEST_F(FileListTest, PatternBeforePathAndAMissingFolder) {
  FileListBox list;
  list.SetPattern("*.mzr");
  EXPECT_EQ(list.ListCount(), 0);
  list.SetPath(dir.string());
  // Six of the eight files: notes.txt and a.mzr.bak do not end in .mzr.
  EXPECT_EQ(list.ListCount(), 6);
  EXPECT_THROW(list.SetPath((dir / "nothere").string()), Error);
  EXPECT_EQ(list.Path(), dir.string()) << "a failed change keeps the old folder";
  fs::remove_all(dir / "Sub.mzr");
  for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
  // Setting the same path again has to read the folder anew, or the six old rows would remain.
  list.SetPath(dir.string());
  EXPECT_EQ(list.ListCount(), 0);
}

TEST(ImageListTest, PicturesByOneBasedNumber) {
  ImageList images;
  auto first = std::make_shared<plat::Image>(), second = std::make_shared<plat::Image>();
  images.Add(first);
  images.Add(second);
  EXPECT_EQ(images.Count(), 2);
  EXPECT_EQ(images.ListImage(1), first);
  EXPECT_EQ(images.ListImage(2), second);
  EXPECT_THROW(images.ListImage(0), std::out_of_range);
  EXPECT_THROW(images.ListImage(3), std::out_of_range);
}

}  // namespace
}  // namespace gm::forms
