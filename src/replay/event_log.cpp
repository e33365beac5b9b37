#include "replay/event_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/error.h"

namespace gm::replay {

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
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
  if (file_) std::fclose(file_);
}

void EventLog::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) throw Error(path + ": cannot write the event log: " + std::strerror(errno));
}

void EventLog::Write(const EventRecord& record, bool flush) {
  if (!file_) return;
  std::fputs(record.Text().c_str(), file_);
  std::fputc('\n', file_);
  if (flush) std::fflush(file_);
}

}  // namespace gm::replay
