#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <variant>

#include "app/settings_text.h"
#include "level/map_folders.h"
#include "level/random_maze.h"
#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/core/output_file.h"
#include "platform/core/printable.h"

namespace gm::app {

namespace {

namespace fs = std::filesystem;

// Ours are a few hundred bytes; a player's may carry long comments. Larger is no settings file.
constexpr size_t kMaxFileBytes = 1024 * 1024;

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

// A map is named by its file name alone, as the menu's chooser lists them: any bytes a file name
// may hold (the value's escapes carry the awkward ones), ".mzr" at the end in any case.
bool ValidMapName(const std::string& v) {
  return v.size() <= 255 && v.find_first_of(std::string("/\0", 2)) == std::string::npos &&
         IsMapFileName(v);
}

// A random maze's size by name.
bool ValidMazeSize(const std::string& v) {
  return RandomMazeSizeNamed(v).has_value();
}

// One key of the file and the field it holds: an int within lo..hi, a true/false switch, or a
// text that validText accepts (by default the map's file name).
struct Key {
  const char* section;
  const char* name;
  const char* expected;  // for the problem line
  std::variant<int Settings::*, bool Settings::*, std::string Settings::*> field;
  int lo = 0, hi = 0;
  bool (*validText)(const std::string&) = ValidMapName;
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
    {"game", "random_mazes", "true or false", &Settings::randomMazes},
    {"game", "random_maze_size", "SMALL, MEDIUM or LARGE", &Settings::randomMazeSize, 0, 0,
     ValidMazeSize},
    {"game", "show_times", "true or false", &Settings::showTimes},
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
  problems.push_back(where + name + " = " + Printable(value) + ": " + why + "; using " +
                     FormatActionKeys(InfoOf(*action).defaultKeys));
}

// Sets k's field from value; false (s untouched) when the value cannot be used.
bool ReadValue(const Key& k, Settings& s, const std::string& value) {
  if (const auto number = std::get_if<int Settings::*>(&k.field))
    return ParseInt(value, k.lo, k.hi, s.*(*number));
  if (const auto flag = std::get_if<bool Settings::*>(&k.field))
    return ParseBool(value, s.*(*flag));
  const std::string text = UnescapeValue(value);
  if (!k.validText(text)) return false;
  s.*std::get<std::string Settings::*>(k.field) = text;
  return true;
}

std::string WriteValue(const Key& k, const Settings& s) {
  if (const auto number = std::get_if<int Settings::*>(&k.field))
    return std::to_string(s.*(*number));
  if (const auto flag = std::get_if<bool Settings::*>(&k.field))
    return s.*(*flag) ? "true" : "false";
  return EscapeValue(s.*std::get<std::string Settings::*>(k.field));
}

std::string FailedStep(plat::FileWriteError::Step step) {
  switch (step) {
    case plat::FileWriteError::Step::Create:
      return "cannot make a temporary file beside it: ";
    case plat::FileWriteError::Step::Write:
      return "cannot write it: ";
    case plat::FileWriteError::Step::Replace:
      return "cannot put it in place: ";
  }
  return "cannot write it: ";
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

// One line of the file as the reader sees it.
struct Line {
  enum class Kind { Blank, Comment, Heading, Setting, Bad } kind = Kind::Blank;
  std::string section;      // a heading's
  std::string name, value;  // a setting's, trimmed
  std::string why;          // a bad line's: what it is not
};

Line ReadLine(const std::string& raw) {
  Line l;
  const std::string line = Trim(raw);
  if (raw.find('\0') != std::string::npos) {
    l.kind = Line::Kind::Bad;
    l.why = "holds a NUL byte";
  } else if (line.empty()) {
    l.kind = Line::Kind::Blank;
  } else if (line[0] == '#' || line[0] == ';') {
    l.kind = Line::Kind::Comment;
  } else if (line.front() == '[') {
    l.kind = line.back() == ']' ? Line::Kind::Heading : Line::Kind::Bad;
    l.section = Trim(line.substr(1, line.size() - 2));
    l.why = "is not a [section] heading";
  } else if (const size_t equals = line.find('='); equals == std::string::npos) {
    l.kind = Line::Kind::Bad;
    l.why = "is not key = value";
  } else {
    l.kind = Line::Kind::Setting;
    l.name = Trim(line.substr(0, equals));
    l.value = Trim(line.substr(equals + 1));
  }
  return l;
}

// One line the writer writes: every key of the table, then the [keys] section's actions.
struct WrittenKey {
  std::string section, name, value;
};

std::vector<WrittenKey> WrittenKeys(const Settings& s) {
  std::vector<WrittenKey> out;
  for (const Key& k : kKeys) out.push_back({k.section, k.name, WriteValue(k, s)});
  for (size_t i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    out.push_back({kKeysSection, InfoOf(a).name, FormatActionKeys(s.keys.KeysOf(a))});
  }
  return out;
}

std::string KeyLine(const WrittenKey& k) {
  return k.name + (k.value.empty() ? " =" : " = " + k.value);
}

// The file that a link (or a chain of them) names; path itself when it is no link.
fs::path ThroughLinks(const fs::path& path) {
  fs::path p = path;
  std::error_code ec;
  for (int hop = 0; hop < 40 && fs::is_symlink(p, ec); ++hop) {
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  return p;
}

}  // namespace

Settings ParseSettings(const std::string& text, std::vector<std::string>& problems) {
  Settings s;
  std::string section;
  std::vector<ListedKeys> listedKeys;
  const TextLines lines = SplitLines(text);
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    const Line l = ReadLine(lines.lines[i]);
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    switch (l.kind) {
      case Line::Kind::Blank:
      case Line::Kind::Comment:
        continue;
      case Line::Kind::Bad:
        problems.push_back(where + "\"" + Printable(Trim(lines.lines[i])) + "\" " + l.why +
                           "; ignored");
        continue;
      case Line::Kind::Heading:
        section = l.section;
        continue;
      case Line::Kind::Setting:
        break;
    }
    if (section == kKeysSection) ReadKeysLine(where, l.name, l.value, listedKeys, problems);
    for (const Key& k : kKeys) {
      if (section != k.section || l.name != k.name) continue;
      if (!ReadValue(k, s, l.value))
        problems.push_back(where + Printable(l.name) + " = " + Printable(l.value) + ": expected " +
                           k.expected + "; using " + WriteValue(k, Settings{}));
    }
  }
  std::vector<std::string> keyProblems;
  s.keys = BindingsFrom(listedKeys, keyProblems);
  for (const std::string& p : keyProblems) problems.push_back("[keys] " + p);
  return s;
}

bool IsSettingsText(const std::string& text) {
  bool bad = false;
  for (const std::string& raw : SplitLines(text).lines) {
    const Line l = ReadLine(raw);
    if (l.kind == Line::Kind::Heading || l.kind == Line::Kind::Setting) return true;
    bad = bad || l.kind == Line::Kind::Bad;
  }
  return !bad;
}

std::string FormatSettings(const Settings& s) {
  std::string out = "# Ghost Maze settings, written by the game when it ends.\n";
  std::string section;
  for (const WrittenKey& k : WrittenKeys(s)) {
    if (k.section != section) {
      section = k.section;
      out += "\n[" + section + "]\n";
    }
    out += KeyLine(k) + "\n";
  }
  return out;
}

std::string UpdateSettingsText(const std::string& original, const Settings& s) {
  TextLines text = SplitLines(original);
  const std::vector<WrittenKey> keys = WrittenKeys(s);
  std::vector<bool> written(keys.size(), false);
  std::vector<std::string> out;
  // Where a section's missing keys go: after its last heading or setting line in out.
  std::vector<std::pair<std::string, size_t>> sectionEnds;
  auto noteEnd = [&sectionEnds](const std::string& section, size_t end) {
    for (auto& [name, at] : sectionEnds)
      if (name == section) return void(at = end);
    sectionEnds.emplace_back(section, end);
  };
  std::string section;
  for (const std::string& raw : text.lines) {
    const Line l = ReadLine(raw);
    std::string line = raw;
    if (l.kind == Line::Kind::Heading) section = l.section;
    if (l.kind == Line::Kind::Setting) {
      for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].section != section || keys[i].name != l.name) continue;
        line = KeyLine(keys[i]);
        written[i] = true;
      }
    }
    out.push_back(line);
    if (l.kind == Line::Kind::Heading || l.kind == Line::Kind::Setting)
      noteEnd(section, out.size());
  }
  // Keys the file did not have: at the end of their section, or in a new one at the end.
  std::vector<std::vector<std::string>> inserts(out.size() + 1);
  std::string appended, lastAppended;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (written[i]) continue;
    const auto end = std::find_if(sectionEnds.begin(), sectionEnds.end(),
                                  [&](const auto& e) { return e.first == keys[i].section; });
    if (end != sectionEnds.end()) {
      inserts[end->second].push_back(KeyLine(keys[i]));
      continue;
    }
    if (keys[i].section != lastAppended) {
      lastAppended = keys[i].section;
      inserts.back().push_back("");
      inserts.back().push_back("[" + lastAppended + "]");
    }
    inserts.back().push_back(KeyLine(keys[i]));
  }
  text.lines.clear();
  for (size_t i = 0; i <= out.size(); ++i) {
    text.lines.insert(text.lines.end(), inserts[i].begin(), inserts[i].end());
    if (i < out.size()) text.lines.push_back(out[i]);
  }
  return JoinLines(text);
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

std::string WhyNoSettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  auto quoted = [](const char* v) { return "\"" + Printable(v, 200) + "\""; };
  std::string why = home && *home ? "HOME=" + quoted(home) + " is a relative path"
                                  : std::string("HOME is not set");
  if (xdg && *xdg) why = "XDG_CONFIG_HOME=" + quoted(xdg) + " is a relative path and " + why;
  return why;
}

SettingsFile ReadSettings(const std::string& path, std::vector<std::string>& problems) {
  SettingsFile file;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (!fs::exists(status)) {
    // A folder on the way that is not there, or a file in a folder's place: no file yet.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      file.state = SettingsFile::State::Unreadable;
      problems.push_back("cannot look at it (" + ec.message() + ")");
    }
    return file;
  }
  // Larger than any settings file: moved aside, like any other file that is not one.
  if (const auto size = fs::file_size(path, ec);
      !ec && fs::is_regular_file(status) && size > kMaxFileBytes) {
    file.state = SettingsFile::State::Refused;
    problems.push_back("it is " + std::to_string(size) + " bytes, not a settings file (at most " +
                       plat::DescribeBytes(kMaxFileBytes) + ")");
    return file;
  }
  try {
    // A folder, pipe or device in the file's place is refused at once, never waited on.
    file.text = plat::ReadDataFileText(path, {kMaxFileBytes, "a settings file"});
  } catch (const Error& e) {
    file.state = SettingsFile::State::Unreadable;
    problems.push_back(std::string("cannot read it (") + e.what() + ")");
    return file;
  }
  if (!IsSettingsText(file.text)) {
    file.state = SettingsFile::State::Refused;
    file.text.clear();
    problems.push_back("the file is damaged (not one line of it is a setting)");
    return file;
  }
  file.state = SettingsFile::State::Read;
  file.settings = ParseSettings(file.text, problems);
  return file;
}

Settings ReadSettingsFile(const std::string& path, std::vector<std::string>& problems) {
  return ReadSettings(path, problems).settings;
}

bool WriteSettingsText(const std::string& path, const std::string& text, std::string& why) {
  const fs::path target = ThroughLinks(path);
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    why = "cannot make the folder " + target.parent_path().string() + ": " + ec.message();
    return false;
  }
  RemoveStaleTemporaries(target);
  try {
    // Readable by all, as a configuration file is; the temporary file is settings.ini.XXXXXX,
    // which the clean-up above knows.
    plat::WriteOutputFile(target.string(), text, {.mode = 0644, .hiddenTemporary = false});
  } catch (const plat::FileWriteError& e) {
    why = FailedStep(e.step) + std::strerror(e.error);
    return false;
  }
  return true;
}

bool WriteSettingsFile(const std::string& path, const Settings& s, std::string& why) {
  return WriteSettingsText(path, FormatSettings(s), why);
}

bool MoveAside(const std::string& path, std::string& why) {
  const fs::path target = ThroughLinks(path);
  const std::string aside = target.string() + ".bad";
  if (std::rename(target.c_str(), aside.c_str()) != 0) {
    why = "cannot move it aside to " + aside + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace gm::app
