/*
 * Builds JSON records as text and appends them, one a line, to an output file. An EventRecord
 * opens its object in the constructor and grows by chained calls; the closing brace is added only
 * in the copy that Text returns. An EventLog is used in the order Open, Write, Close, and a Write
 * without an open file does nothing. After a failed write the file is dropped and its message
 * waits for Close.
 */
#include "replay/event_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/error.h"
#include "platform/core/escape.h"

namespace gm::replay {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Readable UTF-8 stays as it is; quotes, backslashes and control bytes are escaped as JSON
  // has them.
  const auto plain = [](std::string_view ch, size_t) {
    // A multi-byte character is judged by its first byte, which is at least 0x80 and so counts as
    // plain.
    const auto c = static_cast<unsigned char>(ch[0]);
    return c >= 0x20 && c != '"' && c != '\\';
  };
  AppendEscaped(out, s, plain, [](std::string& to, unsigned char c) {
    if (c == '"') {
      to += "\\\"";
      return;
    }
    if (AppendShortEscape(to, c)) return;
    if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      to += buf;
    } else {
      to += "\\ufffd";  // a byte that is not UTF-8 (a name or text from a hostile file)
    }
  });
  return out + "\"";
}

std::string JsonFloat(float v) {
  if (!std::isfinite(v)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

std::string JsonDouble(double v) {
  if (!std::isfinite(v)) return "null";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

EventRecord::EventRecord(double t, const char* ev) {
  text_ = "{\"t\": " + JsonDouble(t) + ", \"ev\": " + JsonString(ev);
}

void EventRecord::Key(const char* key) {
  // The comma can be unconditional because the constructor has already written two fields.
  text_ += ", ";
  text_ += JsonString(key);
  text_ += ": ";
}

EventRecord& EventRecord::Str(const char* key, const std::string& value) {
  Key(key);
  text_ += JsonString(value);
  return *this;
}

EventRecord& EventRecord::Int(const char* key, long long value) {
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

EventRecord& EventRecord::Float(const char* key, float value) {
  Key(key);
  text_ += JsonFloat(value);
  return *this;
}

EventRecord& EventRecord::FloatArray(const char* key, const std::vector<float>& values) {
  Key(key);
  text_ += "[";
  // The separator goes before every value but the first, so an empty vector gives [].
  for (size_t i = 0; i < values.size(); ++i) text_ += (i ? ", " : "") + JsonFloat(values[i]);
  text_ += "]";
  return *this;
}

EventRecord& EventRecord::FloatPairs(const char* key,
                                     const std::vector<std::pair<float, float>>& pairs) {
  Key(key);
  text_ += "[";
  for (size_t i = 0; i < pairs.size(); ++i)
    text_ +=
        (i ? ", [" : "[") + JsonFloat(pairs[i].first) + ", " + JsonFloat(pairs[i].second) + "]";
  text_ += "]";
  return *this;
}

EventLog::~EventLog() {
  // Close resets file_, so only a log still open gets here.
  if (file_) file_->KeepTemporary();
}

void EventLog::Open(const std::string& path) {
  error_.clear();
  file_ = std::make_unique<plat::OutputFile>(path);
}

void EventLog::Write(const EventRecord& record, bool flush) {
  if (!file_) return;
  try {
    file_->Write(record.Text() + "\n");
    if (flush) file_->Flush();
  } catch (const Error& e) {
    error_ = e.what();
    file_.reset();  // nothing more is written; the temporary file goes
  }
}

std::string EventLog::Close() {
  // After a failed write file_ is null, so nothing is committed and the stored message is
  // returned.
  if (file_) {
    try {
      file_->Commit();
    } catch (const Error& e) {
      error_ = e.what();
    }
    file_.reset();
  }
  return error_;
}

}  // namespace gm::replay
