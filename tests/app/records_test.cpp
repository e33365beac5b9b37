// Best times: the file's text both ways (a damaged line is skipped, names that need escapes read
// back), the time's format, and a session keeping only a better time, atomically on disk.
#include "app/records.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/failpoint.h"

namespace gm::app {
namespace {

namespace fs = std::filesystem;

TEST(Records, TimesShowMinutesSecondsAndTenthsCut) {
  // Tenths are cut, not rounded: 59990 ms gives 59 s and 9 tenths, where rounding would show
  // 1:00.0 too early. Minutes run on past 59, so an hour is 60:00.0.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0:00.0"},     {99, "0:00.0"},    {100, "0:00.1"},      {59990, "0:59.9"},
      {60000, "1:00.0"}, {83450, "1:23.4"}, {3600000, "60:00.0"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(FormatRoundTime(ms), text) << ms;
  // The folder is dropped from the key, so a map keeps its record wherever it is opened from.
  EXPECT_EQ(RecordKeyOf("/usr/share/ghostmaze/Maps/Map1.mzr"), "Map1.mzr");
  EXPECT_EQ(RecordKeyOf("random-maze:LARGE"), "RANDOM MAZE LARGE");
}

TEST(Records, TheFileReadsBackAndABadLineIsSkipped) {
  // One name holds " = " itself, so reading it back proves that the name and the time are split at
  // the right place.
  const BestTimes best{{"Map1.mzr", 83450}, {"a = b.mzr", 10}, {"RANDOM MAZE SMALL", 20000}};
  std::vector<std::string> problems;
  EXPECT_EQ(ParseRecords(FormatRecords(best), problems), best);
  EXPECT_TRUE(problems.empty());

  // Only Hall.mzr survives: "fast" is no number and -5 is negative, one problem each, while the
  // entry under [other] is passed over without a report.
  const BestTimes read = ParseRecords(
      "[best]\nHall.mzr = 1200\nQuick.mzr = fast\nLate.mzr = -5\n\n[other]\nMap1.mzr = 1\n",
      problems);
  EXPECT_EQ(read, (BestTimes{{"Hall.mzr", 1200}}));
  // An assertion that stops the test, since the next line indexes problems.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("line 3"), std::string::npos) << problems[0];
}

TEST(Records, ASessionKeepsOnlyABetterTimeAndWritesItAtOnce) {
  const fs::path folder = fs::temp_directory_path() / "ghostmaze-records-test";
  // Clears what an aborted earlier run may have left; a stored time would break the empty first
  // answer below.
  fs::remove_all(folder);
  {
    RecordsSession session(folder.string());
    EXPECT_EQ(session.BestOf("x/Map1.mzr"), "");
    EXPECT_EQ(session.Complete("x/Map1.mzr", 83450), "TIME 1:23.4 NEW BEST");
    EXPECT_EQ(session.Complete("x/Map1.mzr", 90000), "TIME 1:30.0 BEST 1:23.4");
    EXPECT_EQ(session.Complete("random-maze:SMALL", 5000), "TIME 0:05.0 NEW BEST");
    EXPECT_EQ(session.Complete("x/Map1.mzr", 80000), "TIME 1:20.0 NEW BEST");
  }
  // A second session has only the disk to learn from, so these answers show what was really saved.
  RecordsSession again(folder.string());
  EXPECT_EQ(again.BestOf("elsewhere/Map1.mzr"), "1:20.0");
  EXPECT_EQ(again.BestOf("random-maze:SMALL"), "0:05.0");
  EXPECT_EQ(again.BestOf("random-maze:LARGE"), "");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, 1) << "no temporary file is left";
  fs::remove_all(folder);
}

// A best time that cannot be written is said on stderr; the round still shows it, and the file
// keeps the times it had.
TEST(Records, ABestTimeThatCannotBeWrittenIsSaidAndTheOldFileStays) {
  const fs::path folder = fs::temp_directory_path() / "ghostmaze-records-fail-test";
  fs::remove_all(folder);
  RecordsSession session(folder.string());
  EXPECT_EQ(session.Complete("x/Map1.mzr", 83450), "TIME 1:23.4 NEW BEST");
  {
    // Armed only after the first time is on disk, and only for this block.
    plat::ScopedFailPoint fail("OutputFile::Write");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(session.Complete("x/Map1.mzr", 80000), "TIME 1:20.0 NEW BEST");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ghostmaze: " + (folder / "records.ini").string() +
                  ": cannot write it: " + std::strerror(EIO) + "; the new best time is not kept\n");
  }
  // The first session is still alive here; a new one reads the file, which must still hold 83450
  // ms.
  EXPECT_EQ(RecordsSession(folder.string()).BestOf("x/Map1.mzr"), "1:23.4");
  fs::remove_all(folder);
}

}  // namespace
}  // namespace gm::app
