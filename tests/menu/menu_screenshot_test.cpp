// Each screen of the menu window as the player sees it, against references of our own, and the
// pixels that must be exactly where they are: the window colour, the strips, a red label.
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/forms/font.h"
#include "screenshot_compare.h"

namespace gm {
namespace {

using testing::MenuTest;

uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
  return px[size_t(y) * Form1::kClientWidth + x] & 0xFFFFFF;
}

// Whether some pixel of the box has the colour.
bool Holds(const std::vector<uint32_t>& px, const forms::Bounds& b, forms::Color c) {
  for (int y = b.top; y < b.top + b.height; ++y)
    for (int x = b.left; x < b.left + b.width; ++x)
      if (At(px, x, y) == c) return true;
  return false;
}

class MenuScreens : public MenuTest {
 protected:
  std::vector<uint32_t> Shot(Form1& f) {
    f.Window().Paint();
    std::vector<uint32_t> px = f.Window().ReadPixels();
    EXPECT_EQ(px.size(), size_t(Form1::kClientWidth) * Form1::kClientHeight);
    px.resize(size_t(Form1::kClientWidth) * Form1::kClientHeight);
    return px;
  }
  void SetUp() override {
    MenuTest::SetUp();
    WriteMaps({"Courtyard.mzr", "Map1.mzr", "Quick.mzr"});
  }
};

TEST_F(MenuScreens, MainScreenLooksAsDesigned) {
  Form1& f = Open();
  Hover(f.Label4);
  const std::vector<uint32_t> px = Shot(f);
  EXPECT_EQ(At(px, 60, 60), Form1::kBackColor);
  EXPECT_EQ(At(px, 2, 100), f.Picture2[0]->picture->argb[100 * 5 + 2] & 0xFFFFFF);
  EXPECT_EQ(At(px, 200, 330), f.Picture2[1]->picture->argb[2 * 474 + 200] & 0xFFFFFF);
  EXPECT_TRUE(Holds(px, f.Label4.bounds, Form1::kHoverColor));
  EXPECT_TRUE(Holds(px, f.Label6.bounds, Form1::IdleColor()));
  EXPECT_FALSE(Holds(px, f.Label6.bounds, Form1::kHoverColor));
  const std::string diff = testing::CompareWithExpected("menu_main", px, f.Window().ClientWidth(),
                                                        f.Window().ClientHeight());
  EXPECT_EQ(diff, "");
}

TEST_F(MenuScreens, SelectScreenLooksAsDesigned) {
  Form1& f = Open();
  Click(f.Label6);
  Hover(f.Label11);
  const std::vector<uint32_t> px = Shot(f);
  // The wall thumbnail (texture 2) sits inside its border.
  const plat::Image& wall = *f.ImageList1.ListImage(2);
  EXPECT_EQ(At(px, 248 + 2 + 30, 104 + 2 + 30), wall.argb[30 * 64 + 30] & 0xFFFFFF);
  EXPECT_TRUE(Holds(px, f.Label11.bounds, Form1::kHoverColor));
  EXPECT_TRUE(Holds(px, f.Label2.bounds, Form1::IdleColor()));
  EXPECT_TRUE(Holds(px, f.Label1.bounds, Form1::kWhite));  // "Map1"
  const std::string diff = testing::CompareWithExpected("menu_select", px, f.Window().ClientWidth(),
                                                        f.Window().ClientHeight());
  EXPECT_EQ(diff, "");
}

TEST_F(MenuScreens, OptionsAndKeysScreensLookAsDesigned) {
  Form1& f = Open();
  Click(f.OptionsCommand);
  Hover(f.MouseLookRow);
  std::vector<uint32_t> px = Shot(f);
  EXPECT_TRUE(Holds(px, f.MouseLookRow.bounds, Form1::kHoverColor));
  EXPECT_TRUE(Holds(px, f.FullScreenRow.bounds, Form1::IdleColor()));
  EXPECT_FALSE(Holds(px, f.Label4.bounds, Form1::kHoverColor));
  EXPECT_EQ(testing::CompareWithExpected("menu_options", px, f.Window().ClientWidth(),
                                         f.Window().ClientHeight()),
            "");
  Click(f.KeysRow);
  Click(*f.KeyRows[0]);  // waiting for its key
  px = Shot(f);
  EXPECT_TRUE(Holds(px, f.KeyRows[0]->bounds, Form1::kHoverColor));
  EXPECT_EQ(testing::CompareWithExpected("menu_keys", px, f.Window().ClientWidth(),
                                         f.Window().ClientHeight()),
            "");
}

// Names come from files: a name with spaces or too long for the chooser stays on one line and
// ends in an ellipsis instead of wrapping onto a cut-off second line or losing both ends; a
// name that starts with a dot shows that part.
TEST_F(MenuScreens, MapNamesFitOnOneLine) {
  WriteMaps({"A Map With Spaces And A Very Long Name.mzr", ".hidden.mzr", "Labyrinth.mzr"});
  struct Case {
    const char* file;
    const char* caption;
  } cases[] = {
      {"A Map With Spaces And A Very Long Name.mzr", "A Map With Spaces And A Very Long Name"},
      {".hidden.mzr", ".hidden"},
      {"Labyrinth.mzr", "Labyrinth"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Level().MapPath = app.Path() + "/Maps/" + c.file;
    Form1& f = Open();
    EXPECT_EQ(f.Label4.caption, std::string("PLAY ") + c.caption);
    Click(f.Label6);
    EXPECT_EQ(f.Label1.caption, c.caption);
    const std::vector<uint32_t> px = Shot(f);
    const forms::Bounds& box = f.Label1.bounds;
    const int line = forms::LineHeight(f.Label1.font);
    EXPECT_TRUE(Holds(px, {box.left, box.top, box.width, line}, Form1::kWhite));
    EXPECT_FALSE(Holds(px, {box.left, box.top + line, box.width, box.height - line}, Form1::kWhite))
        << "a second line";
    for (int x : {box.left, box.left + box.width - 1})
      EXPECT_FALSE(Holds(px, {x, box.top, 1, box.height}, Form1::kWhite)) << "clipped at " << x;
    menu.reset();
  }
}

}  // namespace
}  // namespace gm
