// Best times: the fastest complete round of each map, in $XDG_DATA_HOME/ghostmaze/records.ini
// (default ~/.local/share/ghostmaze/records.ini). A time runs from the round's first step to the
// step that takes the last coin, counted on the step clock (100 steps a second), so it is the
// same on every machine. A map is kept by its file name, a random maze by its size. The file is
// read leniently (a line that cannot be used is reported and skipped) and written as the
// settings are: whole, under a temporary name, then renamed into place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gm::app {

// "1:23.4": minutes, seconds and tenths (cut, never rounded up).
std::string FormatRoundTime(int64_t ms);

// The name a map's record is kept under: its file name, or "RANDOM MAZE SMALL".
std::string RecordKeyOf(const std::string& mapPath);

// Best times by record key, in milliseconds.
using BestTimes = std::map<std::string, int64_t>;
BestTimes ParseRecords(const std::string& text, std::vector<std::string>& problems);
std::string FormatRecords(const BestTimes& best);

class RecordsSession {
 public:
  // Reads folder/records.ini (problems on stderr); an empty folder keeps nothing.
  explicit RecordsSession(const std::string& folder);

  // A complete round of mapPath in ms: keeps it when it beats the best (writing the file at once)
  // and returns the line the complete screen shows: "TIME 1:23.4 BEST 1:20.0" or
  // "TIME 1:23.4 NEW BEST".
  std::string Complete(const std::string& mapPath, int64_t ms);
  // The best time of mapPath, formatted; empty when there is none.
  std::string BestOf(const std::string& mapPath) const;

 private:
  std::string path_;
  BestTimes best_;
};

}  // namespace gm::app
