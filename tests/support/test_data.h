// Files made by other programs (BMP, WAV, .x) that the readers' tests sweep. They are not part of
// the repository: the build points GHOSTMAZE_TESTDATA at GHOSTMAZE_TESTDATA_DIR (../shared/testdata
// beside the clone unless configured otherwise). A clone without them skips exactly the tests
// that read them, each saying why, and runs them as soon as the folder is there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace gm::test {

// The folder GHOSTMAZE_TESTDATA names, or an empty path when it is unset or not a folder.
inline std::filesystem::path TestDataDir() {
  const char* dir = std::getenv("GHOSTMAZE_TESTDATA");
  if (dir == nullptr || *dir == '\0') return {};
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {};
  return dir;
}

// A file of the test data by its path inside the folder, such as "wav/pcm8_mono_11025.wav".
inline std::string TestDataFile(const std::string& relative) {
  return (TestDataDir() / relative).string();
}

// Why a test that needs the test data did not run.
inline std::string NoTestDataReason() {
  const char* dir = std::getenv("GHOSTMAZE_TESTDATA");
  const std::string where = dir != nullptr && *dir != '\0' ? dir : "(GHOSTMAZE_TESTDATA is unset)";
  return "no test data at " + where +
         ": the files made by other programs are not in the repository; configure with "
         "-DGHOSTMAZE_TESTDATA_DIR=<folder> to run this test";
}

}  // namespace gm::test

// Skips the current test, from its body or its fixture's SetUp, when the test data is absent.
#define GM_REQUIRE_TESTDATA()                                                              \
  do {                                                                                     \
    if (::gm::test::TestDataDir().empty()) GTEST_SKIP() << ::gm::test::NoTestDataReason(); \
  } while (0)
