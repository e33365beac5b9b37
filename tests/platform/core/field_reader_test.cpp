/*
 * Checks how text is split into comma- and line-separated fields and how those fields become
 * 16-bit integers. Most tests build a reader straight from a string plus a name that only error
 * messages use; the last goes through a real file. Reads move one shared position forward, so the
 * order of calls in each test decides which field is meant. Splitting is checked with a helper
 * that also compares the count of fields left against what reading then yields.
 */
#include "platform/core/field_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/error.h"

namespace gm::plat {
namespace {

// Every field in order; counting what is left, before each read, must agree with reading.
std::vector<std::string> AllFields(const std::string& text) {
  FieldReader r(text, "test.mzr");
  std::vector<std::string> out;
  // Taken before the first read, as the fixed reference: with three fields the later counts must
  // run 3, 2, 1 and then 0. Counting must therefore leave the read position where it is.
  const long long total = r.CountRemainingFields();
  while (!r.AtEnd()) {
    EXPECT_EQ(r.CountRemainingFields(), total - static_cast<long long>(out.size())) << text;
    out.push_back(r.ReadString());
  }
  EXPECT_EQ(r.CountRemainingFields(), 0) << text;
  EXPECT_EQ(total, static_cast<long long>(out.size())) << text;
  return out;
}

struct FieldCase {
  const char* what;
  std::string input;
  std::vector<std::string> fields;
};

// A comma promises another field, a line break does not: "a," gives "a" and an empty field, while
// "a\n" gives "a" alone. Hence "a,b,\nc" has four fields, but the blank lines in "a\n\n\nb" add
// none.
TEST(FieldReader, SplitsFieldsLikeTheOldInputStatement) {
  const std::vector<FieldCase> cases = {
      {"commas", "a,b,c", {"a", "b", "c"}},
      {"LF", "a\nb\nc\n", {"a", "b", "c"}},
      {"CRLF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}},
      {"CR", "a\rb\rc\r", {"a", "b", "c"}},
      {"mixed", "1,2\r\nX,O\n", {"1", "2", "X", "O"}},
      {"leading blanks skipped", "  a,\t b, \tc", {"a", "b", "c"}},
      {"trailing blanks trimmed", "a  ,b\t\n", {"a", "b"}},
      {"inner blanks kept", "a b ,c", {"a b", "c"}},
      {"quotes removed", "\"a\",\"b c\"", {"a", "b c"}},
      {"quoted comma and line break", "\"a,b\",\"c\r\nd\"\n", {"a,b", "c\r\nd"}},
      {"quoted blanks kept", "\" a \",b", {" a ", "b"}},
      {"text after closing quote dropped", "\"a\"xy,b", {"a", "b"}},
      {"unterminated quote runs to end", "a,\"bc", {"a", "bc"}},
      {"empty between commas", "a,,b", {"a", "", "b"}},
      {"comma at line end gives one empty field", "a,b,\nc", {"a", "b", "", "c"}},
      {"comma at CRLF line end", "a,\r\nc\r\n", {"a", "", "c"}},
      {"comma at end of file", "a,", {"a", ""}},
      {"quoted empty", "\"\",x", {"", "x"}},
      {"blank lines hold no field", "a\n\n\nb\n\n", {"a", "b"}},
      {"trailing blanks and breaks at end", "a\n  \n", {"a"}},
      {"empty file", "", {}},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(AllFields(c.input), c.fields) << c.what;
  }
}

// The longest numeric start of the field counts, so "12abc" is 12 and "abc" is 0. Halves round to
// the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
TEST(FieldReader, ReadsSixteenBitIntegers) {
  struct IntCase {
    const char* field;
    int16_t value;
  };
  const std::vector<IntCase> cases = {
      {"7", 7},     {"  7", 7}, {"-5", -5},     {"+3", 3},     {"32767", 32767}, {"-32768", -32768},
      {"abc", 0},   {"", 0},    {"12abc", 12},  {"1e3", 1000}, {"2.5", 2},       {"3.5", 4},
      {"-2.5", -2}, {"0.4", 0}, {"\"42\"", 42}, {"1e-500", 0}, {"- 5", 0},       {"007", 7},
  };
  for (const IntCase& c : cases) {
    // The extra field shows that a number read consumes exactly one field, even when that field is
    // empty or not a number.
    FieldReader r(std::string(c.field) + ",end", "m.mzr");
    EXPECT_EQ(r.ReadInt16(), c.value) << c.field;
    EXPECT_EQ(r.ReadString(), "end") << c.field;
  }
}

TEST(FieldReader, OverflowNamesTheFileAndField) {
  for (const char* big :
       {"32768", "-32769", "1e10", "99999999999999999999999", "1e400", "99999\x1b[2J\xff\xfe"}) {
    // Two good fields come first, so the failing one must be reported as field 3, counted from
    // one.
    FieldReader r(std::string("1,2,") + big, "maps/big.mzr");
    r.ReadInt16();
    r.ReadInt16();
    try {
      r.ReadInt16();
      ADD_FAILURE() << big << " did not overflow";
    } catch (const OverflowError& e) {
      const std::string msg = e.what();
      EXPECT_NE(msg.find("maps/big.mzr"), std::string::npos) << msg;
      EXPECT_NE(msg.find("field 3"), std::string::npos) << msg;
      // The field is quoted as printable text, whatever bytes it holds.
      for (const char c : msg) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << msg;
    }
  }
}

// The closing line break starts no third field. Past the end even a number read throws, unlike an
// empty field, which reads as 0.
TEST(FieldReader, ReadingPastTheEndSaysHowManyFieldsThereWere) {
  FieldReader r("1,2\n", "short.mzr");
  r.ReadString();
  r.ReadInt16();
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.FieldsRead(), 2);
  try {
    r.ReadString();
    FAIL() << "no error past the end";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "short.mzr: the file ends after 2 fields");
  }
  EXPECT_THROW(r.ReadInt16(), Error);
}

TEST(FieldReader, OpensFilesAndNamesMissingOnes) {
  const auto path = std::filesystem::temp_directory_path() / "gm_field_reader_test.mzr";
  { std::ofstream(path, std::ios::binary) << "3,\"Map one\"\r\n"; }
  FieldReader r = FieldReader::Open(path.string(), {1024, "a map file"});
  EXPECT_EQ(r.Name(), path.string());
  EXPECT_EQ(r.ReadInt16(), 3);
  EXPECT_EQ(r.ReadString(), "Map one");
  EXPECT_TRUE(r.AtEnd());
  // Removing the file turns the path that just opened into the missing one, so the error must name
  // that same path.
  std::filesystem::remove(path);
  try {
    FieldReader::Open(path.string(), {1024, "a map file"});
    FAIL() << "a missing file opened";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
  }
}

}  // namespace
}  // namespace gm::plat
