// The text drawn over every frame, and the restart from an end screen.
#include "game/frmMain.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "game/player_options.h"
#include "game/round_signal.h"
#include "level/level_state.h"
#include "platform/services/services.h"

namespace gm {

namespace {

constexpr const char* kRestartHint = "Press 'Spacebar' to Restart or 'Esc' to Quit";

// Every statement of the overlay ignores its own failure and the next one runs. Only
// std::exception is caught: ending the game and restarting a round pass through.
template <typename F>
void Try(F&& statement) {
  try {
    statement();
  } catch (const std::exception&) {
  }
}

bool SpaceDown() {
  return ActionHeld(Action::Restart);
}

}  // namespace

void frmMain::RM_E_PostRender() {
  GameState& game = state_.game;
  const LevelState& level = state_.level;
  struct Row {
    std::string text;
    const char* face;
    double size;
    double (*x)(double W, double H);
    double (*y)(double W, double H);
    bool setFont;
  };
  auto draw = [&](const Row& row) {
    if (row.setFont) {
      Try([&] {
        game.OverlayFont.name = row.face;
        game.OverlayFont.size = row.size;
        game.OverlayFont.bold = true;
      });
      Try([&] { Engine().BackBuffer()->SetFont(game.OverlayFont); });
    }
    Try([&] { Engine().BackBuffer()->SetForeColor(forms::Rgb(255, 255, 255)); });
    int32_t x = 0, y = 0;
    Try([&] {
      const double W = window_.ClientWidth(), H = window_.ClientHeight();
      x = NearestInt32(row.x(W, H));
      y = NearestInt32(row.y(W, H));
    });
    Try([&] { Engine().BackBuffer()->DrawText(x, y, row.text, false); });
  };

  if (Playing) {
    draw({"Coins left: " + std::to_string(level.CoinsLeft), "Comic Sans MS", 15,
          [](double W, double) { return (W - 150) / 2; }, [](double, double) { return 10.0; },
          true});
    // A paused round: the end screens' big letters, across the middle.
    if (paused_)
      draw({"PAUSED", "Comic Sans MS", 100, [](double W, double) { return (W - 464) / 2; },
            [](double, double H) { return (H - 140) / 2; }, true});
    return;
  }
  if (Eaten) {
    draw({"GNAM!", "Comic Sans MS", 100, [](double W, double) { return (W - 400) / 2; },
          [](double, double H) { return (H - 400) / 2; }, true});
    draw({EatenBy + " has eaten you!", "Comic Sans MS", 20,
          [](double W, double) { return (W - 280) / 2; }, [](double, double H) { return H - 300; },
          true});
    draw({kRestartHint, "Impact", 15, [](double W, double) { return (W - 375) / 2; },
          [](double, double H) { return H - 50; }, true});
    if (SpaceDown() && eventsSinceRoundStart_) RestartRound();
  }
  if (level.CoinsLeft == 0) {
    draw({"LEVEL", "Comic Sans MS", 100, [](double W, double) { return (W - 400) / 2; },
          [](double, double H) { return H - 550; }, true});
    draw({"COMPLETE", "Comic Sans MS", 100, [](double W, double) { return (W - 700) / 2; },
          [](double, double H) { return H - 400; }, false});
    // show_times: the round's time and the best, under the words.
    if (Options().showTimes && !completeLine_.empty())
      draw({completeLine_, "Comic Sans MS", 20, [](double W, double) { return (W - 350) / 2; },
            [](double, double H) { return H - 230; }, true});
    draw({kRestartHint, "Impact", 15, [](double W, double) { return (W - 375) / 2; },
          [](double, double H) { return H - 50; }, true});
    if (SpaceDown() && eventsSinceRoundStart_) RestartRound();
  }
}

void frmMain::RestartRound() {
  LevelState& level = state_.level;
  Try([&] {
    for (int i = 1; i <= level.CoinCount; ++i) {
      Try([&] {
        plat::FramePtr& coin = level.CoinFrames.at(i);
        if (coin && coin->GetVisualCount() >= 1) coin->DeleteVisual(level.CoinMesh);
      });
      Try([&] {
        // The emptied frame also leaves the scene, so restarts do not pile up empty frames.
        plat::FramePtr& coin = level.CoinFrames.at(i);
        if (coin && level.SceneFrame) level.SceneFrame->DeleteChild(coin);
        coin.reset();
      });
    }
  });
  level.CoinMesh.reset();
  level.CoinMaterial.reset();
  for (int slot = 0; slot < kGhostCount; ++slot) {
    Try([&] {
      plat::FramePtr& ghost = level.GhostFrames[slot];
      if (ghost && ghost->GetVisualCount() >= 1) ghost->DeleteVisual(level.GhostMeshes[slot]);
    });
    Try([&] {
      plat::FramePtr& ghost = level.GhostFrames[slot];
      if (ghost && level.SceneFrame) level.SceneFrame->DeleteChild(ghost);
    });
    level.GhostFrames[slot].reset();
    level.GhostMeshes[slot].reset();
  }
  // The old round's loop never continues: the new round starts from Via's round start.
  throw RestartSignal{};
}

}  // namespace gm
