// Fonts by family name through fontconfig, drawn with SDL2_ttf. Sizes are points at 96 dpi.
// The Windows faces the game names prefer an installed family of like widths ("MS Sans Serif"
// and "Microsoft Sans Serif" Liberation Sans, "Courier New" Liberation Mono, "Comic Sans MS"
// Comic Neue, "Impact" DejaVu Sans Condensed); any other missing face gets fontconfig's
// substitute. Characters the chosen face lacks (Chinese, Japanese...) are drawn, on the same
// baseline, in an installed font that has them.
// The symbol font "Marlett" is not on Linux: its captions "5" and "6" draw an up- and a
// down-pointing triangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gm::forms {

struct Font {
  std::string name = "MS Sans Serif";
  double size = 8.25;  // points
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// A text rendered to pixels: 0xAARRGGBB, top row first, alpha from the glyph coverage.
struct TextImage {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

// Renders text in a colour (0x00RRGGBB) with a transparent background. Never fails: an empty
// text, or no usable font at all, gives an empty image. Results of the same (text, font, colour)
// are cached; a returned reference stays valid for at least the next 1000 distinct renderings
// (the cache forgets its oldest entries beyond that).
const TextImage& RenderText(const std::string& text, const Font& font, uint32_t rgb);

// Checks the font set-up once, before any text is drawn: a FONTCONFIG_FILE the data-file gate
// refuses (a pipe, a device, too large) or that gives no font is dropped with a line on stderr,
// and fontconfig reads the system's configuration instead. Throws gm::Error when no font file
// can be found and opened at all: menus without a letter are no game.
void CheckFonts();

// The file fontconfig chose for a font (for tests and the README); empty when none.
std::string ResolveFontFile(const Font& font);

// The font's size in pixels at 96 dpi: points * 96 / 72, to the nearest pixel, at least 1.
int PixelSize(const Font& font);
// The width in pixels that RenderText would give the text (0 for an empty text).
int MeasureText(const std::string& text, const Font& font);
// The height of one line of text in pixels (what RenderText gives a one-line text).
int LineHeight(const Font& font);

}  // namespace gm::forms
