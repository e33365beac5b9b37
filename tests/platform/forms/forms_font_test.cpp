#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/canvas.h"
#include "platform/forms/font.h"

namespace gm::forms {
namespace {

int OpaquePixels(const TextImage& image) {
  return static_cast<int>(std::count_if(image.argb.begin(), image.argb.end(),
                                        [](uint32_t p) { return (p >> 24) > 128; }));
}

TEST(Fonts, TheGamesFacesResolveToInstalledSubstitutes) {
  for (const char* face :
       {"Comic Sans MS", "Impact", "MS Sans Serif", "Microsoft Sans Serif", "Courier New"}) {
    EXPECT_FALSE(ResolveFontFile(Font{face, 12, true}).empty()) << face;
  }
  // The menu's captions fit the labels laid out for them in the Windows faces.
  const Font menu{"MS Sans Serif", 24, true};
  EXPECT_LE(MeasureText("SELECT THE MAP", menu), 297);
  EXPECT_LE(MeasureText("QUIT THE GAME", menu), 281);
  EXPECT_LE(MeasureText("Back", Font{"MS Sans Serif", 18, true}), 73);
  EXPECT_EQ(PixelSize(Font{"x", 24, false}), 32);
  EXPECT_EQ(PixelSize(Font{"x", 8.25, false}), 11);
}

TEST(Fonts, TextRendersInItsColourAndBoldIsHeavier) {
  const Font regular{"DejaVu Sans", 24, false}, bold{"DejaVu Sans", 24, true};
  const TextImage& r = RenderText("LOADING...", regular, 0xFFFFFF);
  const TextImage& b = RenderText("LOADING...", bold, 0xFFFFFF);
  ASSERT_GT(r.width, 0);
  EXPECT_EQ(r.argb.size(), size_t(r.width) * r.height);
  EXPECT_GE(r.height, 30);
  EXPECT_EQ(MeasureText("LOADING...", regular), r.width);
  EXPECT_GT(OpaquePixels(b), OpaquePixels(r));
  const TextImage& red = RenderText("A", regular, 0xFF0000);
  for (uint32_t p : red.argb) {
    if ((p >> 24) != 0) {
      ASSERT_EQ(p & 0xFFFFFF, 0xFF0000u);
    }
  }
  EXPECT_EQ(RenderText("", regular, 0).width, 0);
  EXPECT_EQ(&RenderText("LOADING...", regular, 0xFFFFFF), &r) << "cached";
}

TEST(Fonts, MarlettArrowsAreTriangles) {
  const Font marlett{"Marlett", 36, true};
  const TextImage& up = RenderText("5", marlett, 0xFFFFFF);
  const TextImage& down = RenderText("6", marlett, 0xFFFFFF);
  ASSERT_EQ(up.width, 48);
  ASSERT_EQ(up.height, 48);
  // Count the covered pixels in the upper and the lower half of the triangle's band.
  auto rowCoverage = [](const TextImage& t, int y) {
    int n = 0;
    for (int x = 0; x < t.width; ++x) n += (t.argb[size_t(y) * t.width + x] >> 24) > 128;
    return n;
  };
  EXPECT_LT(rowCoverage(up, 20), rowCoverage(up, 28)) << "up: narrow top, wide bottom";
  EXPECT_GT(rowCoverage(down, 20), rowCoverage(down, 28)) << "down: wide top, narrow bottom";
  EXPECT_EQ(rowCoverage(up, 2), 0);
}

TEST(Fonts, CaptionsWrapBeforeTheWordThatDoesNotFit) {
  const Font font{"Comic Sans MS", 9.75, true};
  const int wide = MeasureText("Choose    Walls texture", font) + 10;
  EXPECT_EQ(WrapCaption("Choose Walls", font, wide), (std::vector<std::string>{"Choose Walls"}));
  const auto lines = WrapCaption("    Choose    Walls texture", font, 89);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "    Choose");
  EXPECT_EQ(WrapCaption("a\r\nb\nc", font, 500), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(WrapCaption("Supercalifragilistic", font, 5),
            (std::vector<std::string>{"Supercalifragilistic"}));
}

// Characters the label's face lacks (a map named in Chinese) come from an installed font that
// has them, on the same line: each its own glyph, not one empty box for all.
TEST(Fonts, CharactersTheFaceLacksComeFromAFontThatHasThem) {
  const Font font{"Courier New", 21.75, true};
  const std::string maze = "\xE8\xBF\xB7", palace = "\xE5\xAE\xAB";  // 迷 宫
  const TextImage& a = RenderText(maze, font, 0xFFFFFF);
  const TextImage& b = RenderText(palace, font, 0xFFFFFF);
  EXPECT_GT(OpaquePixels(a), 40);
  EXPECT_NE(a.argb, b.argb) << "both drawn as the same missing-glyph box";
  // A full-width character is about as wide as the font is tall, wider than a Latin letter.
  EXPECT_GT(MeasureText(maze, font), MeasureText("M", font) * 3 / 2);
  const TextImage& mixed = RenderText("Map " + maze + palace, font, 0xFFFFFF);
  EXPECT_EQ(mixed.height, LineHeight(font));
  EXPECT_EQ(mixed.width, MeasureText("Map " + maze + palace, font));
  EXPECT_EQ(MeasureText("Map " + maze, font), MeasureText("Map ", font) + MeasureText(maze, font));
}

// Names from files: one line (breaks as spaces), whole when they fit, else cut between two
// characters, never inside one, and ended with an ellipsis within the width.
TEST(Fonts, OneLineCaptionsEndInAnEllipsisWhenTheyDoNotFit) {
  const Font font{"Courier New", 21.75, true};
  const std::string ellipsis = "\xE2\x80\xA6";
  EXPECT_EQ(FitOnOneLine("Map1", font, 153), "Map1");
  EXPECT_EQ(FitOnOneLine("a\nb", font, 500), "a b");
  for (const std::string& name :
       {std::string("A Map With Spaces And A Very Long Name"),
        std::string("\xE8\xBF\xB7\xE5\xAE\xAB\xE8\xBF\xB7\xE5\xAE\xAB"
                    "\xE8\xBF\xB7\xE5\xAE\xAB\xE8\xBF\xB7\xE5\xAE\xAB")}) {
    for (int width : {60, 153, 223}) {
      SCOPED_TRACE(name + " in " + std::to_string(width));
      const std::string shown = FitOnOneLine(name, font, width);
      ASSERT_TRUE(shown.ends_with(ellipsis)) << shown;
      EXPECT_LE(MeasureText(shown, font), width);
      const std::string kept = shown.substr(0, shown.size() - ellipsis.size());
      EXPECT_EQ(name.rfind(kept, 0), 0u);
      // One more character would not have fitted.
      size_t next = kept.size() + 1;
      while (next < name.size() && (static_cast<unsigned char>(name[next]) & 0xC0) == 0x80) ++next;
      EXPECT_GT(MeasureText(name.substr(0, next) + ellipsis, font), width);
    }
  }
}

}  // namespace
}  // namespace gm::forms
