/*
 * Turns a menu screenshot into a pass or a readable failure text. The pixels become an image that
 * is saved first, so a picture to look at exists whatever the outcome. Then either that image
 * replaces the reference, or the reference is loaded and compared pixel by pixel.
 */
#include "screenshot_compare.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "platform/image/image.h"

namespace gm::testing {

namespace {

int Channel(uint32_t px, int shift) {
  return static_cast<int>((px >> shift) & 0xFF);
}

}  // namespace

bool UpdatingExpected() {
  const char* env = std::getenv("GHOSTMAZE_UPDATE_EXPECTED");
  return env && std::strcmp(env, "1") == 0;
}

std::string CompareWithExpected(const std::string& name, const std::vector<uint32_t>& px, int w,
                                int h, int channelTolerance, double maxBadFraction) {
  namespace fs = std::filesystem;
  plat::Image actual;
  actual.width = w;
  actual.height = h;
  actual.argb.reserve(px.size());
  // Forces alpha to opaque, since the input leaves that byte unset; the comparison ignores it.
  for (uint32_t p : px) actual.argb.push_back(0xFF000000u | p);
  const fs::path actualDir = fs::path(GHOSTMAZE_MENU_ACTUAL_DIR);
  fs::create_directories(actualDir);
  plat::SaveImageFile((actualDir / (name + ".png")).string(), actual);

  const fs::path expectedPath = fs::path(GHOSTMAZE_MENU_EXPECTED_DIR) / (name + ".png");
  if (UpdatingExpected()) {
    fs::create_directories(expectedPath.parent_path());
    plat::SaveImageFile(expectedPath.string(), actual);
    return "";
  }
  plat::Image expected;
  try {
    expected = plat::LoadImageFile(expectedPath.string());
  } catch (const std::exception& e) {
    return std::string("no reference: ") + e.what() + " (run with GHOSTMAZE_UPDATE_EXPECTED=1)";
  }
  // Must come before the loop, which uses one index for both images. The length of px itself is
  // not checked: the caller has to pass w * h pixels.
  if (expected.width != w || expected.height != h)
    return "size " + std::to_string(w) + "x" + std::to_string(h) + ", reference " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  long bad = 0;
  int firstX = -1, firstY = -1;
  for (int i = 0; i < w * h; ++i) {
    // Blue, green, red. The break counts a pixel once, however many channels are off.
    for (int shift : {0, 8, 16}) {
      if (std::abs(Channel(px[i], shift) - Channel(expected.argb[i], shift)) > channelTolerance) {
        if (bad == 0) firstX = i % w, firstY = i / w;
        ++bad;
        break;
      }
    }
  }
  // With the default 0.01, a 100x100 picture passes with 100 bad pixels and fails with 101.
  if (bad <= maxBadFraction * w * h) return "";
  return std::to_string(bad) + " of " + std::to_string(w * h) + " pixels differ, the first at (" +
         std::to_string(firstX) + ", " + std::to_string(firstY) + "); see " +
         (actualDir / (name + ".png")).string();
}

}  // namespace gm::testing
