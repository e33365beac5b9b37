#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <variant>

#include "platform/core/data_file.h"
#include "platform/core/error.h"

namespace gm::app {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFileBytes = 64 * 1024;  // ours are a few hundred bytes

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

bool ParseInt(const std::string& v, int lo, int hi, int& out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) return false;
  out = n;
  return true;
}

bool ParseBool(const std::string& v, bool& out) {
  if (v == "true" || v == "yes" || v == "1" || v == "on") return out = true, true;
  if (v == "false" || v == "no" || v == "0" || v == "off") return out = false, true;
  return false;
}

// A map is named by its file name alone: no folders, no hidden files, ".mzr" at the end.
bool ValidMapName(const std::string& v) {
  return v.size() > 4 && v.size() <= 255 && v.find_first_of("/\\") == std::string::npos &&
         v[0] != '.' && v.compare(v.size() - 4, 4, ".mzr") == 0;
}

// One key of the file and the field it holds: an int within lo..hi, a true/false switch, or the
// map's file name.
struct Key {
  const char* section;
  const char* name;
  const char* expected;  // for the problem line
  std::variant<int Settings::*, bool Settings::*, std::string Settings::*> field;
  int lo = 0, hi = 0;
};

// Every key, in the order the file lists them.
const Key kKeys[] = {
    {"game", "map", "a map file name ending in .mzr", &Settings::map},
    {"game", "wall_texture", "a texture number 1 to 15", &Settings::wallTexture, 1,
     Settings::kTextureCount},
    {"game", "floor_texture", "a texture number 1 to 15", &Settings::floorTexture, 1,
     Settings::kTextureCount},
    {"game", "transparent_ghosts", "true or false", &Settings::transparentGhosts},
    {"game", "skip_splash", "true or false", &Settings::skipSplash},
    {"window", "width", "a width in pixels, 160 to 16384", &Settings::windowWidth,
     Settings::kMinSide, Settings::kMaxSide},
    {"window", "height", "a height in pixels, 160 to 16384", &Settings::windowHeight,
     Settings::kMinSide, Settings::kMaxSide},
    {"window", "full_screen", "true or false", &Settings::fullScreen},
    {"window", "vsync", "true or false", &Settings::vsync},
    {"controls", "mouse_look", "true or false", &Settings::mouseLook},
    {"controls", "mouse_sensitivity", "a sensitivity 1 to 100", &Settings::mouseSensitivity,
     PlayerOptions::kMinSensitivity, PlayerOptions::kMaxSensitivity},
    {"controls", "mouse_invert_y", "true or false", &Settings::mouseInvertY},
    {"controls", "pause_on_focus_loss", "true or false", &Settings::pauseOnFocusLoss},
    {"sound", "volume", "a volume 0 to 100", &Settings::volume, PlayerOptions::kMinVolume,
     PlayerOptions::kMaxVolume},
};

// The [keys] section: one line per action, its keys by SDL name. The lines are gathered first:
// whether a key is bound twice is only known once all are read.
constexpr const char* kKeysSection = "keys";

void ReadKeysLine(const std::string& where, const std::string& name, const std::string& value,
                  std::vector<ListedKeys>& listed, std::vector<std::string>& problems) {
  const std::optional<Action> action = ActionNamed(name);
  if (!action) return;  // unknown keys are ignored, as in every section
  ActionKeys keys{};
  std::string why;
  if (ParseActionKeys(value, keys, why)) {
    listed.push_back({*action, keys});
    return;
  }
  problems.push_back(where + name + " = " + value + ": " + why + "; using " +
                     FormatActionKeys(InfoOf(*action).defaultKeys));
}

// Sets k's field from value; false (s untouched) when the value cannot be used.
bool ReadValue(const Key& k, Settings& s, const std::string& value) {
  if (const auto number = std::get_if<int Settings::*>(&k.field))
    return ParseInt(value, k.lo, k.hi, s.*(*number));
  if (const auto flag = std::get_if<bool Settings::*>(&k.field))
    return ParseBool(value, s.*(*flag));
  if (!ValidMapName(value)) return false;
  s.*std::get<std::string Settings::*>(k.field) = value;
  return true;
}

std::string WriteValue(const Key& k, const Settings& s) {
  if (const auto number = std::get_if<int Settings::*>(&k.field))
    return std::to_string(s.*(*number));
  if (const auto flag = std::get_if<bool Settings::*>(&k.field))
    return s.*(*flag) ? "true" : "false";
  return s.*std::get<std::string Settings::*>(k.field);
}

// A file we did not write whole: NUL bytes or bytes that are neither ASCII nor UTF-8 text.
bool LooksDamaged(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 0) return true;
    const int more = c < 0x80         ? 0
                     : (c >> 5) == 6  ? 1
                     : (c >> 4) == 14 ? 2
                     : (c >> 3) == 30 ? 3
                                      : -1;
    if (more < 0 || i + size_t(more) >= text.size() + (more == 0 ? 1 : 0)) return true;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return true;
    i += size_t(more) + 1;
  }
  return false;
}

bool WriteAll(int fd, const std::string& text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// Temporary files a killed writer left behind (settings.ini.XXXXXX) go once they are a minute
// old; a younger one may belong to another copy of the game writing right now.
void RemoveStaleTemporaries(const fs::path& path) {
  std::error_code ec;
  const std::string prefix = path.filename().string() + ".";
  const auto now = fs::file_time_type::clock::now();
  for (const auto& e : fs::directory_iterator(path.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const auto written = fs::last_write_time(e.path(), ec);
    if (!ec && now - written > std::chrono::minutes(1)) fs::remove(e.path(), ec);
  }
}

}  // namespace

Settings ParseSettings(const std::string& text, std::vector<std::string>& problems) {
  Settings s;
  if (text.size() > kMaxFileBytes || LooksDamaged(text)) {
    problems.push_back("the file is damaged (not a text file we wrote); using the defaults");
    return s;
  }
  std::istringstream in(text);
  std::string section, line;
  std::vector<ListedKeys> listedKeys;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.front() == '[') {
      if (line.back() != ']') {
        problems.push_back(where + "\"" + line + "\" is not a [section] heading; ignored");
        continue;
      }
      section = Trim(line.substr(1, line.size() - 2));
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      problems.push_back(where + "\"" + line + "\" is not key = value; ignored");
      continue;
    }
    const std::string name = Trim(line.substr(0, equals)), value = Trim(line.substr(equals + 1));
    if (section == kKeysSection) ReadKeysLine(where, name, value, listedKeys, problems);
    for (const Key& k : kKeys) {
      if (section != k.section || name != k.name) continue;
      if (!ReadValue(k, s, value))
        problems.push_back(where + name + " = " + value + ": expected " + k.expected + "; using " +
                           WriteValue(k, Settings{}));
    }
  }
  std::vector<std::string> keyProblems;
  s.keys = BindingsFrom(listedKeys, keyProblems);
  for (const std::string& p : keyProblems) problems.push_back("[keys] " + p);
  return s;
}

std::string FormatSettings(const Settings& s) {
  std::string out = "# Ghost Maze settings, written by the game when it ends.\n";
  const char* section = "";
  for (const Key& k : kKeys) {
    if (std::strcmp(section, k.section) != 0) {
      section = k.section;
      out += std::string("\n[") + section + "]\n";
    }
    out += std::string(k.name) + " = " + WriteValue(k, s) + "\n";
  }
  out += std::string("\n[") + kKeysSection + "]\n";
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    const std::string keys = FormatActionKeys(s.keys.KeysOf(a));
    out += std::string(InfoOf(a).name) + (keys.empty() ? " =\n" : " = " + keys + "\n");
  }
  return out;
}

std::string SettingsFolder(const std::string& configDir) {
  if (!configDir.empty()) return configDir;
  // freedesktop.org base directories: a relative XDG_CONFIG_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / "ghostmaze").string();
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return (fs::path(home) / ".config" / "ghostmaze").string();
  return "";
}

std::string DataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
    return (fs::path(xdg) / "ghostmaze").string();
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return (fs::path(home) / ".local" / "share" / "ghostmaze").string();
  return "";
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& problems) {
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return Settings{};
  std::string text;
  try {
    // A folder, pipe or device in the file's place is refused at once, never waited on.
    text = plat::ReadDataFileText(path, {kMaxFileBytes, "a settings file"});
  } catch (const Error& e) {
    problems.push_back(std::string("cannot read it (") + e.what() + "); using the defaults");
    return Settings{};
  }
  return ParseSettings(text, problems);
}

bool WriteSettingsFile(const std::string& path, const Settings& s, std::string& why) {
  const fs::path target(path);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    why = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  RemoveStaleTemporaries(target);
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    why = std::string("cannot make a temporary file beside it: ") + std::strerror(errno);
    return false;
  }
  const std::string text = FormatSettings(s);
  const bool written = WriteAll(fd, text) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  if (::close(fd) != 0 || !written) {
    why = std::string("cannot write it: ") + std::strerror(written ? errno : writeError);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::string("cannot put it in place: ") + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself reaches the disk with the folder's entry.
  if (const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace gm::app
