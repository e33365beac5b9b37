/*
 * Wraps each paragraph between line breaks on its own, filling lines greedily word by word. Widths
 * are counted in characters while the text is cut in bytes, so the two helpers convert between
 * them.
 */
#include "platform/core/text_wrap.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/utf8.h"

namespace gm {

namespace {

// How many characters the bytes hold.
size_t Characters(std::string_view s) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), Utf8StartsCharacter));
}

// The bytes of the first n characters of s.
size_t BytesOfCharacters(std::string_view s, size_t n) {
  size_t at = 0;
  for (size_t seen = 0; at < s.size(); ++at) {
    // Stops at the start of character n + 1, so the nth keeps its continuation bytes: for "éa" and
    // n = 1 the result is 2.
    if (Utf8StartsCharacter(s[at]) && seen++ == n) break;
  }
  return at;
}

void WrapParagraph(std::string_view paragraph, size_t columns, std::string& out) {
  std::string line;
  size_t lineChars = 0;
  const auto endLine = [&] {
    out += line;
    out += '\n';
    line.clear();
    lineChars = 0;
  };
  size_t at = 0;
  while (at < paragraph.size()) {
    if (paragraph[at] == ' ') {
      ++at;
      continue;
    }
    const size_t end = std::min(paragraph.find(' ', at), paragraph.size());
    std::string_view word = paragraph.substr(at, end - at);
    at = end;
    size_t wordChars = Characters(word);
    if (lineChars > 0 && lineChars + 1 + wordChars > columns) endLine();
    while (wordChars > columns) {  // longer than a whole line: cut it
      // lineChars is 0 here, since the check above ended any started line, so the subtraction
      // cannot wrap. With 3 columns "abcdefgh" gives "abc" and "def", and "gh" stays open for the
      // next word.
      const size_t cut = BytesOfCharacters(word, columns - lineChars);
      line += word.substr(0, cut);
      word.remove_prefix(cut);
      wordChars = Characters(word);
      endLine();
    }
    if (lineChars > 0) {
      line += ' ';
      ++lineChars;
    }
    line += word;
    lineChars += wordChars;
  }
  // The last line gets no break here; the caller adds one only where the text had it, so empty
  // lines survive.
  out += line;
}

}  // namespace

std::string WrapToColumns(std::string_view text, int columns) {
  const size_t width = static_cast<size_t>(std::max(columns, 1));
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    WrapParagraph(text.substr(start, end == std::string_view::npos ? end : end - start), width,
                  out);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace gm
