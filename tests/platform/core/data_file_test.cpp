// The data-file gate that every reader of maps, meshes, pictures and sounds goes through, and the
// output files that appear whole or not at all.
#include "platform/core/data_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/core/field_reader.h"
#include "platform/core/output_file.h"
#include "platform/core/printable.h"
#include "platform/core/unique_fd.h"
#include "platform/image/image.h"
#include "platform/sound/dsound.h"
#include "platform/xfile/xfile.h"

namespace fs = std::filesystem;

namespace gm::plat {
namespace {

class DataFileTest : public ::testing::Test {
 protected:
  fs::path dir_ = fs::temp_directory_path() / ("gm_data_file_test_" + std::to_string(getpid()));
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
};

std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const Error& e) {
    return e.what();
  }
  return "(no error)";
}

// Every reader of the game's data, by the name it reads a file under.
struct Reader {
  const char* what;
  std::function<void(const std::string&)> read;
};
constexpr FileLimit kMapLimit{1 << 20, "a map file"};
const Reader kReaders[] = {
    {"map", [](const std::string& p) { plat::FieldReader::Open(p, kMapLimit); }},
    {"mesh", [](const std::string& p) { xfile::ParseFile(p); }},
    {"picture", [](const std::string& p) { LoadImageFile(p); }},
    {"sound", [](const std::string& p) { WaveData::Load(p); }},
};

TEST_F(DataFileTest, EveryReaderRefusesWhatIsNotARegularFileAtOnce) {
  // A FIFO with no writer would block open() for good; a folder opens read-only without
  // complaint; a device reads forever. Each is refused on what was opened, naming the file.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  fs::create_symlink("/dev/zero", dir_ / "zero");
  fs::create_symlink(dir_ / "folder", dir_ / "link_to_folder");
  struct Case {
    const char* name;
    const char* problem;
  };
  const Case cases[] = {
      {"pipe", "is a pipe (FIFO), not a file"},
      {"folder", "is a folder, not a file"},
      {"link_to_folder", "is a folder, not a file"},
      {"zero", "is a device, not a file"},
      {"missing", "cannot open the file (No such file or directory)"},
  };
  for (const Reader& reader : kReaders)
    for (const Case& c : cases) {
      const std::string message = ErrorOf([&] { reader.read(Path(c.name)); });
      EXPECT_NE(message.find(Path(c.name)), std::string::npos) << reader.what << ": " << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << reader.what << ": " << message;
    }
}

TEST_F(DataFileTest, FilesOverTheLimitAreRefusedNamingIt) {
  { std::ofstream(Path("small"), std::ios::binary) << std::string(1000, 'x'); }
  EXPECT_EQ(ReadDataFile(Path("small"), {1000, "a test file"}).size(), 1000u);
  EXPECT_EQ(ErrorOf([&] {
              ReadDataFile(Path("small"), {999, "a test file"});
            }),
            Path("small") + " is 1000 bytes; a test file holds at most 999 bytes.");
  // A sparse file: its size is refused before anything is read.
  { std::ofstream(Path("big.x"), std::ios::binary); }
  fs::resize_file(Path("big.x"), (uint64_t(256) << 20) + 1);
  EXPECT_NE(
      ErrorOf([&] { xfile::ParseFile(Path("big.x")); }).find("a mesh file holds at most 256 MiB"),
      std::string::npos);
  // A file that reports no size still stops at the limit.
  EXPECT_NE(ErrorOf([] {
              ReadDataFile("/proc/self/maps", {16, "a test file"});
            }).find("is over 16 bytes; a test file holds at most 16 bytes."),
            std::string::npos);
  EXPECT_EQ(DescribeBytes(uint64_t(16) << 20), "16 MiB");
  EXPECT_EQ(DescribeBytes(3072), "3 KiB");
  EXPECT_EQ(DescribeBytes(1000), "1000 bytes");
}

// A reader whose limit lets pipes through (a script from the shell's <(...)) reads one to its
// end, within the limit, and gives up on one that stays silent or has no writer.
TEST_F(DataFileTest, APipeTheLimitLetsThroughIsReadWithinItsSizeAndTime) {
  const FileLimit limit{1000, "a test script", 1000};
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  auto writeInto = [&](const std::string& text) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::ofstream(Path("pipe"), std::ios::binary) << text;
      ::_exit(0);
    }
    return child;
  };
  struct Case {
    const char* name;
    std::string written;
    std::string expected;  // the text read, or part of the refusal
  };
  const Case cases[] = {
      {"whole", "at 10 end\n", "at 10 end\n"},
      {"too large", std::string(1001, 'x'), "is over 1000 bytes; a test script holds at most"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const pid_t child = writeInto(c.written);
    std::string got;
    try {
      got = ReadDataFileText(Path("pipe"), limit);
    } catch (const Error& e) {
      got = e.what();
    }
    ::kill(child, SIGKILL);  // the too-large writer may still be waiting to write the rest
    ::waitpid(child, nullptr, 0);
    EXPECT_NE(got.find(c.expected), std::string::npos) << got;
  }
  // No writer at all: refused once the wait is over.
  EXPECT_NE(ErrorOf([&] {
              ReadDataFileText(Path("pipe"), limit);
            }).find("nothing came through the pipe for 1000 ms"),
            std::string::npos);
}

TEST(Printable, QuotesFileBytesAsPrintableAsciiOnly) {
  EXPECT_EQ(Printable("xof 0302txt "), "xof 0302txt ");
  EXPECT_EQ(Printable(std::string("a\0b", 3)), "a\\x00b");
  EXPECT_EQ(Printable("\x1b[2J\xff\xc3\xa9\\\t\r\n"), "\\x1b[2J\\xff\\xc3\\xa9\\\\\\t\\r\\n");
  EXPECT_EQ(Printable(std::string(100, 'a'), 4), "aaaa...");
}

TEST_F(DataFileTest, OutputAppearsWholeOrNotAtAll) {
  const std::string path = Path("out.txt");
  {
    OutputFile file(path);
    file.Write("first ");
    file.Flush();
    EXPECT_FALSE(fs::exists(path));  // only the temporary file holds it so far
    EXPECT_TRUE(fs::exists(file.TemporaryPath()));
    file.Write("second");
    file.Commit();
  }
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "first second");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  {
    OutputFile abandoned(Path("abandoned.txt"));
    abandoned.Write("never committed");
  }
  EXPECT_FALSE(fs::exists(Path("abandoned.txt")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  std::string kept;
  {
    OutputFile cutShort(Path("cut.txt"));
    cutShort.Write("up to here");
    kept = cutShort.TemporaryPath();
    cutShort.KeepTemporary();
  }
  EXPECT_FALSE(fs::exists(Path("cut.txt")));
  EXPECT_EQ(fs::file_size(kept), 10u);
  fs::remove(kept);

  EXPECT_NE(ErrorOf([&] {
              WriteOutputFile(Path("no/such/folder.txt"), "x");
            }).find("no/such/folder.txt: cannot create the file"),
            std::string::npos);
  fs::create_directories(dir_ / "taken");  // a folder where the file should go
  EXPECT_NE(ErrorOf([&] { WriteOutputFile(Path("taken"), "x"); }).find("cannot replace the file"),
            std::string::npos);
}

// Whichever step fails, the file that was there stays as it was and no temporary file is left; the
// error names the file, the step and the system's reason.
TEST_F(DataFileTest, AFailedStepKeepsTheOldFile) {
  const struct {
    const char* point;
    FileWriteError::Step step;
    const char* message;
  } cases[] = {
      {"OutputFile::Create", FileWriteError::Step::Create, "cannot create the file"},
      {"OutputFile::Write", FileWriteError::Step::Write, "cannot write the file"},
      {"OutputFile::Replace", FileWriteError::Step::Replace, "cannot replace the file"},
  };
  const std::string path = Path("kept.txt");
  for (const auto& c : cases) {
    WriteOutputFile(path, "old");
    ScopedFailPoint fail(c.point);
    try {
      WriteOutputFile(path, "new");
      ADD_FAILURE() << c.point << " did not fail";
    } catch (const FileWriteError& e) {
      EXPECT_EQ(e.step, c.step) << c.point;
      EXPECT_EQ(e.error, EIO) << c.point;
      EXPECT_EQ(std::string(e.what()), path + ": " + c.message + " (" + std::strerror(EIO) + ")");
    }
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "old") << c.point;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << c.point;
  }
}

TEST_F(DataFileTest, TheFileGetsTheModeAndTemporaryNameAsked) {
  const mode_t mask = ::umask(027);
  WriteOutputFile(Path("plain.txt"), "x");
  WriteOutputFile(Path("fixed.txt"), "x", {.mode = 0644, .hiddenTemporary = false});
  ::umask(mask);
  EXPECT_EQ(fs::status(Path("plain.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(Path("fixed.txt")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  OutputFile hidden(Path("a.txt"));
  OutputFile beside(Path("b.txt"), {.mode = std::nullopt, .hiddenTemporary = false});
  EXPECT_EQ(fs::path(hidden.TemporaryPath()).filename().string().rfind(".a.txt.", 0), 0u);
  EXPECT_EQ(fs::path(beside.TemporaryPath()).filename().string().rfind("b.txt.", 0), 0u);
}

// A descriptor is closed once, by whoever holds it last, and never after it is given up.
TEST(UniqueFd, TheLastOwnerClosesItOnce) {
  const auto open = [](int fd) { return ::fcntl(fd, F_GETFD) != -1; };
  int fd = -1;
  UniqueFd kept;
  {
    UniqueFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    fd = first.Get();
    ASSERT_TRUE(first.Valid());
    UniqueFd second(std::move(first));
    EXPECT_FALSE(first.Valid());  // NOLINT(bugprone-use-after-move): what a move leaves
    kept = std::move(second);
  }
  EXPECT_TRUE(open(fd));
  EXPECT_TRUE(kept.Close());
  EXPECT_FALSE(open(fd));
  EXPECT_TRUE(kept.Close());  // nothing held: nothing to close

  UniqueFd released(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  const int raw = released.Release();
  released.Reset();
  EXPECT_TRUE(open(raw));
  UniqueFd(raw).Reset();
  EXPECT_FALSE(open(raw));
}

TEST_F(DataFileTest, AFullDiskIsAnErrorAndLeavesNothingBehind) {
  // The file-size limit stands in for a full file system: writes past it fail (with SIGXFSZ
  // ignored, as EFBIG).
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string message =
      ErrorOf([&] { WriteOutputFile(Path("big.png"), std::string(100000, 'x')); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_NE(message.find(Path("big.png") + ": cannot write the file"), std::string::npos)
      << message;
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace gm::plat
