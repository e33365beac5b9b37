/*
 * Keeps best round times in memory and mirrors them to a text file. The constructor loads the file
 * through ParseRecords, and BestOf and Complete look times up by the key RecordKeyOf derives, so
 * both agree on what counts as the same map. Complete rewrites the whole file through
 * FormatRecords, whose escaping ParseRecords undoes. With an empty folder, times last only as long
 * as the session object.
 */
#include "app/records.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/settings.h"
#include "app/settings_text.h"
#include "level/random_maze.h"
#include "platform/core/data_file.h"
#include "platform/core/error.h"
#include "platform/core/report.h"

namespace gm::app {

namespace {

namespace fs = std::filesystem;

// A line a map, a few thousand maps at most.
constexpr plat::FileLimit kRecordsLimit{1 << 20, "a records file"};
constexpr const char* kSection = "[best]";
// The int64_t comes first so the whole product is 64-bit: 31,536,000,000 does not fit in 32 bits.
constexpr int64_t kMaxMs = int64_t(1000) * 60 * 60 * 24 * 365;  // a year of play

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

// 83456 ms gives 834 tenths: 834 / 600 is 1 minute, 83 % 60 is 23 seconds, and 4 tenths remain, so
// "1:23.4". Minutes do not roll over into hours: 3600000 ms is "60:00.0".
std::string FormatRoundTime(int64_t ms) {
  const int64_t tenths = ms / 100;
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld.%lld", static_cast<long long>(tenths / 600),
                static_cast<long long>(tenths / 10 % 60), static_cast<long long>(tenths % 10));
  return text;
}

// Folders are dropped, so maps with the same file name in different folders share one record.
std::string RecordKeyOf(const std::string& mapPath) {
  if (const std::optional<int> size = RandomMazeSizeOf(mapPath))
    return std::string("RANDOM MAZE ") + kRandomMazeSizes[*size].name;
  return fs::path(mapPath).filename().string();
}

BestTimes ParseRecords(const std::string& text, std::vector<std::string>& problems) {
  BestTimes best;
  bool inSection = false;
  const TextLines lines = SplitLines(text);
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    const std::string line = Trim(lines.lines[i]);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line[0] == '[') {
      // Any other heading switches reading off until [best] appears again.
      inSection = line == kSection;
      continue;
    }
    if (!inSection) continue;
    // The time never holds "=", a map's name may: the last one divides them.
    const size_t equals = line.rfind('=');
    const std::string key =
        equals == std::string::npos ? "" : UnescapeValue(Trim(line.substr(0, equals)));
    const std::string value = equals == std::string::npos ? "" : Trim(line.substr(equals + 1));
    int64_t ms = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), ms);
    // The number must fill the whole value, so "83400x" is refused, as is an empty value.
    if (key.empty() || ec != std::errc() || end != value.data() + value.size() || ms < 0 ||
        ms > kMaxMs) {
      problems.push_back("line " + std::to_string(i + 1) + ": \"" + line +
                         "\" is not map = milliseconds; ignored");
      continue;
    }
    // When a key is listed twice the later line wins, even with a slower time.
    best[key] = ms;
  }
  return best;
}

std::string FormatRecords(const BestTimes& best) {
  std::string out =
      "# Ghost Maze best times: each map's fastest complete round, in milliseconds of the step\n"
      "# clock, written by the game.\n\n" +
      std::string(kSection) + "\n";
  for (const auto& [key, ms] : best) out += EscapeValue(key) + " = " + std::to_string(ms) + "\n";
  return out;
}

RecordsSession::RecordsSession(const std::string& folder)
    : path_(folder.empty() ? "" : (fs::path(folder) / "records.ini").string()) {
  // With an error code, exists reports failure without throwing; a file not there yet is no
  // problem to report.
  std::error_code ec;
  if (path_.empty() || !fs::exists(path_, ec)) return;
  std::vector<std::string> problems;
  try {
    best_ = ParseRecords(plat::ReadDataFileText(path_, kRecordsLimit), problems);
  } catch (const Error& e) {
    problems.push_back(std::string("cannot read it (") + e.what() + "); no best times so far");
  }
  for (const std::string& p : problems) ReportLine(path_ + ": " + p);
}

std::string RecordsSession::Complete(const std::string& mapPath, int64_t ms) {
  const std::string key = RecordKeyOf(mapPath);
  const std::string time = "TIME " + FormatRoundTime(ms);
  const auto old = best_.find(key);
  // An equal time is not a new best and causes no write.
  if (old != best_.end() && old->second <= ms)
    return time + " BEST " + FormatRoundTime(old->second);
  // Stored before the write, so BestOf shows the new time for this session even if saving fails.
  best_[key] = ms;
  std::string why;
  if (!path_.empty() && !WriteSettingsText(path_, FormatRecords(best_), why))
    ReportLine(path_ + ": " + why + "; the new best time is not kept");
  return time + " NEW BEST";
}

std::string RecordsSession::BestOf(const std::string& mapPath) const {
  const auto best = best_.find(RecordKeyOf(mapPath));
  return best == best_.end() ? "" : FormatRoundTime(best->second);
}

}  // namespace gm::app
