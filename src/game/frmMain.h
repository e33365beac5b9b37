// The game window: the splash and start-up, the round loop, steering, the per-frame overlay and
// the round's outcome. It receives the engine's events from the moment the engine is created.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/BDirectx.h"
#include "game/game_session.h"
#include "platform/core/vb.h"
#include "platform/forms/forms.h"

namespace gm {

class StepSchedule;

class frmMain : public BDirectxEvents {
  // First member: the controls below live in it.
  forms::Window window_;
  // The game's state, owned by whoever runs the game (RunGame, a test); it outlives the window.
  GameSession& state_;

 public:
  static constexpr const char* kTitle = "Ghost Maze";
  // 800 x 600: both end screens' 100-point rows fit ("LEVEL" at the top, "COMPLETE" across).
  static constexpr int kClientWidth = 800, kClientHeight = 600;

  explicit frmMain(GameSession& state);
  ~frmMain() override;
  frmMain(const frmMain&) = delete;
  frmMain& operator=(const frmMain&) = delete;

  forms::Window& Window() { return window_; }
  GameSession& State() { return state_; }

  // The menu window's hooks: Form_Load's last step loads the menu, every round start closes it.
  std::function<void()> LoadMenu, CloseMenu;
  // A map file dropped on the game window goes to the menu while it is open (the hook returns
  // true when it took it); once play has begun it is the map of the next round.
  std::function<bool(const std::string& path)> ChooseMapInMenu;
  // A complete round (the last coin taken, not caught) of the map at mapPath took ms on the step
  // clock, from its first step to the step that took the last coin: the hook keeps the record
  // and returns the line the complete screen adds with show_times ("TIME 1:23.4 BEST 1:20.0").
  std::function<std::string(const std::string& mapPath, int64_t ms)> RecordTime;
  void Form_DropFile(const std::string& path);
  // Observers (the replay driver): after each round start, steering step, rendered frame and
  // ghost tick, and once when the round's outcome is decided (caught, or no coin left; also a
  // map without coins). Empty by default.
  std::function<void()> onRoundStart, onStep, onFrame, onTick, onRoundOver;
  // After a round pauses or resumes (Paused() tells which).
  std::function<void()> onPause;

  // Start-up (the window's load handler): splash of two 5 s waits, engine, scene, sounds,
  // defaults, then LoadMenu. With skipSplash (the player's choice) "LOADING..." shows at once
  // and the engine starts without the waits. During the splash Space, Enter or a click leaves
  // it for the menu at once and Esc ends the game; with no key it lasts its ten seconds.
  bool skipSplash = false;
  void Form_Load();
  // Returns once more than TimeToWait seconds of the engine's tick count have passed,
  // processing window events meanwhile.
  void Wait(int32_t TimeToWait);
  // Builds the maze of map file mapPath, then plays it (Via). Returns only by ending the game.
  void OpenMap(const std::string& mapPath);
  // Starts a round on the built maze and runs the round loop; a restart (Space on an end screen)
  // starts the round again from here. Never returns: every way out ends the game.
  [[noreturn]] void Via();
  // Releases the level, ghosts, sounds and engine events, shows the cursor, ends the game.
  [[noreturn]] void Cleanup();

  // Handlers.
  void Pic_KeyDown(int KeyCode, int Shift);
  void Pic_KeyUp(int KeyCode, int Shift);
  void Form_Resize();
  void Form_QueryUnload(bool& Cancel, int UnloadMode);
  void enemytimer_Timer();
  void RM_E_DirecXNotInstalled();
  void RM_E_Error4(const std::string& Errstr);
  void RM_E_PostRender();

  // Via's round start alone: the camera at the start cell, new ghosts and coins, the ghost timer
  // on, the intro. (Via runs it before every round; tests run it to steer without the loop.)
  void RoundStart();
  // Opens the sound device and loads the four effects (Form_Load's sound step).
  void LoadSounds();

  // The pause key (P, Start on a pad, or the player's own): pauses a live round, resumes a
  // paused one; nothing on the end screens. Takes effect at the round loop's next pass.
  void TogglePause();
  // The desktop took the keyboard away: with pause_on_focus_loss a live round pauses.
  void Form_LostFocus();
  bool Paused() const { return paused_; }

  // One steering step (keys, coins, catch, collision, camera) and one spin step after a catch.
  void SteerPlayer();
  void SpinCamera();

  // The engine, created on first use with this window as its event sink.
  BDirectx& Engine();
  bool HasEngine() const { return engine_ != nullptr; }

  // The window's members.
  Vector LastPos;
  float Heading = 0;
  float Pitch = 0;
  bool Eaten = false;
  bool Playing = false;
  std::string EatenBy;

  // Controls, in drawing order: "LOADING..." shows over the middle of the title picture.
  forms::PictureBox& Pic;
  forms::PictureBox& Picture1;
  forms::Label& Label2;  // "Tevrandi presents"
  forms::Label& Label1;  // "LOADING..."
  forms::Timer enemytimer;

 private:
  // BDirectxEvents: the engine's events reach the handlers here.
  void DirecXNotInstalled() override { RM_E_DirecXNotInstalled(); }
  void PostRender() override { RM_E_PostRender(); }
  void Error4(const std::string& Errstr) override { RM_E_Error4(Errstr); }

  // Centres the splash on the client area and scales the picture box to it.
  void LayOutSplash();
  // Starts the engine windowed; at a size other than the game's own it falls back to that
  // size, with a line on stderr, when the render surfaces cannot be made.
  void StartEngine();
  void RoundLoop();
  // One step of the round loop: steering while the round is live, the spin after a catch.
  void Step();
  void StandStillWhileMinimized(StepSchedule& steps);
  // Brings the round's pause to what was asked for: the step clock and the ghost timer stop
  // where they stand, or go on from there.
  void FollowPause(StepSchedule& steps);
  // With mouse look, the pointer is captured while the round is live and runs, and released
  // otherwise (paused, over, minimised, no keyboard, the menu).
  void UpdateMouseCapture();
  // The mouse's travel since the last step as a turn and a tilt, within a key's step.
  void MouseLookStep();
  [[noreturn]] void RestartRound();
  // Between rounds: builds the map dropped during the last one in place of the maze, else the
  // next random maze when a random one is played.
  void BuildNextMaze();
  // Fails the game with the failure handlers' message box: text, caption, then the end. A
  // reason (the reader's own words for an engine failure) follows the box's text on stderr.
  [[noreturn]] void Fail(const std::string& text, const std::string& caption,
                         const std::string& reason = {});

  std::unique_ptr<BDirectx> engine_;
  // Runs a display set-up that tries the hardware device and then the software one, holding the
  // engine's Error4 reports meanwhile (they reach the player only if setUp returns false).
  bool WithError4Held(const std::function<bool()>& setUp);

  // The round loop has processed events since this round began. Until it has, the key state is
  // the one that started the round, so Space on an end screen does not restart again: a round
  // over in its first step (a map without coins) would otherwise restart for good while Space
  // is held, never letting an event through.
  bool eventsSinceRoundStart_ = false;
  std::string nextMap_;         // a map dropped during play: the next round's
  int64_t roundSteps_ = 0;      // steering steps since the round began
  std::string completeLine_;    // RecordTime's line for this round's complete screen
  bool pauseWanted_ = false;    // the pause key or a focus loss asked for a pause
  bool paused_ = false;         // the round stands still
  bool holdingError4_ = false;  // a display set-up with a fallback is running
  // The splash: whether it shows, and what the player asked of it.
  enum class SplashAnswer { None, Skip, Quit };
  bool splashShowing_ = false;
  SplashAnswer splashAnswer_ = SplashAnswer::None;
  // Wait, cut short when the player answers the splash; false then.
  bool WaitOnSplash(int32_t seconds);
  void AnswerSplash(SplashAnswer answer);
  std::string heldError4_;
};

// Plays an effect once: its 3D buffer is put at (0, 0, 0) at once, then the 2D buffer starts.
void PlayEffect(const plat::SoundBufferPtr& sound, const plat::Sound3DBufferPtr& sound3D);

}  // namespace gm
