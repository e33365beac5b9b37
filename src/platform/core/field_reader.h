// Sequential field input, as the old runtime's Input # read a text file: fields separated by
// commas or line breaks (LF, CR LF or CR), blanks before a field skipped, a field in double
// quotes loses its quotes and may hold commas, empty fields allowed.
//
// The finer points:
// - Blanks are spaces and tabs. An unquoted field also loses its trailing blanks.
// - A field ends at the first comma or line break; that separator is consumed with it. So
//   "a,b,\n" holds three fields "a", "b", "" (the line break ends the empty third field), and
//   "a," at the end of the file holds "a" and "".
// - A line break where a field would start right after another line break (a blank line, or
//   blank lines at the end of the file) holds no field: blank lines are skipped.
// - A quoted field runs to the closing quote, line breaks and commas included; anything after
//   the closing quote up to the next separator is dropped. A quote that never closes runs to
//   the end of the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/data_file.h"

namespace gm::plat {

class FieldReader {
 public:
  // Opens a file for input and reads it whole, refusing a file larger than limit; throws
  // gm::Error naming the file when it cannot be opened or read, or is not a regular file.
  static FieldReader Open(const std::string& path, const FileLimit& limit);
  // Reads from memory (fuzzing, tests); name is used in error messages.
  FieldReader(std::string contents, std::string name);

  // The next field as text. Reading past the end throws gm::Error naming the file and how many
  // fields were read ("... ends after 14 fields").
  std::string ReadString();
  // The next field as a 16-bit integer: a value outside -32768..32767 throws gm::OverflowError
  // naming the file and the field number; a field that is not a number reads as 0.
  // The number is the field's leading numeric part, as the old runtime's Val read it: an
  // optional sign, digits with an optional fraction, an optional exponent ("12abc" is 12,
  // "1e3" is 1000, "abc" is 0); a fraction rounds to the nearest integer, halves to even.
  int16_t ReadInt16();
  bool AtEnd() const;
  // How many fields are left to read, counted without reading them.
  long long CountRemainingFields() const;
  int FieldsRead() const { return fields_read_; }
  const std::string& Name() const { return name_; }

 private:
  std::string data_, name_;
  size_t pos_ = 0;
  int fields_read_ = 0;
  bool after_comma_ = false;  // the last field ended at a comma: another field follows

  // Where the next field begins, or npos at the end, from pos after a field that ended at a
  // comma or not.
  size_t FieldStart(size_t pos, bool afterComma) const;
  // Scans the field at start (from FieldStart): returns where the next one may begin, sets
  // afterComma and, when out is given, the field's text.
  size_t ScanField(size_t start, bool& afterComma, std::string* out) const;
};

}  // namespace gm::plat
