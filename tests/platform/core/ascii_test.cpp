#include "platform/core/ascii.h"

#include <gtest/gtest.h>

namespace gm::plat {
namespace {

TEST(AsciiCase, FoldsOnlyTheAsciiLettersAndKeepsEveryOtherByte) {
  const struct {
    std::string text, lower, upper;
  } cases[] = {
      {"Map1.MZR", "map1.mzr", "MAP1.MZR"},
      {"IID_IDirect3DHALDevice", "iid_idirect3dhaldevice", "IID_IDIRECT3DHALDEVICE"},
      {"@[`{", "@[`{", "@[`{"},  // the neighbours of the letter ranges
      // Latin-1 and UTF-8 bytes above 127 (negative as a signed char) pass through unchanged.
      {"Caf\xe9.PNG", "caf\xe9.png", "CAF\xe9.PNG"},
      {"\xc3\x89t\xc3\xa9.Bmp", "\xc3\x89t\xc3\xa9.bmp", "\xc3\x89T\xc3\xa9.BMP"},
      {std::string("\0A\xff", 3), std::string("\0a\xff", 3), std::string("\0A\xff", 3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AsciiLowercase(c.text), c.lower);
    EXPECT_EQ(AsciiUppercase(c.text), c.upper);
  }
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (b >= 'A' && b <= 'Z') continue;
    EXPECT_EQ(AsciiLower(c), c) << b;
  }
}

}  // namespace
}  // namespace gm::plat
