/*
 * Runs the game from a script and turns the outcome into log records, a report and an exit status.
 * RunReplayCommandLine checks the input, then builds a ReplayDriver and calls Run. Run puts the
 * driver's own clock, keyboard, random source, message box and cursor in place of the real
 * services and starts the game, and Attach hooks the driver to the game's form. From then on the
 * game drives the driver through callbacks that share its log and statistics. When the game ends,
 * Run undoes the global hooks before it closes the log and works out the status.
 */
#include "replay/replay_driver.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/menu_hookup.h"
#include "app/settings_session.h"
#include "game/frmMain.h"
#include "game/key_bindings.h"
#include "game/player_options.h"
#include "game/run_game.h"
#include "level/random_maze.h"
#include "platform/core/data_file.h"
#include "platform/forms/forms.h"
#include "platform/services/key_state.h"
#include "platform/sound/dsound.h"

namespace gm::replay {

namespace {

constexpr double kImplicitEndAfterMs = 1000;

// The play listener is set as a plain function without an object, so it finds the running driver
// here. Returning a reference to the pointer lets callers assign it.
ReplayDriver*& Current() {
  static ReplayDriver* current = nullptr;
  return current;
}

// "C:/.../Audio/Intro.wav" -> "Intro".
std::string EffectName(const std::string& bufferName) {
  const size_t slash = bufferName.find_last_of("/\\");
  std::string stem = slash == std::string::npos ? bufferName : bufferName.substr(slash + 1);
  const size_t dot = stem.rfind('.');
  // Only the last extension goes: "boom.v2.wav" gives "boom.v2". A name whose only dot comes
  // first, such as ".wav", stays whole.
  return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

}  // namespace

ReplayDriver::ReplayDriver(ReplayOptions options, std::vector<ScriptCommand> commands)
    : options_(std::move(options)),
      commands_(std::move(commands)),
      clock_(options_.passMs),
      keys_(*this),
      random_(options_.seed),
      messages_(*this) {
  ran_.assign(commands_.size(), false);
  // A script whose last command is at 5000 ms ends at 6000 ms, an empty one at 1000 ms. With an
  // End command anywhere in the script the value becomes -1, for no implied end.
  implicitEndMs_ = (commands_.empty() ? 0 : commands_.back().t) + kImplicitEndAfterMs;
  for (const ScriptCommand& c : commands_)
    if (c.kind == ScriptCommand::Kind::End) implicitEndMs_ = -1;  // the script ends itself
}

ReplayDriver::~ReplayDriver() {
  // Run clears the pointer on its normal way out; this covers an exception that leaves Run early.
  // Another driver's pointer is left alone.
  if (Current() == this) Current() = nullptr;
}

void ReplayDriver::LoggingMessageBox::Present(const std::string& text, const std::string& caption,
                                              plat::MessageIcon icon) {
  RecordingMessageBox::Present(text, caption, icon);
  driver_.Log(EventRecord(driver_.Now(), "message").Str("caption", caption).Str("text", text));
}

void ReplayDriver::OnPlay(const std::string& bufferName) {
  ReplayDriver* d = Current();
  if (!d) return;
  // The volume and mute scale every effect; at full loudness (the default) the record is as it
  // always was.
  EventRecord record(d->Now(), "sound");
  record.Str("name", EffectName(bufferName));
  // The gain is left out when it is exactly 1, so a reader of the log has to take a missing gain
  // as full loudness.
  if (const float gain = plat::EffectsGain(); gain != 1.0f) record.Float("gain", gain);
  d->Log(record);
}

int16_t ReplayDriver::ScriptedKeyboard::GetKeyState(int vk) {
  // This has to come before the state is read, so that a key changed by a command due now shows up
  // in this very query.
  driver_.RunDueOutsideInput();
  return SdlKeyboardState::GetKeyState(vk);
}

int ReplayDriver::Run() {
  // Headless unless told otherwise: no display, no sound card.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // With 0 as its last argument setenv keeps a value that is already set, so the environment can
  // still choose another driver.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  // Opened before any service is replaced: if this throws, there is nothing to put back.
  log_.Open((std::filesystem::path(options_.outDir) / "events.jsonl").string());
  // The real services first: they find the built application folder for the default.
  plat::InstallDefaultServices();
  // Saved after the defaults are installed and before the driver's own go in. Run restores this
  // copy at the end, since the replacements are members of the driver and must not be used after
  // it is gone.
  savedServices_ = plat::services();
  plat::Services& s = plat::services();
  // The cast gives both branches of the conditional one pointer type, which the two clock classes
  // do not share by themselves.
  s.clock = options_.realTime ? static_cast<plat::Clock*>(&realClock_) : &clock_;
  s.keys = &keys_;
  s.random = &random_;
  s.messages = &messages_;
  s.cursor = &cursor_;
  if (!options_.appDir.empty()) plat::UseAppFolder(options_.appDir, "--app-dir");
  Current() = this;
  plat::ResetRecordedKeys();
  // Random mazes follow from a known seed, so every run of a script carves the same ones.
  TheMazeSeeds().SetFirst(options_.mazeSeed.value_or(options_.seed));
  plat::SetPlayListener(&ReplayDriver::OnPlay);
  // Each run starts from the game's own options; a --config-dir's settings replace them below.
  Options() = PlayerOptions{};
  Bindings() = KeyBindings{};
  // Has to follow the reset of the options, or the volume of an earlier run would stay in force.
  ApplyVolume();

  forms::Application& app = forms::Application::Instance();
  app.vsync = !options_.noVsync;
  const auto start = std::chrono::steady_clock::now();
  // Called for its side effects: it sets the time marks and advances phase_. The figure it stores
  // is measured from marks not yet set, so the next line clears it.
  EndPhase(stats_.splash);  // starts the splash's phase
  stats_.splash = {};
  if (!options_.configDir.empty()) {
    // Both sessions must exist before RunGame, because Attach looks at them to decide what to
    // connect.
    settings_ = std::make_unique<app::SettingsSession>(options_.configDir, PlayerMapsFolder());
    records_ = std::make_unique<app::RecordsSession>(options_.configDir);
  }
  const int status =
      RunGame([this](frmMain& form) { Attach(form); },
              [this](frmMain& form) {
                // Read here because form_ and the game's state are no longer available when
                // EndReason needs the answer.
                escHeldAtEnd_ = form.State().game.KeyEscDown;  // the state goes with the run
                if (settings_ && !settings_->Save(form))
                  outputErrors_.push_back("the settings in --config-dir " + options_.configDir);
              });
  stats_.realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Only a run that ends in phase 2 still has its play time open. Frames drawn before the round
  // started are taken off: 500 in all with 120 at the start leaves 380.
  if (phase_ == 2) {
    EndPhase(stats_.play);
    stats_.playFrames = stats_.frames - framesAtRoundStart_;
  }
  form_ = nullptr;
  pad_.reset();

  // The hook captures this and the Application object outlives the driver, so it must not stay
  // set.
  app.beforeProcessEvents = nullptr;
  plat::SetPlayListener(nullptr);
  // Must come before Close, after which the log drops whatever is written.
  Log(EventRecord(Now(), "end").Str("reason", EndReason(status)));
  Current() = nullptr;
  plat::services() = savedServices_;
  if (const std::string logError = log_.Close(); !logError.empty())
    outputErrors_.push_back(logError);

  for (const std::string& e : outputErrors_) ReportLine("output lost: " + e, kReplayName);
  // A script error outranks the other outcomes and gives status 2, even if output was lost as
  // well.
  if (!scriptError_.empty()) {
    ReportLine(scriptError_, kReplayName);
    return 2;
  }
  // A run that could not do all it was told did not do what was asked.
  if (skippedCommands_ > 0)
    ReportLine(std::to_string(skippedCommands_) + " script command" +
                   (skippedCommands_ == 1 ? " was" : "s were") + " skipped",
               kReplayName);
  // Zero needs all three: a clean game status, no lost output and no skipped command. One skipped
  // command is enough for 1.
  return status == 0 && outputErrors_.empty() && skippedCommands_ == 0 ? 0 : 1;
}

static_assert(kDefaultWidth == frmMain::kClientWidth && kDefaultHeight == frmMain::kClientHeight,
              "the replay opens the game window at the game's own size");

void ReplayDriver::Attach(frmMain& form) {
  // Whatever menu ghostmaze plays, the replay plays.
  MenuSetup setup;
  setup.playerMapsFolder = PlayerMapsFolder();
  setup.openedMap = options_.mapFile;
  setup.playAtOnce = options_.playAtOnce;
  setup.chooseRandomMaze = options_.mazeSeed.has_value();
  setup.randomMazeSize = options_.mazeSize;
  // Without a --config-dir there are no records, so the menu gets no best times and no time is
  // logged.
  if (records_) {
    setup.bestTimeOf = [this](const std::string& map) { return records_->BestOf(map); };
    // The round's time and the record it makes, logged as the complete screen shows them.
    form.RecordTime = [this](const std::string& map, int64_t ms) {
      std::string line = records_->Complete(map, ms);
      Log(EventRecord(Now(), "time").Int("ms", ms).Str("line", line));
      return line;
    };
  }
  HookUpMenu(form, setup);
  form_ = &form;
  form.Window().SetClientSize(options_.width, options_.height);
  // Applied after the size has been set above; the second argument says whether the command line
  // left the size open.
  if (settings_) settings_->ApplyTo(form, !options_.sizeGiven, false, options_.noVsync);
  form.onRoundStart = [this] { OnRoundStart(); };
  form.onStep = [this] { OnStep(); };
  form.onFrame = [this] { ++stats_.frames; };
  form.onTick = [this] { OnTick(); };
  form.onRoundOver = [this] { OnRoundOver(); };
  form.onPause = [this] {
    Log(EventRecord(Now(), "pause").Int("paused", form_->Paused() ? 1 : 0));
  };
  forms::Application::Instance().beforeProcessEvents = [this] { OnTurn(); };
}

std::string ReplayDriver::PlayerMapsFolder() const {
  // The player's own maps only with --config-dir: a replay never reads the player's folders.
  return options_.configDir.empty() ? ""
                                    : (std::filesystem::path(options_.configDir) / "Maps").string();
}

const char* ReplayDriver::EndReason(int status) const {
  // The first match wins, so the order matters. FailScript ends the application with status 2,
  // which would read as "error" if the status were tested first.
  if (scriptEnded_ || !scriptError_.empty()) return "script";
  if (status != 0) return "error";
  if (signalled_) return "signal";
  if (closePending_) return "close";
  if (escHeldAtEnd_ || escPressed_) return "esc";  // the round loop saw Esc
  return "quit";
}

void ReplayDriver::EndPhase(ReplayStats::Phase& phase) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  // User and system time of all threads together, so a phase can use more than one CPU second per
  // wall second.
  const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // Stores what has passed since the previous call, then moves the marks. With marks at wall 10
  // and CPU 4, a call at 12.5 and 5 gives 2.5 and 1.
  phase = {wall - phaseWall_, cpu - phaseCpu_};
  phaseWall_ = wall;
  phaseCpu_ = cpu;
  ++phase_;
}

std::string ReplayDriver::BenchReport() const {
  auto list = [](const std::vector<long long>& v) {
    std::string s;
    for (long long n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
    // An empty list prints as "-", so the line in the report still has a value.
    return s.empty() ? std::string("-") : s;
  };
  char buf[640];
  std::snprintf(buf, sizeof buf,
                "frames rendered: %lld\nsteering steps: %lld\nreal seconds: %.3f\n"
                "frames per real second: %.1f\nghost ticks: %lld\nrounds: %lld\n"
                "steering steps per clock second: %.2f\nghost ticks per clock second: %.2f\n",
                stats_.frames, stats_.steps, stats_.realSeconds,
                stats_.realSeconds > 0 ? stats_.frames / stats_.realSeconds : 0.0, stats_.ticks,
                stats_.rounds, stats_.StepsPerSecond(), stats_.TicksPerSecond());
  std::string report =
      std::string(buf) + "resident kB at round starts: " + list(stats_.residentKbAtRound) +
      "\nheap kB at round starts: " + list(stats_.heapKbAtRound) +
      "\nscene objects at round starts: " + list(stats_.sceneObjectsAtRound) + "\n";
  // The phase figures are measured in real time, so they are added only for a run that follows the
  // real clock.
  if (!options_.realTime) return report;
  auto phase = [](const char* name, const ReplayStats::Phase& p) {
    char line[160];
    std::snprintf(line, sizeof line, "%s: %.2f wall s, %.3f CPU s per wall s\n", name,
                  p.wallSeconds, p.wallSeconds > 0 ? p.cpuSeconds / p.wallSeconds : 0.0);
    return std::string(line);
  };
  char fps[96];
  std::snprintf(fps, sizeof fps, "frames per second in play: %.1f\n",
                stats_.play.wallSeconds > 0 ? stats_.playFrames / stats_.play.wallSeconds : 0.0);
  return report + phase("splash", stats_.splash) + phase("menu", stats_.menu) +
         phase("play", stats_.play) + fps;
}

namespace {

// Scripts are a user's command input, from a file or the shell's <(...): through the data-file
// gate, so that /dev/zero or a pipe nobody writes to is refused instead of read for good.
constexpr plat::FileLimit kScriptLimit{uint64_t(16) << 20, "a replay script", 10000};

std::string ReadScript(const std::string& path) {
  try {
    return plat::ReadDataFileText(path, kScriptLimit);
  } catch (const Error& e) {
    // Turned into a UsageError so that an unreadable script ends like a bad argument, with status
    // 2 and the hint about --help.
    throw UsageError(std::string(e.what()) + " (cannot read the script)");
  }
}

}  // namespace

int RunReplayCommandLine(int argc, const char* const* argv) {
  ReplayOptions options;
  std::vector<ScriptCommand> commands;
  try {
    options = ParseCommandLine(argc, argv);
    if (options.help) {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    std::istringstream script(ReadScript(options.scriptPath));
    commands = ParseScript(script, options.scriptPath);
    std::error_code ec;
    if (!options.appDir.empty() && !std::filesystem::is_directory(options.appDir, ec))
      throw UsageError("--app-dir " + options.appDir + ": no such folder");
    // The error code is not looked at; the test after it decides, so a folder that already exists
    // is fine.
    std::filesystem::create_directories(options.outDir, ec);
    if (!std::filesystem::is_directory(options.outDir, ec))
      throw UsageError("--out " + options.outDir + ": cannot create the folder");
  } catch (const UsageError& e) {
    ReportLine(std::string(e.what()) + "\n(ghostmaze-replay --help shows the usage)", kReplayName);
    return 2;
  }
  try {
    // The options are copied because bench is still needed after the run; the commands are not, so
    // they are moved.
    ReplayDriver driver(options, std::move(commands));
    const int status = driver.Run();
    if (options.bench) std::fputs(driver.BenchReport().c_str(), stdout);
    // Output to stdout is buffered, so a full disk may show only at the flush. A failure turns
    // status 0 into 1 but keeps another status as it is.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      ReportLine("cannot write the report to standard output", kReplayName);
      return status == 0 ? 1 : status;
    }
    return status;
  } catch (const std::exception& e) {
    ReportLine(e.what(), kReplayName);
    return 1;
  }
}

}  // namespace gm::replay
