#include "level/map_folders.h"

#include <filesystem>
#include <string_view>

#include "platform/core/ascii.h"
#include "platform/core/report.h"
#include "platform/services/services.h"

namespace gm {

std::string InstalledMapsFolder() {
  std::string folder = plat::AppPath("\\Maps\\");
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}

std::string FindMapByName(const std::string& name, const std::string& playerFolder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!playerFolder.empty()) {
    const fs::path mine = fs::path(playerFolder) / name;
    if (fs::is_regular_file(mine, ec)) return mine.string();
  }
  // The name goes below the folder as it is: a backslash in it is part of the name, not a folder
  // separator for AppPath to turn.
  const std::string installed = (fs::path(InstalledMapsFolder()) / name).string();
  return fs::is_regular_file(installed, ec) ? installed : std::string();
}

bool IsMapFileName(const std::string& path) {
  if (path.size() < 4) return false;
  return plat::AsciiLowercase(std::string_view(path).substr(path.size() - 4)) == ".mzr";
}

}  // namespace gm

namespace gm {

bool AcceptDroppedMap(const std::string& path) {
  if (IsMapFileName(path)) return true;
  ReportLine(path + " is not a map file (.mzr); ignored");
  return false;
}

}  // namespace gm
