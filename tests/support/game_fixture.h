// Helpers for the game window's tests: an application folder of tiny assets, sound buffers that
// count their plays, and a whole game run (each on the fresh state RunGame makes).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "game/frmMain.h"
#include "game/game_session.h"
#include "game/run_game.h"
#include "platform/forms/forms.h"
#include "platform/services/fakes.h"
#include "platform/sound/dsound.h"
#include "support/app_fixture.h"

namespace gm::testing {

// A map of one corridor: the start (1, 1) at (90, 25, 90), coins at (90, 10, 150) and
// (90, 10, 210), the four ghosts on plain floor at cell (1, 5), far from the player.
inline constexpr const char* kCorridorMap =
    "0,3,7,1,1,1,5,1,5,1,5,1,5\n"
    "X,X,X,X,X,X,X,\n"
    "X,-,O,O,-,-,X,\n"
    "X,X,X,X,X,X,X,\n";

// A sound buffer that only counts its plays.
class CountingSound : public plat::SoundBuffer {
 public:
  void Play(int32_t) override { ++plays; }
  void Stop() override {}
  bool IsPlaying() const override { return false; }
  int32_t GetCurrentPosition() const override { return 0; }
  void SetFrequency(int32_t) override {}
  void SetPan(int32_t) override {}
  void SetVolume(int32_t) override {}
  plat::WaveFormat GetFormat() const override { return {}; }
  plat::Sound3DBufferPtr GetDirectSound3DBuffer() override { return nullptr; }
  plat::Sound3DListenerPtr GetDirectSound3DListener() override { return nullptr; }
  int PlayCount() const override { return plays; }
  const std::string& Name() const override { return name; }
  int plays = 0;
  std::string name;
};

// Runs the whole game headless on the virtual clock; onTurn runs before every turn of event
// processing once the window exists. A run that goes on too long is ended with Esc.
struct GameRun {
  AppFolder app;
  plat::FakeServices fakes{app.Path()};
  frmMain* form = nullptr;
  int turns = 0;
  int maxTurns = 20000;
  bool menuLoaded = false;
  std::function<void(frmMain&)> onTurn;
  std::function<void(frmMain&)> loadMenu;    // default: play the map at mapPath
  std::function<void(frmMain&)> beforeLoad;  // before the window opens (its size, say)
  std::function<void(frmMain&)> atEnd;       // once the game has ended, its state still there
  std::string mapPath;

  GameRun() {
    fakes.clock.SetStep(11);  // every pass of the round loop takes a step
  }
  ~GameRun() { forms::Application::Instance().beforeProcessEvents = nullptr; }

  int Run() {
    return RunGame(
        [this](frmMain& f) {
          form = &f;
          if (beforeLoad) beforeLoad(f);
          f.LoadMenu = [this, &f] {
            menuLoaded = true;
            if (loadMenu)
              loadMenu(f);
            else
              f.OpenMap(mapPath);
          };
          forms::Application::Instance().beforeProcessEvents = [this] {
            ++turns;
            if (turns == maxTurns) form->Window().InjectKey(plat::vk::Escape, true);
            if (turns > maxTurns + 100) forms::Application::Instance().End(99);
            if (onTurn) onTurn(*form);
          };
        },
        atEnd);
  }
};

}  // namespace gm::testing
