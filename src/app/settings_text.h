// The settings file's text below its keys: its lines however they end, and the escapes that let
// a value hold any bytes (a map's file name may have a backslash, a line break or bytes that are
// not UTF-8) and still read back as written.
#pragma once

#include <string>
#include <vector>

namespace gm::app {

struct TextLines {
  std::vector<std::string> lines;  // without their line ends
  bool byteOrderMark = false;      // the text began with UTF-8's byte-order mark
  std::string lineEnd = "\n";      // the first line's end: a rewrite keeps the file's own
};

// Splits at LF, CR LF and CR alone, after a leading byte-order mark.
TextLines SplitLines(const std::string& text);
// The text again: the mark if there was one, every line ended with lineEnd.
std::string JoinLines(const TextLines& text);

// A value as the file holds it: backslash, control bytes, bytes that are not UTF-8, and blanks at
// either end (which reading trims) become \\, \n, \r, \t or \xHH; UTF-8 text stays readable.
std::string EscapeValue(const std::string& raw);
// The value again. A backslash before anything else stays as it is (a hand-written value).
std::string UnescapeValue(const std::string& written);

}  // namespace gm::app
