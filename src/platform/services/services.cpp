#include "platform/services/services.h"

#include <cstdlib>

#include "platform/core/report.h"
#include "platform/services/fakes.h"
#include "platform/services/sdl_services.h"

namespace gm::plat {

namespace {

// The old runtime's random generator starts from this state when nothing seeds it.
constexpr uint32_t kRuntimeInitialSeed = 0x50000;

std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

void FillWithRealServices(Services& s) {
  static SdlClock clock;
  static SdlKeyboardState keys;
  static SeededRandom random(kRuntimeInitialSeed);
  static SdlMessageBox messages;
  static SdlCursor cursor;
  s.clock = &clock;
  s.keys = &keys;
  s.random = &random;
  s.messages = &messages;
  s.cursor = &cursor;
  const char* env = std::getenv("GHOSTMAZE_APP_DIR");
  if (env && *env) {
    s.appFolder = WithoutTrailingSeparator(env);
    s.appFolderChosenBy = "GHOSTMAZE_APP_DIR";
  } else {
    const ApplicationFolder found = FindApplicationFolder();
    s.appFolder = WithoutTrailingSeparator(found.path);
    s.appFolderChosenBy = found.chosenBy;
  }
}

}  // namespace

Services& services() {
  // Code that runs before main's install, or a test that installs nothing, still gets the
  // real services rather than null pointers.
  static Services installed = [] {
    Services s;
    FillWithRealServices(s);
    return s;
  }();
  return installed;
}

void InstallDefaultServices() {
  FillWithRealServices(services());
}

void UseAppFolder(const std::string& folder, const std::string& chosenBy) {
  services().appFolder = WithoutTrailingSeparator(folder);
  services().appFolderChosenBy = chosenBy;
}

void MessageBoxService::Show(const std::string& text, const std::string& caption,
                             MessageIcon icon) {
  // The caption is the box's title ("Ghost Maze", "Error"): the line's prefix already names us.
  ReportLine(text);
  Present(text, caption, icon);
}

std::string AppPath(const std::string& backslashPath) {
  std::string path = backslashPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return services().appFolder + path;
}

}  // namespace gm::plat
