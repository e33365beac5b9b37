/*
 * Describes what is wrong with the application folder as a phrase that the check fits into its
 * thrown message after the folder's name; an empty phrase means no problem and no throw.
 */
#include "game/app_folder_check.h"

#include <filesystem>
#include <vector>

#include "platform/core/error.h"
#include "platform/services/services.h"

namespace gm {

std::string ApplicationFolderProblem(const std::string& folder) {
  namespace fs = std::filesystem;
  // With an error_code these queries return false on failure instead of throwing, so a folder that
  // cannot be examined is also reported as a problem.
  std::error_code ec;
  if (!fs::exists(folder, ec)) return "does not exist";
  if (!fs::is_directory(folder, ec)) return "is not a folder";
  std::vector<std::string> missing;
  for (const char* sub : {"Maps", "Graphics", "Audio"})
    if (!fs::is_directory(fs::path(folder) / sub, ec)) missing.push_back(std::string(sub) + "/");
  if (missing.empty()) return "";
  std::string list = missing[0];
  // The last name is joined with "and", earlier ones with commas: three missing give "has no
  // Maps/, Graphics/ and Audio/ folders".
  for (size_t i = 1; i < missing.size(); ++i)
    list += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
  return "has no " + list + (missing.size() == 1 ? " folder" : " folders");
}

void CheckApplicationFolder() {
  const plat::Services& s = plat::services();
  const std::string problem = ApplicationFolderProblem(s.appFolder);
  if (problem.empty()) return;
  throw Error("The game's data folder " + s.appFolder + " (chosen by " + s.appFolderChosenBy +
              ") " + problem +
              ". Point the game at the folder that holds Maps, Graphics and Audio with "
              "--app-dir DIR or GHOSTMAZE_APP_DIR=DIR.");
}

}  // namespace gm
