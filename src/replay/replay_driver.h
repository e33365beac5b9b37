// ghostmaze-replay's driver: the real game (RunGame with the same menu hook-up as ghostmaze) on
// a virtual clock, with scripted keys, a seeded random source and a message box that logs.
// Script commands run at the first event processing at or after their time; what happens is
// written to events.jsonl.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/records.h"
#include "app/settings_session.h"
#include "platform/core/report.h"
#include "platform/input/virtual_pad.h"
#include "platform/services/fakes.h"
#include "platform/services/sdl_services.h"
#include "replay/event_log.h"
#include "replay/replay_options.h"
#include "replay/replay_script.h"

namespace gm {
class frmMain;
namespace forms {
class Window;
}
}  // namespace gm

namespace gm::replay {

// The name on the replay's own stderr lines; the game's lines inside a replay keep "ghostmaze".
inline constexpr std::string_view kReplayName = "ghostmaze-replay";

// Figures for --bench and the soak test.
struct ReplayStats {
  long long frames = 0, steps = 0, ticks = 0, rounds = 0;
  double realSeconds = 0;
  // The clock's ms of the first and the last steering step and ghost tick.
  double firstStepMs = -1, lastStepMs = -1, firstTickMs = -1, lastTickMs = -1;
  // --real-time: wall and CPU seconds (all threads) of the splash (to the menu), the menu (to
  // the first round) and play (to the end), and the frames drawn in play.
  struct Phase {
    double wallSeconds = 0, cpuSeconds = 0;
  };
  Phase splash, menu, play;
  long long playFrames = 0;
  // Steering steps and ghost ticks per second of the clock, from the first to the last.
  double StepsPerSecond() const;
  double TicksPerSecond() const;
  // Sampled at every round start: resident memory and heap in use (kB), and the objects under
  // the scene root.
  std::vector<long long> residentKbAtRound, heapKbAtRound, sceneObjectsAtRound;
};

class ReplayDriver {
 public:
  // options.outDir must exist. The driver installs its services and hooks for the run only.
  ReplayDriver(ReplayOptions options, std::vector<ScriptCommand> commands);
  ~ReplayDriver();
  ReplayDriver(const ReplayDriver&) = delete;
  ReplayDriver& operator=(const ReplayDriver&) = delete;

  // Plays the game to its end and returns the exit status: 0 the game ended by Esc, close,
  // QUIT or the script; 1 after an error report or when output (the log, a screenshot) could
  // not be written; 2 a script command that cannot run.
  int Run();
  const ReplayStats& Stats() const { return stats_; }
  // The --bench report.
  std::string BenchReport() const;

 private:
  // A message box that the log also sees.
  class LoggingMessageBox : public plat::RecordingMessageBox {
   public:
    explicit LoggingMessageBox(ReplayDriver& d) : driver_(d) {}

   protected:
    void Present(const std::string& text, const std::string& caption,
                 plat::MessageIcon icon) override;

   private:
    ReplayDriver& driver_;
  };

  // The real key-state query (SDL's queued key events, pumped at the call), which first lets the
  // script's outside input that is due by now reach the game.
  class ScriptedKeyboard : public plat::SdlKeyboardState {
   public:
    explicit ScriptedKeyboard(ReplayDriver& d) : driver_(d) {}
    int16_t GetKeyState(int vk) override;

   private:
    ReplayDriver& driver_;
  };

  void Attach(frmMain& form);
  std::string PlayerMapsFolder() const;  // --config-dir's Maps, else none
  // Runs the due commands that are outside input and have not run yet (IsOutsideInput).
  void RunDueOutsideInput();
  double Now() const { return options_.realTime ? realClock_.Seconds() * 1000.0 : clock_.NowMs(); }
  // Ends the phase running since the last mark (--real-time's CPU figures) and starts the next.
  void EndPhase(ReplayStats::Phase& phase);
  void Log(const EventRecord& record, bool flush = true) { log_.Write(record, flush); }
  static void OnPlay(const std::string& bufferName);

  // Observers (replay_observers.cpp).
  void OnTurn();
  void OnRoundStart();
  void OnStep();
  void OnTick();
  void OnRoundOver();
  void WatchMenu();
  const char* EndReason(int status) const;

  // Commands (replay_commands.cpp).
  void Execute(const ScriptCommand& c);
  void PressKey(const ScriptCommand& c);
  void UsePad(const ScriptCommand& c);
  void ClickControl(const ScriptCommand& c);
  void Shot(const ScriptCommand& c);
  [[noreturn]] void EndByScript();
  [[noreturn]] void FailScript(const ScriptCommand& c, const std::string& why);
  // Says that command c is skipped (why: what); the run then ends with status 1.
  void Warn(const ScriptCommand& c, const std::string& what);
  forms::Window* MenuWindow() const;
  forms::Window* GameWindow() const;

  ReplayOptions options_;
  std::unique_ptr<app::SettingsSession> settings_;  // with --config-dir only
  std::unique_ptr<app::RecordsSession> records_;    // with --config-dir only: DIR/records.ini
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  std::vector<bool> ran_;  // per command: already run ahead of its turn (outside input)
  double implicitEndMs_ = 0;

  plat::VirtualClock clock_;
  mutable plat::SdlClock realClock_;  // --real-time
  int phase_ = -1;                    // -1 before the start, 0 splash, 1 menu, 2 play
  double phaseWall_ = 0, phaseCpu_ = 0;
  long long framesAtRoundStart_ = 0;
  ScriptedKeyboard keys_;
  plat::SeededRandom random_;
  LoggingMessageBox messages_;
  plat::CountingCursor cursor_;
  plat::Services savedServices_;
  std::unique_ptr<plat::VirtualPad> pad_;  // plugged in by the first pad command

  EventLog log_;
  frmMain* form_ = nullptr;
  bool menuShown_ = false;
  bool pointerCaptured_ = false;  // the game window held the pointer at the last turn
  bool closePending_ = false;     // a close was injected
  bool escPressed_ = false;       // the script pressed Esc
  bool escHeldAtEnd_ = false;     // the round loop's Esc flag as the game ended
  bool signalled_ = false;        // the script raised a signal
  bool scriptEnded_ = false;
  std::string scriptError_;
  int skippedCommands_ = 0;                // commands Warn skipped
  std::vector<std::string> outputErrors_;  // files the run could not write
  long long coinsLeft_ = 0;
  ReplayStats stats_;
};

// The whole command line: parses it and the script, runs the driver, prints --bench. Returns the
// exit status (2 for a bad command line or script, with the message on stderr).
int RunReplayCommandLine(int argc, const char* const* argv);

}  // namespace gm::replay
