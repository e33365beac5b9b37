// Ghost Maze: a first-person maze with coins and four wandering ghosts.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/menu_hookup.h"
#include "app/records.h"
#include "app/settings_session.h"
#include "game/frmMain.h"
#include "game/run_game.h"
#include "level/random_maze.h"
#include "platform/core/report.h"
#include "platform/services/services.h"

// The three answers that need no game leave before any service, folder or session is set up, and a
// bad command line exits with 2. Otherwise the result is RunGame's. The settings and records
// objects live here because the callbacks hold them by reference and RunGame calls back into them
// until it returns.
int main(int argc, char** argv) {
  using gm::app::CommandLine;
  const CommandLine line = gm::app::ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::ShowHelp:
      std::fputs(gm::app::UsageText("ghostmaze").c_str(), stdout);
      return 0;
    case CommandLine::Action::ShowVersion:
      std::fputs(gm::app::VersionText().c_str(), stdout);
      return 0;
    case CommandLine::Action::BadUsage:
      gm::ReportLine(line.problem);
      std::fputs(gm::app::UsageText("ghostmaze").c_str(), stderr);
      return 2;
    case CommandLine::Action::Play:
      break;
  }
  gm::plat::InstallDefaultServices();
  // Tests whether a seed was given, not its value, so --seed 0 counts too.
  if (line.seed) gm::TheMazeSeeds().SetFirst(*line.seed);
  if (line.appDir) gm::plat::UseAppFolder(*line.appDir, "--app-dir");
  const std::string data = gm::app::DataFolder();
  // Without a data folder this stays empty; appending regardless would name /Maps at the root.
  const std::string playerMaps = data.empty() ? "" : data + "/Maps";
  gm::app::SettingsSession settings(gm::app::SettingsFolder(line.configDir), playerMaps);
  gm::app::RecordsSession records(data);
  return gm::RunGame(
      [&](gm::frmMain& form) {
        // A size is an index, so 0 is a real choice and -1 stands for none given.
        gm::HookUpMenu(form, {playerMaps, line.mapFile, line.playAtOnce, line.seed.has_value(),
                              line.mazeSize.value_or(-1),
                              [&](const std::string& map) { return records.BestOf(map); }});
        form.RecordTime = [&](const std::string& map, int64_t ms) {
          return records.Complete(map, ms);
        };
        settings.ApplyTo(form, true, line.skipSplash, line.noVsync);
      },
      [&](gm::frmMain& form) { settings.Save(form); });
}
