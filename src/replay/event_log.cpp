#include "replay/event_log.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/error.h"

namespace gm::replay {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when the bytes there are not
// one: a stray continuation byte, a cut-off sequence, an overlong form, a surrogate or a code
// point past U+10FFFF.
size_t Utf8SequenceAt(const std::string& s, size_t i) {
  const auto byte = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() - i < length) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

}  // namespace

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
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
        } else if (const size_t n = Utf8SequenceAt(s, i); n > 0) {
          out.append(s, i, n);
          i += n;
          continue;
        } else {
          out += "\\ufffd";  // a byte that is not UTF-8 (a name or text from a hostile file)
        }
    }
    ++i;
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
