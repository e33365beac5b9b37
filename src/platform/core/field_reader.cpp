/*
 * Walks a text held in memory field by field. FieldStart finds where the next field begins,
 * ScanField cuts it out and steps over its separator, and ReadString stores the new position
 * together with whether a comma ended the field. Those two values must move together, since after
 * a comma even the end of the text still holds an empty field. ReadInt16 builds on ReadString and
 * converts the leading number.
 */
#include "platform/core/field_reader.h"

#include <charconv>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/parse_double.h"
#include "platform/core/printable.h"

namespace gm::plat {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineBreak(char c) {
  return c == '\n' || c == '\r';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the leading number of s: [+-] digits [. digits] [e [+-] digits], with at least one
// digit in the mantissa; 0 when s does not start with a number.
size_t NumericPrefix(std::string_view s) {
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    // The exponent is taken only once a digit follows it, so "12e" and "12e+" both give length 2
    // and read as 12.
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    if (j < s.size() && IsDigit(s[j])) {
      while (j < s.size() && IsDigit(s[j])) ++j;
      i = j;
    }
  }
  return i;
}

}  // namespace

FieldReader FieldReader::Open(const std::string& path, const FileLimit& limit) {
  return FieldReader(ReadDataFileText(path, limit), path);
}

FieldReader::FieldReader(std::string contents, std::string name)
    : data_(std::move(contents)), name_(std::move(name)) {}

// After a comma the result may equal the size of the text instead of npos. ScanField then yields
// an empty field and clears the flag, so the next call returns npos and reading ends.
size_t FieldReader::FieldStart(size_t pos, bool afterComma) const {
  size_t p = pos;
  while (p < data_.size() && IsBlank(data_[p])) ++p;
  if (afterComma) return p;  // a comma always promises a field, if only an empty one
  // Blank lines hold no field.
  while (p < data_.size() && (IsBlank(data_[p]) || IsLineBreak(data_[p]))) ++p;
  return p < data_.size() ? p : std::string::npos;
}

size_t FieldReader::ScanField(size_t p, bool& afterComma, std::string* out) const {
  const size_t n = data_.size();
  if (p < n && data_[p] == '"') {
    const size_t close = data_.find('"', p + 1);
    // For "a,b"x,c the closing quote is at 4, so the field is a,b; the x is skipped and the comma
    // at 6 becomes the separator. Blanks inside the quotes are kept.
    const size_t end = close == std::string::npos ? n : close;
    if (out) *out = data_.substr(p + 1, end - p - 1);
    p = end == n ? n : end + 1;
    while (p < n && data_[p] != ',' && !IsLineBreak(data_[p])) ++p;  // dropped
  } else {
    const size_t start = p;
    while (p < n && data_[p] != ',' && !IsLineBreak(data_[p])) ++p;
    size_t end = p;
    while (end > start && IsBlank(data_[end - 1])) --end;
    if (out) *out = data_.substr(start, end - start);
  }
  // Must be noted before the separator is consumed below, while p still points at it.
  afterComma = p < n && data_[p] == ',';
  if (p < n) {
    // Consume the separator; CR LF is one line break.
    if (data_[p] == '\r' && p + 1 < n && data_[p + 1] == '\n') ++p;
    ++p;
  }
  return p;
}

bool FieldReader::AtEnd() const {
  return FieldStart(pos_, after_comma_) == std::string::npos;
}

long long FieldReader::CountRemainingFields() const {
  long long count = 0;
  // Works on local copies of the position and the flag, so the reader itself does not move.
  bool afterComma = after_comma_;
  for (size_t p = FieldStart(pos_, afterComma); p != std::string::npos;
       p = FieldStart(p, afterComma)) {
    p = ScanField(p, afterComma, nullptr);
    ++count;
  }
  return count;
}

std::string FieldReader::ReadString() {
  const size_t p = FieldStart(pos_, after_comma_);
  if (p == std::string::npos) {
    throw Error(name_ + ": the file ends after " + std::to_string(fields_read_) + " fields");
  }
  std::string field;
  pos_ = ScanField(p, after_comma_, &field);
  ++fields_read_;
  return field;
}

int16_t FieldReader::ReadInt16() {
  // The field is consumed and counted before conversion, so a failed conversion does not leave it
  // to be read again, and the number in the message counts from 1.
  const std::string field = ReadString();
  std::string_view text = field;
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  const size_t len = NumericPrefix(text);
  if (len == 0) return 0;
  std::string_view number = text.substr(0, len);
  bool negative = false;
  // The sign is taken off here because ParseDouble refuses a leading '+'.
  if (number.front() == '+' || number.front() == '-') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  double value = 0;
  const auto [ptr, ec] = plat::ParseDouble(number.data(), number.data() + number.size(), value);
  (void)ptr;
  if (ec == std::errc::result_out_of_range) {
    // Too large overflows below; too small (a large negative exponent) is 0.
    const bool tiny =
        number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
    value = tiny ? 0.0 : HUGE_VAL;
  }
  if (negative) value = -value;
  // Rounding comes before the range test, so 32767.4 fits as 32767, while 32767.5 becomes 32768
  // and throws; -32768.5 rounds to the even -32768 and fits.
  const double rounded = std::nearbyint(value);  // halves to even
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw OverflowError(name_ + ": field " + std::to_string(fields_read_) + " (\"" +
                        Printable(field) + "\") does not fit a 16-bit integer (overflow)");
  }
  return static_cast<int16_t>(rounded);
}

}  // namespace gm::plat
