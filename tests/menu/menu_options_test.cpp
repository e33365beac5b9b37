// The options and keys screens: OPTIONS and Back, the rows that flip and step the game's
// options, and the key rows that take the next key pressed (Esc leaves the key as it was).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/key_bindings.h"
#include "game/player_options.h"
#include "menu_fixture.h"
#include "platform/services/services.h"

namespace gm {
namespace {

namespace vk = plat::vk;

class MenuOptionsTest : public testing::MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    WriteMaps({"Map1.mzr"});
    Options() = {};
    Bindings() = {};
  }
  void TearDown() override {
    Options() = {};
    Bindings() = {};
  }
  void Key(int code) {
    menu->Window().InjectKey(code, true);
    menu->Window().InjectKey(code, false);
    forms::DoEvents();
  }
  forms::Label& KeyRow(Action a) { return *menu->KeyRows[static_cast<size_t>(a)]; }
  // The menu's labels shown, by name (the strips and pictures aside).
  std::vector<std::string> ShownLabels() {
    std::vector<std::string> names;
    for (const char* name :
         {"Label4", "Label6", "Label7", "OptionsCommand", "OptionsTitle", "FullScreenRow",
          "VolumeRow", "VolumeUp", "OptionsBack", "KeysTitle", "Key_forward", "KeysBack"})
      if (menu->Window().Find(name)->visible) names.emplace_back(name);
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(MenuOptionsTest, OptionsAndBackMoveBetweenTheScreensByMouseKeysAndPad) {
  Form1& f = Open();
  EXPECT_EQ(ShownLabels(), (Names{"Label4", "Label6", "OptionsCommand"}));
  const Names options = {"OptionsTitle", "FullScreenRow", "VolumeRow", "VolumeUp", "OptionsBack"};
  const Names keys = {"KeysTitle", "Key_forward", "KeysBack"};
  Click(f.OptionsCommand);
  EXPECT_EQ(ShownLabels(), options);
  Click(f.KeysRow);
  EXPECT_EQ(ShownLabels(), keys);
  Click(f.KeysBack);
  EXPECT_EQ(ShownLabels(), options);
  Click(f.OptionsBack);
  EXPECT_EQ(ShownLabels(), (Names{"Label4", "Label6", "OptionsCommand"}));
  EXPECT_EQ(f.OptionsCommand.foreColor, Form1::kHoverColor) << "the main screen keeps its colours";
  EXPECT_EQ(cleanups, 0);
  // Esc and a pad's B go back one screen at a time; Esc on the main screen is still QUIT.
  Click(f.OptionsCommand);
  Click(f.KeysRow);
  f.Form_KeyDown(vk::PadB, 0);  // a pad's B comes from the pad, not a keyboard
  EXPECT_EQ(ShownLabels(), options);
  Key(vk::Escape);
  EXPECT_EQ(ShownLabels(), (Names{"Label4", "Label6", "OptionsCommand"}));
  EXPECT_EQ(cleanups, 0);
  // The select screen is as it was: OPTIONS hides with the other main commands.
  Click(f.Label6);
  EXPECT_EQ(ShownLabels(), (Names{"Label7"}));
  Key(vk::Escape);
  Key(vk::Escape);
  EXPECT_EQ(cleanups, 1);
}

TEST_F(MenuOptionsTest, AMapDroppedOnTheOptionsScreenShowsNothingOfTheMapScreen) {
  WriteMaps({"Alpha.mzr", "Zulu.mzr"});
  Options().randomMazes = true;
  Form1& f = Open();
  Click(f.OptionsCommand);
  f.ChooseMapFile(app.Path() + "/Maps/Alpha.mzr");
  Click(f.ShowTimesRow);
  for (forms::Control* c : testing::SelectScreenControls(f)) EXPECT_FALSE(c->visible) << c->Name();
  for (forms::Label* l : {&f.MazeSize, &f.MazeSeed, &f.BestTime}) EXPECT_FALSE(l->visible);
  EXPECT_EQ(f.Label4.caption, "PLAY Alpha");
}

TEST_F(MenuOptionsTest, RowsFlipAndStepTheGamesOptionsWithinTheirLimits) {
  Form1& f = Open();
  Click(f.OptionsCommand);
  EXPECT_EQ(f.MouseLookRow.caption, "MOUSE LOOK: OFF");
  EXPECT_EQ(f.VolumeRow.caption, "VOLUME: 100");
  for (forms::Label* row :
       {&f.VsyncRow, &f.MouseLookRow, &f.PauseOnFocusLossRow, &f.SkipSplashRow, &f.ShowTimesRow})
    Click(*row);
  const PlayerOptions& o = Options();
  EXPECT_FALSE(o.vsync);
  EXPECT_TRUE(o.mouseLook);
  EXPECT_FALSE(o.pauseOnFocusLoss);
  EXPECT_TRUE(o.skipSplash);
  EXPECT_TRUE(o.showTimes);
  EXPECT_EQ(f.MouseLookRow.caption, "MOUSE LOOK: ON");
  EXPECT_EQ(f.SkipSplashRow.caption, "SKIP SPLASH: ON");
  Click(f.MouseLookRow);
  EXPECT_FALSE(o.mouseLook);

  struct Step {
    forms::Label* step;
    int times;
    int sensitivity, volume;
  };
  const Step steps[] = {
      {&f.VolumeUp, 1, 10, 100},  // already the loudest
      {&f.VolumeDown, 3, 10, 70},     {&f.VolumeDown, 9, 10, 0},       {&f.VolumeUp, 1, 10, 10},
      {&f.SensitivityDown, 1, 5, 10}, {&f.SensitivityDown, 2, 1, 10},  // never below 1
      {&f.SensitivityUp, 1, 5, 10},   {&f.SensitivityUp, 30, 100, 10},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step->Name() + " x" + std::to_string(s.times));
    Click(*s.step, s.times);
    EXPECT_EQ(o.mouseSensitivity, s.sensitivity);
    EXPECT_EQ(o.volume, s.volume);
  }
  EXPECT_EQ(f.VolumeRow.caption, "VOLUME: 10");
  EXPECT_EQ(f.SensitivityRow.caption, "MOUSE SENSITIVITY: 100");
}

TEST_F(MenuOptionsTest, TheFullScreenRowFollowsTheGameWindowAtOnce) {
  // The switch keys pressed on the menu never reach it: the game window tells it.
  forms::Window game("frmMain", "Game", 320, 240);
  game.fullScreenKeys = true;
  game.Show();
  Form1& f = Open(&game);
  Click(f.OptionsCommand);
  EXPECT_EQ(f.FullScreenRow.caption, "FULL SCREEN: OFF");
  const std::vector<int> presses[] = {{vk::F11}, {vk::Alt, vk::Return}, {vk::F11}};
  bool full = false;
  for (const std::vector<int>& keys : presses) {
    SCOPED_TRACE(keys.size() == 1 ? "F11" : "Alt+Enter");
    for (int key : keys) f.Window().InjectKey(key, true);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) f.Window().InjectKey(*key, false);
    forms::DoEvents();
    full = !full;
    EXPECT_EQ(game.IsFullScreen(), full);
    EXPECT_EQ(f.FullScreenRow.caption, full ? "FULL SCREEN: ON" : "FULL SCREEN: OFF");
  }
  Click(f.FullScreenRow);  // the row itself, as before
  EXPECT_FALSE(game.IsFullScreen());
  EXPECT_EQ(f.FullScreenRow.caption, "FULL SCREEN: OFF");
  menu.reset();  // before the game window it is owned by
}

TEST_F(MenuOptionsTest, TheKeysWalkTheOptionsRowsAndEnterFlipsOne) {
  Form1& f = Open();
  // Down to OPTIONS (the fourth command), Enter; then the first row, Enter.
  for (int i = 0; i < 4; ++i) Key(vk::Down);
  Key(vk::Return);
  ASSERT_TRUE(f.OptionsBack.visible);
  Key(vk::Tab);
  Key(vk::Tab);
  Key(vk::Tab);
  Key(vk::Return);  // the third row: mouse look
  EXPECT_TRUE(Options().mouseLook);
  // Sensitivity's two steps sit side by side: Right goes from one to the other.
  Key(vk::Down);
  Key(vk::Right);
  Key(vk::Return);
  EXPECT_EQ(Options().mouseSensitivity, 15);
}

TEST_F(MenuOptionsTest, AKeyRowTakesTheNextKeyFromWhoeverHadItAndEscLeavesItAlone) {
  Form1& f = Open();
  Click(f.OptionsCommand);
  Click(f.KeysRow);
  EXPECT_EQ(KeyRow(Action::Forward).caption, "FORWARD: Up");
  EXPECT_EQ(KeyRow(Action::GhostTurnRight).caption, "GHOST TURN RIGHT: S");

  // W was the yellow ghost's: forward takes it, alone, and the ghost is left with none.
  Click(KeyRow(Action::Forward));
  EXPECT_EQ(f.KeyCapture(), Action::Forward);
  EXPECT_EQ(KeyRow(Action::Forward).caption, "FORWARD: PRESS A KEY");
  Key(vk::W);
  EXPECT_EQ(f.KeyCapture(), std::nullopt);
  EXPECT_EQ(Bindings().KeysOf(Action::Forward), (ActionKeys{vk::W, 0}));
  EXPECT_EQ(Bindings().KeysOf(Action::GhostBack), (ActionKeys{0, 0}));
  EXPECT_EQ(KeyRow(Action::Forward).caption, "FORWARD: W");
  EXPECT_EQ(KeyRow(Action::GhostBack).caption, "GHOST BACK: NONE");

  // Esc while a row waits: nothing changes and the screen stays; a key the menu walks with
  // (Tab, Enter, the arrows) is a key like any other there.
  const KeyBindings before = Bindings();
  Click(KeyRow(Action::Pause));
  Key(vk::Escape);
  EXPECT_EQ(f.KeyCapture(), std::nullopt);
  EXPECT_EQ(Bindings(), before);
  EXPECT_TRUE(f.KeysBack.visible);
  EXPECT_EQ(KeyRow(Action::Pause).caption, "PAUSE: P");
  Click(KeyRow(Action::Pause));
  Key(vk::Tab);
  EXPECT_EQ(Bindings().KeysOf(Action::Pause), (ActionKeys{vk::Tab, 0}));
  EXPECT_TRUE(f.KeysBack.visible);

  // Enter on a row starts the wait: held a moment, its repeats are no key; pressed again, it is.
  Hover(KeyRow(Action::LookUp));
  menu->Window().InjectKey(vk::Return, true);
  forms::DoEvents();
  ASSERT_EQ(f.KeyCapture(), Action::LookUp);
  menu->Window().InjectKey(vk::Return, true);  // the key repeats
  forms::DoEvents();
  EXPECT_EQ(f.KeyCapture(), Action::LookUp);
  menu->Window().InjectKey(vk::Return, false);
  forms::DoEvents();
  Key(vk::Return);
  EXPECT_EQ(Bindings().KeysOf(Action::LookUp), (ActionKeys{vk::Return, 0}));

  // A click on another row moves the wait there; Back ends it.
  Click(KeyRow(Action::Mute));
  Click(KeyRow(Action::Restart));
  EXPECT_EQ(f.KeyCapture(), Action::Restart);
  Click(f.KeysBack);
  EXPECT_EQ(f.KeyCapture(), std::nullopt);
  Key(vk::Return);  // the options screen's own keys again
  EXPECT_EQ(Bindings().KeysOf(Action::Restart), (ActionKeys{vk::Space, 0}));
}

}  // namespace
}  // namespace gm
