// The select screen's map chooser and texture pickers: which arrows show, where the index stops,
// what MapPath becomes, and the texture numbers' bounds.
#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace gm {
namespace {

using testing::MenuTest;

struct ArrowCase {
  const char* what;
  std::vector<const char*> maps;
  const char* mapPath;  // after the maps folder
  bool up, down;        // visible on entry
};

void PrintTo(const ArrowCase& c, std::ostream* os) {
  *os << c.what;
}

class ArrowsOnEntry : public MenuTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowsOnEntry, HideExactlyTheArrowsThatLeadPastAnEnd) {
  const ArrowCase& c = GetParam();
  app.Write("Maps/readme.txt", "the maps folder exists even with no map in it");
  for (const char* name : c.maps) WriteMaps({name});
  Level().MapPath = app.Path() + "/Maps/" + c.mapPath;
  Form1& f = Open();
  Click(f.Label6);
  EXPECT_EQ(f.Label2.visible, c.up);
  EXPECT_EQ(f.Label3.visible, c.down);
}

INSTANTIATE_TEST_SUITE_P(
    MenuChooser, ArrowsOnEntry,
    ::testing::Values(
        ArrowCase{"OneMap", {"Map1.mzr"}, "Map1.mzr", false, false},
        ArrowCase{"FirstMap", {"Map1.mzr", "Next.mzr"}, "Map1.mzr", false, true},
        ArrowCase{"LastMap", {"Alpha.mzr", "Map1.mzr"}, "Map1.mzr", true, false},
        ArrowCase{"Middle", {"Alpha.mzr", "Map1.mzr", "Zulu.mzr"}, "Map1.mzr", true, true},
        // The test compares letter case: "ALPHA.MZR" is not "ALPHA" + ".mzr", so
        // both arrows show although ALPHA is first and the chooser is on Map1.
        ArrowCase{"CapitalisedFirst", {"ALPHA.MZR", "Map1.mzr"}, "ALPHA.MZR", true, true},
        ArrowCase{"NoMapAtAll", {}, "Map1.mzr", false, false}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(MenuTest, StepsThroughTheMapsWithoutPassingEitherEnd) {
  WriteMaps({"Map1.mzr", "Map2.mzr", "Map3.mzr"});
  Form1& f = Open();
  Click(f.Label6);
  EXPECT_FALSE(f.Label2.visible);
  Click(f.Label3);
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label1.caption, "Map2");
  EXPECT_EQ(Level().MapPath, app.Path() + "/Maps/Map2.mzr");
  Click(f.Label3);
  EXPECT_FALSE(f.Label3.visible);
  EXPECT_EQ(f.MapIndex, 2);
  f.Label3_Click();  // a click that reaches the hidden arrow changes nothing
  EXPECT_EQ(f.MapIndex, 2);
  EXPECT_EQ(f.Label1.caption, "Map3");
  Click(f.Label2);
  Click(f.Label2);
  EXPECT_EQ(f.MapIndex, 0);
  EXPECT_FALSE(f.Label2.visible);
  EXPECT_TRUE(f.Label3.visible);
  EXPECT_EQ(Level().MapPath, app.Path() + "/Maps/Map1.mzr");
}

TEST_F(MenuTest, ACapitalisedFirstMapKeepsItsUpArrowUntilClicked) {
  WriteMaps({"ALPHA.MZR", "Map1.mzr"});
  Form1& f = Open();
  Click(f.Label6);
  Click(f.Label2);
  EXPECT_EQ(f.Label1.caption, "ALPHA");
  EXPECT_EQ(Level().MapPath, app.Path() + "/Maps/ALPHA.MZR");  // the file as it is named
  Click(f.Label7);
  Click(f.Label6);
  ASSERT_TRUE(f.Label2.visible);
  Click(f.Label2);  // already the first: stays, and the arrow hides now
  EXPECT_EQ(f.MapIndex, 0);
  EXPECT_FALSE(f.Label2.visible);
}

TEST_F(MenuTest, ADottedNameShowsUpToItsFirstDotButPlayOpensThatFile) {
  WriteMaps({"Big.Maze.mzr", "Big.mzr", "Map1.mzr"});
  Form1& f = Open();
  ASSERT_EQ(f.MapNames[0], "Big.Maze.mzr");
  Click(f.Label6);
  Click(f.Label2);
  Click(f.Label2);
  EXPECT_EQ(f.Label1.caption, "Big");
  EXPECT_EQ(Level().MapPath, app.Path() + "/Maps/Big.Maze.mzr");
  Click(f.Label7);
  EXPECT_EQ(f.Label4.caption, "PLAY Big");
  Click(f.Label4);
  EXPECT_EQ(opened, (std::vector<std::string>{app.Path() + "/Maps/Big.Maze.mzr"}));
}

TEST_F(MenuTest, AnEmptyMapsFolderStillOpensAndPlayAsksForMap1) {
  app.Write("Maps/readme.txt", "no maps here");
  Form1& f = Open();
  EXPECT_TRUE(f.MapNames.empty());
  EXPECT_EQ(f.Label4.caption, "PLAY Map1");
  Click(f.Label6);
  EXPECT_FALSE(f.Label2.visible);
  EXPECT_FALSE(f.Label3.visible);
  f.Label2_Click();  // hidden arrows change nothing even when reached
  f.Label3_Click();
  EXPECT_EQ(f.Label1.caption, "Map1");
  Click(f.Label7);
  Click(f.Label4);
  EXPECT_EQ(opened, (std::vector<std::string>{app.Path() + "/Maps/Map1.mzr"}));
}

// The inside of a thumbnail box's picture is the thumbnail of that number.
void ExpectThumbnail(const Form1& f, const forms::PictureBox& box, int k) {
  ASSERT_TRUE(box.picture);
  EXPECT_EQ(box.picture, f.FramedThumbnail(k));
  const plat::Image& thumb = *f.ImageList1.ListImage(k);
  const plat::Image& shown = *box.picture;
  ASSERT_EQ(shown.width, 68);
  for (int y : {0, 31, 63})
    for (int x : {0, 31, 63})
      EXPECT_EQ(shown.argb[(y + 2) * 68 + x + 2] & 0xFFFFFF, thumb.argb[y * 64 + x] & 0xFFFFFF)
          << "texture " << k << " at " << x << "," << y;
}

TEST_F(MenuTest, TextureNumbersStopAtOneAndFifteen) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  Click(f.Label6);
  ExpectThumbnail(f, f.Picture3, 2);
  ExpectThumbnail(f, f.Picture1, 3);
  Click(f.Label10, 4);
  EXPECT_EQ(Level().WallTexture, 1);
  ExpectThumbnail(f, f.Picture3, 1);
  Click(f.Label11, 13);
  EXPECT_EQ(Level().WallTexture, 14);
  Click(f.Label11);
  EXPECT_EQ(Level().WallTexture, 15);
  Click(f.Label11, 3);
  EXPECT_EQ(Level().WallTexture, 15);
  ExpectThumbnail(f, f.Picture3, 15);
  EXPECT_TRUE(f.Label11.visible);  // texture arrows never hide

  Click(f.Label8, 20);
  EXPECT_EQ(Level().FloorTexture, 15);
  Click(f.Label9, 4);
  EXPECT_EQ(Level().FloorTexture, 11);
  ExpectThumbnail(f, f.Picture1, 11);
  EXPECT_EQ(Level().WallTexture, 15);  // the pickers are independent

  // The choices survive the way back and the way in again.
  Click(f.Label7);
  Click(f.Label6);
  ExpectThumbnail(f, f.Picture3, 15);
  ExpectThumbnail(f, f.Picture1, 11);
}

TEST_F(MenuTest, TheThumbnailsAreDistinctRenderingsOfTheTextures) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  for (int a = 1; a <= 15; ++a)
    for (int b = a + 1; b <= 15; ++b)
      EXPECT_TRUE(f.ImageList1.ListImage(a)->argb != f.ImageList1.ListImage(b)->argb)
          << "thumbnails " << a << " and " << b << " are the same";
}

}  // namespace
}  // namespace gm
