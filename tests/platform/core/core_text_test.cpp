// The escapers' shared walk, the one stderr reporter, and long messages broken into lines that fit
// a message box.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/escape.h"
#include "platform/core/report.h"
#include "platform/core/text_wrap.h"

namespace gm {
namespace {

// Whole characters reach keep with their offsets; a refused one, and each byte outside UTF-8,
// reaches escape byte by byte.
TEST(AppendEscaped, OffersWholeCharactersAndEscapesTheRestByteByByte) {
  std::string offered;
  const auto keepAscii = [&](std::string_view ch, size_t at) {
    offered += std::to_string(at) + ":" + std::to_string(ch.size()) + " ";
    return ch.size() == 1;
  };
  std::string out = ">";
  AppendEscaped(out,
                "a\xc3\xa9\xff\xe2\x82\xac"
                "b\xc3",
                keepAscii, AppendHexEscape);
  EXPECT_EQ(out, ">a\\xc3\\xa9\\xff\\xe2\\x82\\xacb\\xc3");
  EXPECT_EQ(offered, "0:1 1:2 4:3 7:1 ");  // the stray 0xff and the cut-off 0xc3 are never offered
}

TEST(ReportLine, OnePrefixOneWholeLine) {
  const struct {
    std::string text, program, line;
  } cases[] = {
      {"no sound device (null); playing without sound", "ghostmaze",
       "ghostmaze: no sound device (null); playing without sound\n"},
      {"output lost: events.jsonl", "ghostmaze-replay",
       "ghostmaze-replay: output lost: events.jsonl\n"},
      {"ends with its own break\n", "ghostmaze", "ghostmaze: ends with its own break\n"},
      {"", "ghostmaze", "ghostmaze: \n"},
      // Readable UTF-8 stays; bytes a terminal could take for controls, and malformed UTF-8
      // (an overlong '/', a surrogate, a C1 control), are written as escapes.
      {"Música \x1b[2J", "ghostmaze", "ghostmaze: Música \\x1b[2J\n"},
      {"a\xc0\xaf! \xed\xa0\x80 \xc2\x9b", "ghostmaze",
       "ghostmaze: a\\xc0\\xaf! \\xed\\xa0\\x80 \\xc2\\x9b\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    ReportLine(c.text, c.program);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  }
  ::testing::internal::CaptureStderr();
  ReportLine("the default name");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ghostmaze: the default name\n");
}

TEST(WrapToColumns, BreaksAtSpacesCutsLongWordsAndKeepsLineBreaks) {
  const struct {
    const char* name;
    std::string text;
    int columns;
    std::string wrapped;
  } cases[] = {
      {"fits", "short enough", 20, "short enough"},
      {"exactly", "four five", 9, "four five"},
      {"at spaces", "one two three four", 9, "one two\nthree\nfour"},
      {"runs of spaces", "one   two  three", 7, "one two\nthree"},
      {"a long path is cut", "in /a/very/long/path/name here", 10,
       "in\n/a/very/lo\nng/path/na\nme here"},
      {"breaks kept", "first line\n\nsecond one here", 10, "first line\n\nsecond one\nhere"},
      {"UTF-8 counts once", "caf\xc3\xa9 caf\xc3\xa9", 9, "caf\xc3\xa9 caf\xc3\xa9"},
      {"UTF-8 never split", "\xc3\xa9\xc3\xa9\xc3\xa9", 2, "\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"empty", "", 10, ""},
      {"no columns", "ab", 0, "a\nb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapToColumns(c.text, c.columns), c.wrapped);
  }
}

TEST(WrapToColumns, TheNoDataFolderMessageFitsSixtyColumns) {
  const std::string text =
      "The game's data folder /nonexistent (chosen by --app-dir) does not exist. Point the game "
      "at the folder that holds Maps, Graphics and Audio with --app-dir DIR or "
      "GHOSTMAZE_APP_DIR=DIR.";
  const std::string wrapped = WrapToColumns(text, 60);
  size_t start = 0, lines = 0;
  std::string joined;
  while (start <= wrapped.size()) {
    const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
    EXPECT_LE(end - start, 60u) << wrapped;
    joined += (joined.empty() ? "" : " ") + wrapped.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 4u) << wrapped;
  EXPECT_EQ(joined, text) << "only spaces became line breaks";
}

}  // namespace
}  // namespace gm
