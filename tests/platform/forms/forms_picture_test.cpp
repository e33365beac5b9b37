/*
 * Feeds bitmap files from the test data to LoadPicture. Files in folder g must load with a pixel
 * array that matches their size; those in b and q may load or fail, but a failure must be an Error
 * whose text holds the path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/error.h"
#include "platform/forms/forms.h"
#include "support/test_data.h"

namespace gm::forms {
namespace {

namespace fs = std::filesystem;

fs::path BmpDir() {
  return gm::test::TestDataDir() / "bmp";
}

TEST(Picture, LoadsEveryGoodBitmapAsOpaqueArgb) {
  GM_REQUIRE_TESTDATA();
  int loaded = 0;
  for (const auto& e : fs::directory_iterator(BmpDir() / "g")) {
    auto pic = LoadPicture(e.path().string());
    EXPECT_GT(pic->width, 0) << e.path();
    EXPECT_EQ(pic->argb.size(), size_t(pic->width) * pic->height) << e.path();
    ++loaded;
  }
  // Keeps the test from passing on an empty folder, where the loop would check nothing.
  EXPECT_GT(loaded, 20);
  // A 24-bit file: every pixel opaque.
  auto rgb24 = LoadPicture((BmpDir() / "g" / "rgb24.bmp").string());
  for (uint32_t p : rgb24->argb) ASSERT_EQ(p >> 24, 255u);
}

TEST(Picture, BadBitmapsFailCleanlyNamingTheFile) {
  GM_REQUIRE_TESTDATA();
  for (const char* folder : {"b", "q"}) {
    for (const auto& e : fs::directory_iterator(BmpDir() / folder)) {
      const std::string path = e.path().string();
      try {
        auto pic = LoadPicture(path);
        // Loading is accepted here too, as long as the array holds width times height pixels.
        EXPECT_EQ(pic->argb.size(), size_t(pic->width) * pic->height) << path;
      } catch (const Error& err) {
        EXPECT_NE(std::string(err.what()).find(path), std::string::npos) << err.what();
      }
    }
  }
  EXPECT_THROW(LoadPicture((BmpDir() / "nothere.bmp").string()), Error);
}

}  // namespace
}  // namespace gm::forms
