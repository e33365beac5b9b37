// A window's pixels in memory: the controls are painted here, then copied to the window surface
// (software windows) or drawn as a texture (the OpenGL window).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/forms.h"

namespace gm::forms {

// A picture like any other (plat::Image), always opaque.
struct Canvas : plat::Image {
  void Resize(int w, int h);
  // Fills r (clipped to the canvas) with an opaque colour.
  void Fill(const Bounds& r, Color c);
  // Blends 0xAARRGGBB pixels with their top-left at (x, y), clipped to clip and the canvas.
  void Blend(const uint32_t* picture, int w, int h, int x, int y, const Bounds& clip);
};

// The lines a label shows: its caption broken at explicit line breaks and, where a line is wider
// than width, before the word that does not fit (a single word wider than width stays whole).
std::vector<std::string> WrapCaption(const std::string& caption, const Font& font, int width);

// The caption on one line (line breaks as spaces) as wide as width at most: whole when it fits,
// else cut at a character boundary and ended with "…".
std::string FitOnOneLine(const std::string& caption, const Font& font, int width);

// A digest of everything PaintControls draws (sizes, colours, captions, fonts, values, the
// pictures shown), so that a window repaints only when it would look different.
uint64_t PaintFingerprint(Color windowBack, int width, int height,
                          const std::vector<std::unique_ptr<Control>>& controls);

// Paints the window's background and then every visible control, in the order given.
void PaintControls(Canvas& canvas, Color windowBack,
                   const std::vector<std::unique_ptr<Control>>& controls);

}  // namespace gm::forms
