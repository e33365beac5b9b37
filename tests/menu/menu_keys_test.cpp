// The menu without a mouse: the keys move the menu's pointer from command to command in reading
// order, the hover highlight follows as it follows the mouse, Enter and Space click under the
// pointer, Esc leaves each screen its own way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "platform/services/services.h"

namespace gm {
namespace {

constexpr int kShift = 16;

class MenuKeysTest : public testing::MenuTest {
 protected:
  void Key(int vk) {
    menu->Window().InjectKey(vk, true);
    menu->Window().InjectKey(vk, false);
    forms::DoEvents();
  }
  void ShiftTab() {
    menu->Window().InjectKey(kShift, true);
    Key(plat::vk::Tab);
    menu->Window().InjectKey(kShift, false);
    forms::DoEvents();
  }
  // The command under the pointer (null when the pointer is not over one).
  forms::Control* UnderPointer() {
    int x = 0, y = 0;
    if (!menu->Window().PointerPosition(x, y)) return nullptr;
    return menu->Window().ControlAt(x, y);
  }
  // The names of the controls the pointer visits, one key press each.
  std::vector<std::string> Visits(int vk, int presses) {
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
      vk == -1 ? ShiftTab() : Key(vk);
      names.push_back(UnderPointer() ? UnderPointer()->Name() : "-");
    }
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(MenuKeysTest, TheKeysWalkTheMainScreenInReadingOrderAndTheHoverFollows) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  const Names down = {"Label6", "Label4", "Label5", "OptionsCommand", "Label6"};  // wraps round
  EXPECT_EQ(Visits(plat::vk::Down, 5), down);
  EXPECT_EQ(f.Label6.foreColor, Form1::kHoverColor);
  EXPECT_EQ(f.Label4.foreColor, Form1::IdleColor());
  EXPECT_EQ(Visits(plat::vk::Tab, 3), (Names{"Label4", "Label5", "OptionsCommand"}));
  EXPECT_EQ(Visits(plat::vk::Right, 1), (Names{"Label6"}));
  EXPECT_EQ(Visits(plat::vk::Up, 3), (Names{"OptionsCommand", "Label5", "Label4"}));
  EXPECT_EQ(Visits(plat::vk::Left, 1), (Names{"Label6"}));
  EXPECT_EQ(Visits(-1, 3), (Names{"OptionsCommand", "Label5", "Label4"}));  // Shift+Tab
  EXPECT_EQ(f.Label4.foreColor, Form1::kHoverColor);
  EXPECT_EQ(f.Label5.foreColor, Form1::IdleColor());
  // The pointer sits on the command's middle, where the mouse would click it.
  int x = 0, y = 0;
  ASSERT_TRUE(f.Window().PointerPosition(x, y));
  EXPECT_EQ(x, f.Label4.bounds.left + f.Label4.bounds.width / 2);
  EXPECT_EQ(y, f.Label4.bounds.top + f.Label4.bounds.height / 2);
  Key(plat::vk::Return);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(MenuKeysTest, TheSelectScreenIsWalkedRowByRowSkippingHiddenArrows) {
  WriteMaps({"Map1.mzr", "Ring.mzr", "Zed.mzr"});
  Form1& f = Open();
  Key(plat::vk::Down);
  Key(plat::vk::Space);  // SELECT THE MAP
  ASSERT_TRUE(f.Label7.visible);
  ASSERT_FALSE(f.Label2.visible);  // the first map: no way up
  const Names order = {"Label10", "Label9", "Label3", "Label11",
                       "Label8",  "Check1", "Label7", "Label10"};
  EXPECT_EQ(Visits(plat::vk::Tab, 8), order);
  EXPECT_EQ(Visits(plat::vk::Up, 2), (Names{"Label7", "Check1"}));

  // The check box: its caption shows it is where the keys are, as a label's colour does (once
  // Back stayed red while Enter toggled the box), and Space clicks it as the mouse does.
  EXPECT_EQ(f.Check1.foreColor, Form1::kHoverColor);
  EXPECT_EQ(f.Label7.foreColor, Form1::IdleColor());
  Key(plat::vk::Space);
  EXPECT_EQ(f.Check1.value, 0);
  EXPECT_FALSE(Level().TransparentGhosts);

  // The next map twice: its arrow hides at the last map and stays red there, and the next key
  // goes on from its place (the down arrow's row) to the wall texture's.
  EXPECT_EQ(Visits(plat::vk::Up, 3), (Names{"Label8", "Label11", "Label3"}));
  EXPECT_EQ(f.Check1.foreColor, Form1::CheckBoxInk());
  Key(plat::vk::Return);
  Key(plat::vk::Return);
  EXPECT_EQ(f.Label1.caption, "Zed");
  EXPECT_FALSE(f.Label3.visible);
  EXPECT_TRUE(f.Label2.visible);
  EXPECT_EQ(f.Label3.foreColor, Form1::kHoverColor);
  Key(plat::vk::Return);  // nothing under the pointer now: nothing happens
  EXPECT_EQ(f.Label1.caption, "Zed");
  EXPECT_EQ(Visits(plat::vk::Down, 1), (Names{"Label11"}));
  Key(plat::vk::Return);
  EXPECT_EQ(Level().WallTexture, 3);
  EXPECT_EQ(Visits(plat::vk::Up, 3), (Names{"Label9", "Label10", "Label2"}));
  Key(plat::vk::Return);
  EXPECT_EQ(f.Label1.caption, "Ring");

  // Esc is Back here: the main screen, PLAY naming the chosen map; on the main screen it is QUIT.
  Key(plat::vk::Escape);
  EXPECT_TRUE(f.Label4.visible);
  EXPECT_EQ(f.Label4.caption, "PLAY Ring");
  EXPECT_EQ(cleanups, 0);
  Key(plat::vk::Escape);
  EXPECT_EQ(cleanups, 1);
}

TEST_F(MenuKeysTest, KeysGoOnFromWhereTheMouseLeftTheHighlightAndTheMouseStillHovers) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  Hover(f.Label4);
  f.Window().InjectMouseMove(20, 300);  // the background: PLAY stays red
  forms::DoEvents();
  Key(plat::vk::Return);  // what is shown red is what Enter clicks
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(Visits(plat::vk::Down, 1), (Names{"Label5"}));
  Hover(f.Label6);
  EXPECT_EQ(f.Label6.foreColor, Form1::kHoverColor);
  EXPECT_EQ(f.Label5.foreColor, Form1::IdleColor());
  EXPECT_EQ(Visits(plat::vk::Down, 1), (Names{"Label4"}));
  // Keys that mean nothing in the menu do nothing.
  for (int vk : {plat::vk::PageUp, plat::vk::Z, plat::vk::A}) Key(vk);
  EXPECT_EQ(UnderPointer(), &f.Label4);
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(cleanups, 0);
}

// The screen changes under a still pointer: what the player sees red, not what happens to lie
// under the pointer, is where the keys go on from. After the last map was chosen and Back
// pressed, the pointer lay over PLAY while SELECT THE MAP was red: Down jumped to QUIT.
TEST_F(MenuKeysTest, AfterAScreenChangeTheKeysGoOnFromTheRedCommand) {
  WriteMaps({"Map1.mzr", "Zed.mzr"});
  Form1& f = Open();
  Key(plat::vk::Down);
  Key(plat::vk::Return);  // SELECT THE MAP, red
  EXPECT_EQ(Visits(plat::vk::Tab, 3), (Names{"Label10", "Label9", "Label3"}));
  Key(plat::vk::Return);  // the last map: its arrow hides, the pointer stays where it was
  ASSERT_FALSE(f.Label3.visible);
  Key(plat::vk::Escape);  // Back
  ASSERT_TRUE(f.Label4.visible);
  EXPECT_EQ(f.Label6.foreColor, Form1::kHoverColor);
  EXPECT_EQ(Visits(plat::vk::Down, 1), (Names{"Label4"}));
  Key(plat::vk::Return);
  EXPECT_EQ(opened, (std::vector<std::string>{f.File1.Path() + "/Zed.mzr"}));
}

// As the menu opens nothing is red; Enter or a pad's Start (once it quit at once) then clicks
// PLAY. A pad's B goes back from the select screen and does nothing on the first.
TEST_F(MenuKeysTest, EnterOrStartAtTheOpeningMenuIsPlayAndBGoesBack) {
  WriteMaps({"Map1.mzr"});
  Form1& f = Open();
  EXPECT_EQ(f.Label4.foreColor, forms::Rgb(255, 255, 255));
  Key(plat::vk::Return);
  EXPECT_EQ(opened.size(), 1u);
  // The pad's keys reach the menu from the controller, not the keyboard: straight to the handler.
  f.Form_KeyDown(plat::vk::PadStart, 0);
  EXPECT_EQ(opened.size(), 2u);
  f.Form_KeyDown(plat::vk::PadB, 0);
  EXPECT_TRUE(f.Label4.visible);
  Key(plat::vk::Up);  // from PLAY, where the clicks left the pointer: SELECT THE MAP
  f.Form_KeyDown(plat::vk::PadStart, 0);
  ASSERT_TRUE(f.Label7.visible);
  f.Form_KeyDown(plat::vk::PadB, 0);
  EXPECT_TRUE(f.Label4.visible);
  EXPECT_FALSE(f.Label7.visible);
  EXPECT_EQ(cleanups, 0);
}

}  // namespace
}  // namespace gm
