/*
 * Turns settings text into lines and back, and one value into an escaped form and back. SplitLines
 * records the byte-order mark and the first line's end in TextLines, and JoinLines puts both back,
 * so a file with mixed line ends comes out with one kind. The two value functions share no state
 * with the line functions.
 */
#include "app/settings_text.h"

#include "platform/core/escape.h"

namespace gm::app {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TextLines SplitLines(const std::string& text) {
  TextLines out;
  size_t i = 0;
  if (text.compare(0, 3, kByteOrderMark) == 0) {
    out.byteOrderMark = true;
    i = 3;
  }
  bool endSeen = false;
  std::string line;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      line += c;
      continue;
    }
    // A CR LF pair is one end; taken separately, it would add an empty line after each line.
    const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
    if (!endSeen) out.lineEnd = crlf ? "\r\n" : std::string(1, c);
    endSeen = true;
    if (crlf) ++i;
    out.lines.push_back(std::move(line));
    // A moved-from string has unspecified contents, so it is emptied before the next line
    // collects.
    line.clear();
  }
  // Text after the last end still counts as a line, while "a\n" gives just one.
  if (!line.empty()) out.lines.push_back(std::move(line));
  return out;
}

std::string JoinLines(const TextLines& text) {
  std::string out = text.byteOrderMark ? kByteOrderMark : "";
  for (const std::string& line : text.lines) out += line + text.lineEnd;
  return out;
}

std::string EscapeValue(const std::string& raw) {
  const size_t first = raw.find_first_not_of(" \t"), last = raw.find_last_not_of(" \t");
  // Readable UTF-8 stays, but for blanks at either end, which the reader would trim.
  const auto kept = [&](std::string_view ch, size_t at) {
    const auto c = static_cast<unsigned char>(ch[0]);
    // " a b " becomes \x20a b\x20: the inner blank stays.
    const bool edgeBlank = c == ' ' && (at < first || at > last || first == std::string::npos);
    return c >= 0x20 && c != 0x7F && c != '\\' && !edgeBlank;
  };
  std::string out;
  // A tab is written \x09, as it always was; the reader takes \t too.
  AppendEscaped(out, raw, kept, [](std::string& to, unsigned char c) {
    if (c == '\t' || !AppendShortEscape(to, c)) AppendHexEscape(to, c);
  });
  return out;
}

std::string UnescapeValue(const std::string& written) {
  std::string out;
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    // At the end next is zero, which matches no escape, so a trailing backslash is kept.
    const char next = i + 1 < written.size() ? written[i + 1] : '\0';
    if (c != '\\') {
      out += c;
      continue;
    }
    if (next == '\\') {
      out += '\\', ++i;
    } else if (next == 'n') {
      out += '\n', ++i;
    } else if (next == 'r') {
      out += '\r', ++i;
    } else if (next == 't') {
      out += '\t', ++i;
    } else if (next == 'x' && i + 3 < written.size() && HexDigit(written[i + 2]) >= 0 &&
               HexDigit(written[i + 3]) >= 0) {
      // \x41 gives 4 * 16 + 1 = 65, the letter A.
      out += static_cast<char>(HexDigit(written[i + 2]) * 16 + HexDigit(written[i + 3]));
      i += 3;
    } else {
      out += c;  // a backslash that starts no escape is kept as it is
    }
  }
  return out;
}

}  // namespace gm::app
