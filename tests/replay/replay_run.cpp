/*
 * Runs the replay binary as a child process through the shell and turns the files it leaves into a
 * ReplayResult for tests to query. Each test process has one folder of its own; RunReplay,
 * RunScriptOnMap and TempAppFolder take named subfolders of it from FreshFolder, which empties a
 * name used before, so names in use together must differ. RunScriptOnMap prepares an application
 * folder and a script, then goes through RunReplay. The Event readers search the raw log line
 * instead of parsing it as JSON.
 */
#include "replay_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace gm::testing {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is on disk before a
  // replay started next reads it.
  std::ofstream(path, std::ios::binary) << text;
}

namespace {

// Single quotes stop the shell from expanding anything. A quote inside closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The text after "key": in a line.
size_t ValueAt(const std::string& line, const std::string& key) {
  // The pattern needs exactly one space after the colon, and the first match in the line wins,
  // nested or not.
  const std::string k = "\"" + key + "\": ";
  const size_t at = line.find(k);
  return at == std::string::npos ? std::string::npos : at + k.size();
}

}  // namespace

bool Event::Has(const std::string& key) const {
  return ValueAt(line, key) != std::string::npos;
}

std::string Event::Str(const std::string& key) const {
  size_t at = ValueAt(line, key);
  if (at == std::string::npos || line[at] != '"') return {};
  std::string out;
  for (++at; at < line.size() && line[at] != '"'; ++at) {
    if (line[at] == '\\' && at + 1 < line.size()) ++at;
    out += line[at];
  }
  return out;
}

double Event::Num(const std::string& key) const {
  const size_t at = ValueAt(line, key);
  // A missing field gives a huge negative number, which no real 0 or -1 can be mistaken for.
  return at == std::string::npos ? -1e300 : std::strtod(line.c_str() + at, nullptr);
}

std::vector<double> Event::Numbers(const std::string& key) const {
  std::vector<double> out;
  size_t at = ValueAt(line, key);
  if (at == std::string::npos || line[at] != '[') return out;
  int depth = 0;
  for (; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '[') ++depth;
    // Only the bracket that closes the outermost array ends the scan: in [[1,2],[3,4]] the depth
    // goes 1, 2, 1, 2, 1, 0.
    if (c == ']' && --depth == 0) break;
    if (c == '-' || (c >= '0' && c <= '9')) {
      char* end = nullptr;
      out.push_back(std::strtod(line.c_str() + at, &end));
      // One less than the number's end, so that the loop's ++at lands on the character right after
      // it and a closing bracket there is still counted.
      at = static_cast<size_t>(end - line.c_str()) - 1;
    }
  }
  return out;
}

std::vector<Event> ReplayResult::Of(const std::string& ev) const {
  std::vector<Event> out;
  for (const Event& e : events)
    if (e.ev == ev) out.push_back(e);
  return out;
}

std::string ReplayResult::Log() const {
  std::string s = "status " + std::to_string(status) + "\nstderr:\n" + err + "\nevents:\n";
  for (const Event& e : events)
    if (e.ev != "step" && e.ev != "tick") s += e.line + "\n";
  return s;
}

namespace {

fs::path ProcessFolder() {
  const char* tmp = std::getenv("TEST_TMPDIR");
  const fs::path base = tmp && *tmp ? fs::path(tmp) : fs::temp_directory_path();
  // The process id keeps test programs that run at the same time out of each other's folders.
  return base / ("ghostmaze-replay-test-" + std::to_string(getpid()));
}

// The run folders stay behind only when a test failed, for a look at their logs and pictures.
class RemoveFoldersAfterSuccess : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    if (::testing::UnitTest::GetInstance()->Passed()) fs::remove_all(ProcessFolder(), ec);
  }
};
// Registered during static initialization, before the tests run; googletest owns the object and
// deletes it.
const auto* const kCleanUp = ::testing::AddGlobalTestEnvironment(new RemoveFoldersAfterSuccess);

// Makes folder `to` with a link to each entry of folder `from`.
void LinkEachEntry(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from))
    fs::create_symlink(e.path(), to / e.path().filename());
}

}  // namespace

std::string FreshFolder(const std::string& name) {
  const fs::path dir = ProcessFolder() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

ReplayResult RunReplay(const std::string& name, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env, const std::string& setUp) {
  ReplayResult r;
  const std::string dir = FreshFolder(name);
  r.outDir = dir + "/out";
  // Limits set by setUp last through exec into the replay. timeout sends TERM after 120 seconds,
  // and KILL 10 seconds later if the run is still there.
  std::string command = setUp + " exec timeout -k 10 120 env";
  for (const auto& [variable, value] : env) command += " " + Quoted(variable + "=" + value);
  command += " " + Quoted(GHOSTMAZE_REPLAY_BIN) + " --out " + Quoted(r.outDir);
  for (const std::string& a : args) command += " " + Quoted(a);
  command += " >" + Quoted(dir + "/stdout") + " 2>" + Quoted(dir + "/stderr");
  const int raw = std::system(command.c_str());
  // A child ended by a signal has no exit status and is reported as -1.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadFile(dir + "/stdout");
  r.err = ReadFile(dir + "/stderr");
  std::istringstream log(ReadFile(r.outDir + "/events.jsonl"));
  for (std::string line; std::getline(log, line);) {
    Event e;
    e.line = line;
    e.ev = e.Str("ev");
    e.t = e.Num("t");
    r.events.push_back(e);
  }
  return r;
}

ReplayResult RunScriptOnMap(const std::string& name, const std::string& map,
                            const std::string& script, std::vector<std::string> args) {
  TempAppFolder app(name + "-app");
  app.UseMapAsMap1(MapPath(map));
  const std::string path = FreshFolder(name + "-script") + "/script.txt";
  std::ofstream(path) << script;
  args.insert(args.begin(), {"--app-dir", app.Path()});
  args.push_back(path);
  return RunReplay(name, args);
}

TempAppFolder::TempAppFolder(const std::string& name) : path_(FreshFolder(name) + "/app") {
  const fs::path built = BuiltAppFolder();
  fs::create_directories(path_);
  for (const fs::directory_entry& e : fs::directory_iterator(built)) {
    const std::string leaf = e.path().filename().string();
    // Folders whose single files a test may change or leave out are linked file by file.
    if (leaf == "Maps" || leaf == "Graphics" || leaf == "Audio")
      LinkEachEntry(e.path(), fs::path(path_) / leaf);
    else
      fs::create_symlink(e.path(), fs::path(path_) / leaf);
  }
}

void TempAppFolder::UseMapAsMap1(const std::string& mapFile) {
  // Deletes the links, not the built maps behind them.
  fs::remove_all(fs::path(path_) / "Maps");
  fs::create_directories(fs::path(path_) / "Maps");
  fs::copy_file(mapFile, fs::path(path_) / "Maps" / "Map1.mzr");
}

void TempAppFolder::AddMap(const std::string& mapFile, const std::string& name) {
  fs::copy_file(mapFile, fs::path(path_) / "Maps" / (name + ".mzr"),
                fs::copy_options::overwrite_existing);
}

void TempAppFolder::DropGraphic(const std::string& fileName) {
  Drop("Graphics/" + fileName);
}

void TempAppFolder::Drop(const std::string& relativePath) {
  fs::remove(fs::path(path_) / relativePath);
}

std::string TempAppFolder::Replace(const std::string& relPath) {
  fs::path at = path_;
  const fs::path rel(relPath);
  for (auto part = rel.begin(); part != rel.end(); ++part) {
    at /= *part;
    // The last part is the file itself: a link there is removed below, not expanded into a folder.
    if (std::next(part) == rel.end()) break;
    if (!fs::is_symlink(at)) continue;
    // A linked folder becomes a folder of links, so that one file in it can be changed.
    const fs::path target = fs::read_symlink(at);
    // The target has to be read before the link goes. A subfolder in the new folder is a link
    // again, which the next turn opens up in the same way.
    fs::remove(at);
    LinkEachEntry(target, at);
  }
  fs::remove_all(at);
  return at.string();
}

std::string BuiltAppFolder() {
  const char* env = std::getenv("GHOSTMAZE_APP_DIR");
  return env && *env ? env : GHOSTMAZE_BUILT_APP_DIR;
}

std::string ScriptPath(const std::string& name) {
  return std::string(GHOSTMAZE_REPLAY_SOURCE) + "/scripts/" + name;
}

std::string MapPath(const std::string& name) {
  return std::string(GHOSTMAZE_REPLAY_SOURCE) + "/maps/" + name;
}

}  // namespace gm::testing
