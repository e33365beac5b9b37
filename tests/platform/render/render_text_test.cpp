// Text on the back buffer: it lands on the presented frame at its position and in its colour,
// is clipped at the edges, and an unchanged text renders no glyphs again.
#include <gtest/gtest.h>

#include "platform/ddraw/surfaces.h"
#include "support/render_fixture.h"

namespace gm::plat::test {
namespace {

struct Extent {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};

Extent ExtentOf(const std::vector<uint32_t>& px, int w, int h, uint32_t colour) {
  Extent e;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (Near(px[static_cast<size_t>(y) * w + x], colour, 40)) {
        e.minX = std::min(e.minX, x);
        e.minY = std::min(e.minY, y);
        e.maxX = std::max(e.maxX, x);
        e.maxY = std::max(e.maxY, y);
        ++e.count;
      }
  return e;
}

TEST(RenderText, DrawnTextAppearsOnThePresentedFrame) {
  Display d(200, 100);
  d.scene->SetSceneBackground(0x000080);
  d.viewport->Clear(rm::CLEAR_TARGET | rm::CLEAR_ZBUFFER);
  d.viewport->Render(d.scene);
  d.back->SetFont(forms::Font{"Comic Sans MS", 15, true});
  d.back->SetForeColor(0xFFFF00);
  d.back->DrawText(30, 20, "Coins left: 12", false);
  d.Present();
  auto px = d.primary->ReadPixels();
  ASSERT_EQ(px.size(), 200u * 100u);
  Extent e = ExtentOf(px, 200, 100, 0xFFFF00);
  ASSERT_GT(e.count, 20);
  EXPECT_GE(e.minX, 30);
  EXPECT_LE(e.minX, 36);
  EXPECT_GE(e.minY, 20);
  EXPECT_LE(e.minY, 32);
  EXPECT_GT(e.maxX, 100);                        // a long line of text, left to right
  EXPECT_TRUE(Near(px[5 * 200 + 5], 0x000080));  // the background around it is untouched
}

TEST(RenderText, TextIsClippedAtTheEdgesAndCachedWhileUnchanged) {
  Display d(120, 60);
  auto* surface = dynamic_cast<RenderSurface*>(d.back.get());
  ASSERT_NE(surface, nullptr);
  d.back->SetFont(forms::Font{"Comic Sans MS", 100, true});
  d.back->SetForeColor(0xFFFFFF);
  d.Frame();
  d.back->DrawText(-40, -50, "COMPLETE", false);  // starts left of and above the surface
  int renders = surface->TextGlyphRenders();
  for (int frame = 0; frame < 3; ++frame) {
    d.Frame();
    d.back->DrawText(-40, -50, "COMPLETE", false);
  }
  EXPECT_EQ(surface->TextGlyphRenders(), renders);
  d.back->SetForeColor(0xFF0000);  // a new colour is a new text
  d.back->DrawText(-40, -50, "COMPLETE", false);
  EXPECT_EQ(surface->TextGlyphRenders(), renders + 1);
  d.back->DrawText(1000, 1000, "far outside", false);  // nothing to draw, nothing breaks
}

}  // namespace
}  // namespace gm::plat::test
