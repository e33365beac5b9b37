// Sequential field input, as the old runtime's Input # read a text file: fields separated by
// commas or line breaks (LF, CR LF or CR), blanks before a field skipped, a field in double
// quotes loses its quotes and may hold commas, empty fields allowed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gm::forms {

class FieldReader {
 public:
  // Opens a file for input; throws gm::Error naming the file when it cannot be opened.
  static FieldReader Open(const std::string& path);
  // Reads from memory (fuzzing, tests); name is used in error messages.
  FieldReader(std::string contents, std::string name);

  // The next field as text. Reading past the end throws gm::Error naming the file and how many
  // fields were read ("... ends after 14 fields").
  std::string ReadString();
  // The next field as a 16-bit integer: a value outside -32768..32767 throws gm::OverflowError
  // naming the file and the field number; a field that is not a number reads as 0.
  int16_t ReadInt16();
  bool AtEnd() const;
  int FieldsRead() const { return fields_read_; }
  const std::string& Name() const { return name_; }

 private:
  std::string data_, name_;
  size_t pos_ = 0;
  int fields_read_ = 0;
};

}  // namespace gm::forms
