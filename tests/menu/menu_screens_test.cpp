// The menu window's two screens: what it shows at load, the hover highlight, the switches
// between the screens, PLAY, QUIT and the ghosts option, driven by injected pointer input.
#include <gtest/gtest.h>

#include <filesystem>

#include "menu_fixture.h"
#include "platform/core/error.h"

namespace gm {
namespace {

using testing::MenuTest;

constexpr forms::Color kRed = Form1::kHoverColor;

TEST_F(MenuTest, LoadShowsTheMainScreenWithTheDefaultMapAndThePointer) {
  WriteMaps({"Courtyard.mzr", "Map1.mzr", "Quick.mzr"});
  app.Write("Maps/notes.txt", "not a map");
  // The count is a balance of shows and hides, so one hide leaves -1 and loading the menu must add
  // exactly one show to bring it back to 0.
  fakes.cursor.count = -1;  // the game window hid the pointer
  Form1& f = Open();
  EXPECT_EQ(fakes.cursor.count, 0);
  EXPECT_TRUE(f.Window().Visible());
  EXPECT_EQ(f.Window().ClientWidth(), 477);
  EXPECT_EQ(f.Window().ClientHeight(), 332);
  EXPECT_EQ(f.File1.Path(), app.Path() + "/Maps");
  // The list leaves out notes.txt. Index 1, counted from 0, is Map1.mzr, so the default map is
  // picked by its name and not by being first in the list.
  EXPECT_EQ(f.MapNames, (std::vector<std::string>{"Courtyard.mzr", "Map1.mzr", "Quick.mzr"}));
  EXPECT_EQ(f.MapIndex, 1);

  EXPECT_EQ(f.Label6.caption, "SELECT THE MAP");
  EXPECT_EQ(f.Label4.caption, "PLAY Map1");
  EXPECT_EQ(f.Label5.caption, "QUIT THE GAME");
  EXPECT_EQ(f.Label1.caption, "Map1");
  for (forms::Control* c : testing::MainScreenControls(f)) EXPECT_TRUE(c->visible) << c->Name();
  for (forms::Control* c : testing::SelectScreenControls(f)) EXPECT_FALSE(c->visible) << c->Name();
  EXPECT_EQ(f.Check1.value, 1);
  // PLAY opens in white, neither idle nor red, because nothing has been hovered yet; the first
  // hover over another command of this screen gives it the idle colour.
  EXPECT_EQ(f.Label4.foreColor, Form1::kWhite);
  EXPECT_EQ(f.Label6.foreColor, Form1::IdleColor());
  EXPECT_EQ(f.Label4.bounds.left, 104);
  EXPECT_EQ(f.Label4.bounds.top, 152);
  EXPECT_EQ(f.Label4.bounds.width, 289);
  EXPECT_EQ(f.Label4.bounds.height, 49);
  // ListImage counts from 1, so 15 is the last valid index.
  EXPECT_EQ(f.ImageList1.Count(), 15);
  EXPECT_EQ(f.ImageList1.ListImage(15)->width, 64);
  EXPECT_EQ(f.Picture2[0]->picture->height, 331);
  EXPECT_EQ(f.Picture2[3]->picture->width, 474);
}

TEST_F(MenuTest, HoverTurnsALabelRedAndItStaysRedAfterThePointerLeaves) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  Hover(f.Label4);
  EXPECT_EQ(f.Label4.foreColor, kRed);
  EXPECT_EQ(f.Label5.foreColor, Form1::IdleColor());
  EXPECT_EQ(f.Label6.foreColor, Form1::IdleColor());
  f.Window().InjectMouseMove(20, 300);  // the empty window background
  forms::DoEvents();
  EXPECT_EQ(f.Label4.foreColor, kRed);
  Hover(f.Label5);
  EXPECT_EQ(f.Label4.foreColor, Form1::IdleColor());
  EXPECT_EQ(f.Label5.foreColor, kRed);
}

TEST_F(MenuTest, SelectResetsItsArrowsAndBackKeepsTheMainScreensColours) {
  WriteMaps({"Alpha.mzr", "Map1.mzr", "Zulu.mzr"});
  Form1& f = Open();
  Click(f.Label6);
  for (forms::Control* c : testing::SelectScreenControls(f)) EXPECT_TRUE(c->visible) << c->Name();
  EXPECT_FALSE(f.Label4.visible);
  Hover(f.Label3);
  EXPECT_EQ(f.Label3.foreColor, kRed);
  EXPECT_EQ(f.Label2.foreColor, Form1::IdleColor());
  EXPECT_EQ(f.Label6.foreColor, kRed);  // another screen's group is left alone

  // One step down from Map1 at index 1 reaches index 2, the last of the three maps.
  Click(f.Label3);  // Zulu
  Click(f.Label7);  // Back
  EXPECT_EQ(f.Label4.caption, "PLAY Zulu");
  EXPECT_EQ(f.Label6.foreColor, kRed);
  EXPECT_FALSE(f.Label1.visible);
  EXPECT_FALSE(f.Check1.visible);

  // Entering again gives every select-screen command the idle colour.
  Click(f.Label6);
  // Without this reset, the command last hovered before Back would still be red on return.
  for (forms::Label* l :
       {&f.Label2, &f.Label3, &f.Label7, &f.Label8, &f.Label9, &f.Label10, &f.Label11})
    EXPECT_EQ(l->foreColor, Form1::IdleColor()) << l->Name();
  EXPECT_EQ(f.Label1.caption, "Zulu");
}

TEST_F(MenuTest, PlayOpensMapPathAndQuitCleansUp) {
  WriteMaps({"Map1.mzr", "Second.mzr"});
  Form1& f = Open();
  // QUIT only runs the cleanup callback here and leaves the window open, which is why the same
  // form can go on to be clicked.
  Click(f.Label5);
  EXPECT_EQ(cleanups, 1);
  Click(f.Label4);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], app.Path() + "/Maps/Map1.mzr");
  // PLAY is hidden on the select screen, so choosing the next map takes the whole trip: in, one
  // step from index 0 to 1, and Back.
  Click(f.Label6);
  Click(f.Label3);
  Click(f.Label7);
  Click(f.Label4);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], app.Path() + "/Maps/Second.mzr");
}

TEST_F(MenuTest, TheCheckBoxSetsTransparentGhostsBothWays) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  // The check box can be clicked only on the select screen. It starts at 1, so the first click
  // clears it.
  Click(f.Label6);
  Click(f.Check1);
  EXPECT_EQ(f.Check1.value, 0);
  EXPECT_FALSE(Level().TransparentGhosts);
  Click(f.Check1);
  EXPECT_EQ(f.Check1.value, 1);
  EXPECT_TRUE(Level().TransparentGhosts);
}

TEST_F(MenuTest, MissingOrDamagedArtGivesPlainStandIns) {
  WriteMaps({"Map1.mzr"});
  // The art has to be spoiled before Open, which loads it. Removing the folder makes every picture
  // missing; the write then puts back thumbnail 4 alone, with the BM signature of a bitmap but no
  // valid content behind it.
  std::filesystem::remove_all(app.Path() + "/Graphics/ui");
  app.Write("Graphics/ui/thumb4.bmp", "BM this is no bitmap");
  Form1& f = Open();
  ASSERT_EQ(f.ImageList1.Count(), 15);
  // 4 is the damaged file, while 1 and 15 are missing ones at both ends of the list.
  for (int k : {1, 4, 15}) {
    const plat::Image& thumb = *f.ImageList1.ListImage(k);
    EXPECT_EQ(thumb.width, 64);
    EXPECT_EQ(thumb.height, 64);
  }
  EXPECT_EQ(f.Picture2[0]->picture->height, 331);
  EXPECT_EQ(f.Picture2[1]->picture->width, 474);
  Click(f.Label6);
  Click(f.Label11);
  EXPECT_EQ(Level().WallTexture, 3);
  EXPECT_THROW(f.FramedThumbnail(16), Error);
}

}  // namespace
}  // namespace gm
