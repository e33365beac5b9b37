// Runs the ghostmaze-replay binary the way a developer would, and reads back what it wrote.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace gm::testing {

// One line of events.jsonl, with just enough JSON reading for the tests.
struct Event {
  std::string line;
  std::string ev;
  double t = -1;
  // The raw text of a field's value ("\"Red Ghost\"" keeps its quotes stripped for strings).
  std::string Str(const std::string& key) const;
  double Num(const std::string& key) const;
  // The numbers inside a field's array value, in order, nested arrays flattened.
  std::vector<double> Numbers(const std::string& key) const;
  bool Has(const std::string& key) const;
};

struct ReplayResult {
  int status = -1;
  std::string out, err, outDir;
  std::vector<Event> events;
  std::vector<Event> Of(const std::string& ev) const;
  std::string Log() const;  // the whole log, for failure messages
};

// A fresh folder under the test temp folder (emptied if it exists).
std::string FreshFolder(const std::string& name);

// Runs ghostmaze-replay with args (the script path last) and --out into a fresh folder, with
// env's variables set on top of the test's environment, after the shell commands in setUp
// (limits for the run). A run that hangs is stopped after two minutes (status 124).
ReplayResult RunReplay(const std::string& name, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env = {},
                       const std::string& setUp = "");

// True in a build under the address sanitizer (the replay it runs is built the same way).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A setUp for RunReplay that caps the run's address space at kib KiB, or nothing under the
// address sanitizer, whose shadow memory alone reserves terabytes of address space.
inline std::string MemoryCap(long kib) {
  return kAddressSanitizer ? "" : "ulimit -v " + std::to_string(kib) + ";";
}

// Runs a script given as text, with args before it, on the map file tests/replay/maps/<map> as
// the only map (Map1: no menu choice needed).
ReplayResult RunScriptOnMap(const std::string& name, const std::string& map,
                            const std::string& script, std::vector<std::string> args = {});

// A whole file's bytes ("" when it cannot be read).
std::string ReadFile(const std::string& path);
// Writes text as the whole file, making its folder first.
void WriteFile(const std::string& path, const std::string& text);

// An application folder that links to the built one's files, with a maps folder of its own
// and, when asked, a graphics file missing.
class TempAppFolder {
 public:
  explicit TempAppFolder(const std::string& name);
  const std::string& Path() const { return path_; }
  // Makes the given map file the only map, as Map1.mzr (the default map: no menu choice needed).
  void UseMapAsMap1(const std::string& mapFile);
  // Adds the given map file to the maps folder as <name>.mzr.
  void AddMap(const std::string& mapFile, const std::string& name);
  // Leaves the named file of Graphics/ out.
  void DropGraphic(const std::string& fileName);
  // Leaves a file of Graphics/ or Audio/ out ("Audio/Ding.wav").
  void Drop(const std::string& relativePath);
  // Makes room for a file of the test's own at relPath ("Audio/Intro.wav"): the folders on the
  // way become real ones (of links to the built files), the file is gone. Returns its full path.
  std::string Replace(const std::string& relPath);

 private:
  std::string path_;
};

// The built application folder: $GHOSTMAZE_APP_DIR, else the build's.
std::string BuiltAppFolder();
std::string ScriptPath(const std::string& name);  // tests/replay/scripts/<name>
std::string MapPath(const std::string& name);     // tests/replay/maps/<name>

}  // namespace gm::testing
