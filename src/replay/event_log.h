// events.jsonl: one JSON object a line, each with "t" (virtual ms) and "ev".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/output_file.h"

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

// JSON text for a string, quotes included: valid JSON and UTF-8 whatever the bytes (a byte that
// is not part of a UTF-8 character becomes U+FFFD).
std::string JsonString(const std::string& s);
std::string JsonFloat(float v);
std::string JsonDouble(double v);

class EventLog {
 public:
  EventLog() = default;
  // A log never closed (the run ended by an exception) stays in its temporary file.
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Starts the log at path: the lines go to a temporary file beside it until Close, so the path
  // only ever holds a whole log. Throws gm::Error naming it when it cannot.
  void Open(const std::string& path);
  // Writes one line. Flushed at once unless told otherwise (the many trace records), so a run
  // that dies leaves the log up to its last event in the temporary file. A failed write is kept
  // for Close; later lines are dropped.
  void Write(const EventRecord& record, bool flush = true);
  // Writes the rest and puts the log in place. Returns the first failure's message, or "" when
  // the whole log was written.
  std::string Close();

 private:
  std::unique_ptr<plat::OutputFile> file_;
  std::string error_;
};

}  // namespace gm::replay
