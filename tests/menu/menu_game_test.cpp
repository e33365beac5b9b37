// The menu in the whole game, headless on the virtual clock: start-up loads it, PLAY builds the
// chosen level and the round start closes the menu, QUIT ends the game.
#include <gtest/gtest.h>

#include "menu/attach_menu.h"
#include "support/game_fixture.h"

namespace gm {
namespace {

using testing::GameRun;

// A game whose start-up loads our menu window; the test's script clicks in it.
struct MenuGame {
  GameRun run;
  std::shared_ptr<Form1> menu;
  std::function<void(Form1&)> script;  // runs once the menu has loaded

  MenuGame() {
    run.loadMenu = [this](frmMain& f) {
      menu = MakeMenuFor(f);
      f.CloseMenu = [m = menu] { m->Window().Unload(); };
      menu->Window().Load();
      if (script) script(*menu);
    };
  }
  ~MenuGame() {
    if (menu) menu->Window().Unload();
  }
  // Queues a move onto c and a click on it, delivered at the next turn of event processing.
  void Click(forms::Control& c) {
    const int x = c.bounds.left + c.bounds.width / 2, y = c.bounds.top + c.bounds.height / 2;
    menu->Window().InjectMouseMove(x, y);
    menu->Window().InjectClick(x, y);
  }
};

TEST(MenuGame, UncheckingTransparentGhostsBeforePlayBuildsOpaqueGhosts) {
  MenuGame game;
  game.run.app.WriteMap("Map1.mzr", testing::kCorridorMap);
  game.script = [&](Form1& m) {
    EXPECT_EQ(game.run.fakes.cursor.count, 0);  // hidden by the splash, shown by the menu
    game.Click(m.Label6);
    game.Click(m.Check1);
    game.Click(m.Label11);  // wall texture 3
    game.Click(m.Label7);
    game.Click(m.Label4);
  };
  bool checked = false;
  game.run.onTurn = [&](frmMain& f) {
    if (checked || !f.Playing) return;
    checked = true;
    const LevelState& level = Level();
    EXPECT_FALSE(level.TransparentGhosts);
    EXPECT_EQ(level.WallTexture, 3);
    EXPECT_EQ(level.MapPath, game.run.app.Path() + "/Maps/Map1.mzr");
    for (int g = 0; g < kGhostCount; ++g) {
      ASSERT_TRUE(level.GhostFrames[g]);
      EXPECT_FALSE(level.GhostFrames[g]->HasAlphaOverride()) << g;
    }
    EXPECT_FALSE(game.menu->Window().Loaded());  // the round start closed the menu
    EXPECT_TRUE(f.Window().HasFocus());
    f.Window().InjectKey(plat::vk::Escape, true);
  };
  EXPECT_EQ(game.run.Run(), 0);
  EXPECT_TRUE(checked);
}

TEST(MenuGame, QuitEndsTheGame) {
  MenuGame game;
  game.run.app.WriteMap("Map1.mzr", testing::kCorridorMap);
  game.script = [&](Form1& m) { game.Click(m.Label5); };
  int builtSizeX = -1;
  game.run.atEnd = [&](frmMain& f) { builtSizeX = f.State().level.MapSizeX; };
  EXPECT_EQ(game.run.Run(), 0);
  EXPECT_TRUE(game.run.fakes.messages.shown.empty());
  EXPECT_LT(game.run.turns, game.run.maxTurns);  // not ended by the run's own Esc
  EXPECT_EQ(builtSizeX, 0);                      // no level was built
}

TEST(MenuGame, ClosingTheMenuWindowEndsTheGameLikeQuit) {
  MenuGame game;
  game.run.app.WriteMap("Map1.mzr", testing::kCorridorMap);
  game.script = [&](Form1& m) { m.Window().InjectClose(); };
  int builtSizeX = -1;
  game.run.atEnd = [&](frmMain& f) { builtSizeX = f.State().level.MapSizeX; };
  EXPECT_EQ(game.run.Run(), 0);
  EXPECT_TRUE(game.run.fakes.messages.shown.empty());
  EXPECT_LT(game.run.turns, game.run.maxTurns);
  EXPECT_EQ(builtSizeX, 0);
}

TEST(MenuGame, PlayWithAnEmptyMapsFolderFailsWithTheLoadersMessage) {
  MenuGame game;
  game.run.app.Write("Maps/readme.txt", "no maps");
  game.script = [&](Form1& m) {
    EXPECT_EQ(m.Label4.caption, "PLAY Map1");
    game.Click(m.Label4);
  };
  EXPECT_EQ(game.run.Run(), 1);
  ASSERT_EQ(game.run.fakes.messages.shown.size(), 1u);
  EXPECT_NE(game.run.fakes.messages.shown[0].text.find("Map1.mzr"), std::string::npos)
      << game.run.fakes.messages.shown[0].text;
}

}  // namespace
}  // namespace gm
