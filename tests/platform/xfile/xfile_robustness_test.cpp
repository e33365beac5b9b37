// Cut, flipped and random input: every outcome is a parse or a gm::Error naming the file, never a
// crash, a read outside the buffer (the sanitizer build watches) or another kind of exception.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/xfile/xfile.h"
#include "support/test_data.h"
#include "xfile_scenes.h"

namespace gm::plat::xfile {
namespace {

std::vector<uint8_t> ReadTestFile(const std::string& name) {
  std::ifstream in(gm::test::TestDataFile("x/" + name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses a copy of the bytes in a buffer of exactly their size, so any overread is caught.
// Returns false when it failed with a proper gm::Error.
bool ParsesOrFailsCleanly(const std::vector<uint8_t>& bytes, bool& parsed) {
  std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() ? bytes.size() : 1]);
  std::copy(bytes.begin(), bytes.end(), exact.get());
  try {
    Parse(exact.get(), bytes.size(), "cut.x");
    parsed = true;
    return true;
  } catch (const gm::Error& e) {
    parsed = false;
    return std::string(e.what()).rfind("cut.x: ", 0) == 0;
  }
}

// Scenes written by our own test helpers, in the binary and the compressed form.
std::vector<std::vector<uint8_t>> OwnSamples() {
  std::vector<uint8_t> text = xfile_test::Bytes(xfile_test::kSceneText);
  return {xfile_test::SceneBinary(), xfile_test::Compress(text, 128)};
}

// The same cube as written by another program, in the text, binary and compressed form.
std::vector<std::vector<uint8_t>> TestDataSamples() {
  return {ReadTestFile("test_cube_text.x"), ReadTestFile("test_cube_binary.x"),
          ReadTestFile("test_cube_compressed.x")};
}

void ExpectEveryTruncationFailsCleanly(const std::vector<std::vector<uint8_t>>& samples) {
  for (const auto& whole : samples) {
    ASSERT_GT(whole.size(), 100u);
    for (size_t n = 0; n < whole.size(); ++n) {
      bool parsed = false;
      // A cut between two top-level objects may parse; anything else fails with a message.
      ASSERT_TRUE(ParsesOrFailsCleanly({whole.begin(), whole.begin() + n}, parsed)) << n;
    }
  }
}

// Overwrites one to four bytes past the 16-byte header, 400 times a sample.
void ExpectFlippedBytesFailCleanly(const std::vector<std::vector<uint8_t>>& samples,
                                   std::mt19937& rng) {
  for (const auto& whole : samples) {
    ASSERT_GT(whole.size(), 16u);
    for (int round = 0; round < 400; ++round) {
      std::vector<uint8_t> bytes = whole;
      int flips = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < flips; ++i) {
        size_t at = 16 + rng() % (bytes.size() - 16);
        bytes[at] = static_cast<uint8_t>(rng());
      }
      bool parsed = false;
      ASSERT_TRUE(ParsesOrFailsCleanly(bytes, parsed)) << round;
    }
  }
}

TEST(XFileRobustness, EveryTruncationFailsCleanly) {
  ExpectEveryTruncationFailsCleanly(OwnSamples());
}

TEST(XFileRobustness, EveryTruncationOfTestDataFailsCleanly) {
  GM_REQUIRE_TESTDATA();
  ExpectEveryTruncationFailsCleanly(TestDataSamples());
}

TEST(XFileRobustness, FlippedBytesAndGarbageFailCleanly) {
  std::mt19937 rng(12345);
  ExpectFlippedBytesFailCleanly(OwnSamples(), rng);
  for (const char* header :
       {"xof 0303txt 0032", "xof 0303bin 0032", "xof 0303bin 0064", "xof 0303bzip0032"}) {
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> bytes(header, header + 16);
      size_t n = rng() % 600;
      for (size_t i = 0; i < n; ++i) bytes.push_back(static_cast<uint8_t>(rng()));
      bool parsed = false;
      ASSERT_TRUE(ParsesOrFailsCleanly(bytes, parsed)) << header << " " << round;
    }
  }
}

TEST(XFileRobustness, FlippedBytesInTestDataFailCleanly) {
  GM_REQUIRE_TESTDATA();
  std::mt19937 rng(12345);
  ExpectFlippedBytesFailCleanly(TestDataSamples(), rng);
}

// Each was once read as a mesh: coordinates of 3e38, NaN and infinity, a file of no mesh, version
// 9999, textures outside the mesh's folder, a 100,000-byte texture name, more vertices than a
// file may hold. The fuzz runs replay them; here each must be refused naming its file, briefly.
TEST(XFileRobustness, TheFuzzRegressionsAreRefusedCleanly) {
  namespace fs = std::filesystem;
  int files = 0;
  for (const auto& e : fs::directory_iterator(GM_FUZZ_REGRESSIONS "/xfile")) {
    const std::string name = e.path().filename().string();
    std::ifstream in(e.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    try {
      Parse(bytes.data(), bytes.size(), name);
      ADD_FAILURE() << name << " parsed";
    } catch (const gm::Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
      EXPECT_LT(std::string(e.what()).size(), name.size() + 120) << name;
    }
    ++files;
  }
  EXPECT_GE(files, 9);
}

}  // namespace
}  // namespace gm::plat::xfile
