// events.jsonl: one JSON object a line, each with "t" (virtual ms) and "ev".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace gm::replay {

// One record under construction: fields are added in order, then the line is written.
class EventRecord {
 public:
  EventRecord(double t, const char* ev);
  EventRecord& Str(const char* key, const std::string& value);
  EventRecord& Int(const char* key, long long value);
  // Single-precision values print with 9 significant digits, doubles with 17: both read back to
  // the same number. Non-finite values print as null (JSON has no infinities).
  EventRecord& Float(const char* key, float value);
  EventRecord& FloatArray(const char* key, const std::vector<float>& values);
  // An array of [a, b] pairs.
  EventRecord& FloatPairs(const char* key, const std::vector<std::pair<float, float>>& pairs);
  // The finished JSON object.
  std::string Text() const { return text_ + "}"; }

 private:
  void Key(const char* key);
  std::string text_;
};

// JSON text for a string, quotes included.
std::string JsonString(const std::string& s);
std::string JsonFloat(float v);
std::string JsonDouble(double v);

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Creates (truncates) the file. Throws gm::Error naming it when it cannot.
  void Open(const std::string& path);
  // Writes one line. Flushed at once unless told otherwise (the many trace records), so a crash
  // leaves the log up to its last event.
  void Write(const EventRecord& record, bool flush = true);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
};

}  // namespace gm::replay
