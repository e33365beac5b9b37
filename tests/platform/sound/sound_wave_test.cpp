// The WAV reader against files made by other programs and against hand-made broken headers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/sound/dsound.h"
#include "support/test_data.h"

namespace gm::plat {
namespace {

// Exercises WaveData::Load on files from the test data folder and WaveData::Parse on images built
// in memory. Riff lays out chunks whose fmt body usually comes from Fmt, ParseBytes hands the
// bytes to the parser under the name "made.wav", and ErrorOf turns a thrown Error into text that
// the tests search. The in-memory tests need nothing on disk, and no test leaves state for
// another.
std::string TestData(const std::string& name) {
  return gm::test::TestDataFile("wav/" + name);
}

// The message of the gm::Error that f throws, or "" when it does not throw.
template <typename F>
std::string ErrorOf(F&& f) {
  // Only Error is caught, so any other exception type escapes and fails the running test. The ""
  // for no throw also fails callers that search for a fragment, since find then gives npos.
  try {
    f();
  } catch (const Error& e) {
    return e.what();
  }
  return "";
}

struct GoodFile {
  const char* name;
  int channels, bits, rate;
  size_t bytes;
};

TEST(WaveData, LoadsEveryPlayableFile) {
  GM_REQUIRE_TESTDATA();
  const GoodFile files[] = {
      {"pcm8_mono_11025.wav", 1, 8, 11025, 3307},
      {"pcm16_mono_22050.wav", 1, 16, 22050, 13230},
      {"pcm16_stereo_44100.wav", 2, 16, 44100, 88200},
  };
  for (const GoodFile& f : files) {
    SCOPED_TRACE(f.name);
    WaveData w = WaveData::Load(TestData(f.name));
    EXPECT_EQ(w.format.formatTag, 1);
    EXPECT_EQ(w.format.channels, f.channels);
    EXPECT_EQ(w.format.bitsPerSample, f.bits);
    EXPECT_EQ(w.format.samplesPerSec, f.rate);
    // For the stereo file a frame is 2 * 16 / 8 = 4 bytes, so a second takes 44100 * 4 = 176400
    // bytes and its 88200 bytes of samples last half a second.
    EXPECT_EQ(w.format.blockAlign, f.channels * f.bits / 8);
    EXPECT_EQ(w.format.avgBytesPerSec, f.rate * f.channels * f.bits / 8);
    EXPECT_EQ(w.samples.size(), f.bytes);
  }
}

TEST(WaveData, RefusesEveryOtherFileNamingItAndTheProblem) {
  GM_REQUIRE_TESTDATA();
  const std::pair<const char*, const char*> files[] = {
      {"pcm24_mono_22050.wav", "unsupported WAV format (24-bit PCM)"},
      {"float32_mono.wav", "unsupported WAV format (32-bit float)"},
      {"ima_adpcm.wav", "unsupported WAV format (IMA ADPCM)"},
      {"ms_adpcm.wav", "unsupported WAV format (Microsoft ADPCM)"},
      {"ulaw.wav", "unsupported WAV format (mu-law)"},
      {"alaw.wav", "unsupported WAV format (A-law)"},
      {"empty.wav", "truncated header"},
      {"truncated_header.wav", "runs past the end"},
      {"truncated_data.wav", "chunk 'data' of 88200 bytes runs past the end"},
      {"huge_sizes.wav", "chunk 'data' of 2147483647 bytes runs past the end"},
      {"garbage.wav", "not a RIFF/WAVE file"},
      {"no_such_file.wav", "cannot open the file"},
  };
  for (const auto& [name, problem] : files) {
    SCOPED_TRACE(name);
    std::string path = TestData(name);
    std::string message = ErrorOf([&] { WaveData::Load(path); });
    // The path and the problem are looked for separately, so the wording around them is free to
    // change.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(problem), std::string::npos) << message;
  }
}

// A hand-made file: "RIFF" size "WAVE" and the given chunks.
struct Chunk {
  // Riff writes the id as it stands, so it must be four characters long; "fmt " needs its trailing
  // space.
  std::string id;
  std::vector<uint8_t> body;
  // Lets a chunk header lie about its length while the real body stays short.
  uint32_t claimedSize = UINT32_MAX;  // UINT32_MAX: the body's size
};

// RIFF numbers are little-endian: 0xFFFE becomes FE FF.
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(x & 0xFF);
  v.push_back(x >> 8);
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back((x >> (8 * i)) & 0xFF);
}

std::vector<uint8_t> Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint16_t blockAlign = 0) {
  // Zero asks for the matching size, 4 for 16-bit stereo. Tests pass their own value to force a
  // mismatch, or where the product would not fit: 65535 channels of 16 bits give 131070, too large
  // for 16 bits.
  if (blockAlign == 0) blockAlign = channels * bits / 8;
  std::vector<uint8_t> v;
  Put16(v, tag);
  Put16(v, channels);
  Put32(v, rate);
  Put32(v, rate * blockAlign);
  Put16(v, blockAlign);
  Put16(v, bits);
  return v;
}

std::vector<uint8_t> Riff(const std::vector<Chunk>& chunks) {
  std::vector<uint8_t> body;
  for (const Chunk& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    Put32(body, c.claimedSize == UINT32_MAX ? c.body.size() : c.claimedSize);
    body.insert(body.end(), c.body.begin(), c.body.end());
    // Chunks start at even offsets and the pad byte is not counted in the chunk's size: the 3-byte
    // LIST body takes 8 + 3 + 1 = 12 bytes in all. The real body decides this, not the claimed
    // size.
    if (c.body.size() % 2) body.push_back(0);
  }
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  // The outer size counts "WAVE" too, hence the 4. It stays true even when a chunk's claimed size
  // is not.
  Put32(file, body.size() + 4);
  file.insert(file.end(), {'W', 'A', 'V', 'E'});
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

WaveData ParseBytes(const std::vector<uint8_t>& bytes) {
  return WaveData::Parse(bytes.data(), bytes.size(), "made.wav");
}

TEST(WaveData, ReadsChunksInAnyOrderSkippingOthersAndTheirPadding) {
  // Data comes before fmt here, so the frame size of 2 * 16 / 8 = 4 bytes is known only after the
  // samples were met. Six bytes then hold one whole frame.
  std::vector<uint8_t> samples = {1, 2, 3, 4, 5, 6};
  WaveData w = ParseBytes(Riff({{"LIST", {9, 9, 9}},  // odd size: one pad byte follows
                                {"data", samples},
                                {"fmt ", Fmt(1, 2, 8000, 16)}}));
  EXPECT_EQ(w.format.channels, 2);
  EXPECT_EQ(w.samples, std::vector<uint8_t>({1, 2, 3, 4}));  // the partial frame is dropped
}

TEST(WaveData, AcceptsExtensiblePcmAndRefusesExtensibleFloat) {
  auto extensible = [](uint16_t subTag, uint16_t bits = 16) {
    // Tag 0xFFFE says that the real format stands in the sub-format, 1 for PCM and 3 for float.
    // The 22 extra bytes are 2 + 4 + 16.
    std::vector<uint8_t> f = Fmt(0xFFFE, 1, 22050, bits);
    Put16(f, 22);      // extra bytes
    Put16(f, bits);    // valid bits
    Put32(f, 4);       // channel mask
    Put16(f, subTag);  // sub-format GUID: tag, then the fixed suffix
    f.insert(f.end(), {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
    return f;
  };
  WaveData w = ParseBytes(Riff({{"fmt ", extensible(1)}, {"data", {0, 0, 1, 1}}}));
  // The caller sees the plain PCM tag, not 0xFFFE.
  EXPECT_EQ(w.format.formatTag, 1);
  EXPECT_EQ(w.samples.size(), 4u);
  EXPECT_NE(ErrorOf([&] {
              ParseBytes(Riff({{"fmt ", extensible(3, 32)}, {"data", {0, 0, 0, 0}}}));
            }).find("unsupported WAV format (32-bit float)"),
            std::string::npos);
}

TEST(WaveData, RefusesBrokenHeaders) {
  // The size 0xFFFFFFF0 is chosen to catch 32-bit sums: that data body starts at byte 44, and 44 +
  // 0xFFFFFFF0 wraps to 28, which would seem to lie inside the file.
  const std::pair<std::vector<uint8_t>, const char*> cases[] = {
      {Riff({{"data", {1, 2}}}), "no fmt chunk"},
      {Riff({{"fmt ", Fmt(1, 1, 8000, 8)}}), "no data chunk"},
      {Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", {}}}), "no sound data"},
      {Riff({{"fmt ", {1, 0, 1, 0}}, {"data", {1}}}), "fmt chunk too short"},
      {Riff({{"fmt ", Fmt(1, 3, 8000, 16)}, {"data", {1}}}), "unsupported WAV format (3 channels)"},
      // The header's fields are unsigned 16-bit numbers, and a float's size is its own.
      {Riff({{"fmt ", Fmt(1, 65535, 8000, 16, 2)}, {"data", {1, 2}}}),
       "unsupported WAV format (65535 channels)"},
      {Riff({{"fmt ", Fmt(1, 1, 8000, 65535, 2)}, {"data", {1, 2}}}),
       "unsupported WAV format (65535-bit PCM)"},
      {Riff({{"fmt ", Fmt(3, 1, 8000, 64)}, {"data", {1, 2, 3, 4, 5, 6, 7, 8}}}),
       "unsupported WAV format (64-bit float)"},
      {Riff({{"fmt ", Fmt(1, 1, 0, 16)}, {"data", {1, 2}}}), "bad sample rate 0"},
      {Riff({{"fmt ", Fmt(1, 2, 8000, 16, 2)}, {"data", {1, 2}}}), "block size 2 does not match"},
      {Riff({{"fmt ", Fmt(1, 1, 8000, 8)}, {"data", {1, 2}, 0xFFFFFFF0u}}), "runs past the end"},
      {Riff({{"fmt ", Fmt(1, 1, 8000, 8), 0x7FFFFFFF}}), "chunk 'fmt ' of 2147483647 bytes"},
  };
  for (const auto& [bytes, problem] : cases) {
    SCOPED_TRACE(problem);
    // C++17 does not let a lambda capture a structured binding by name, so bytes is bound to a new
    // reference.
    std::string message = ErrorOf([&wav = bytes] { ParseBytes(wav); });
    EXPECT_NE(message.find("made.wav: "), std::string::npos) << message;
    EXPECT_NE(message.find(problem), std::string::npos) << message;
  }
}

// Every cut of a good file is either the good file's prefix that still holds a whole header and
// some samples, or a clean error: never a read past the cut (the sanitizer build checks that).
TEST(WaveData, EveryTruncationFailsCleanlyOrReadsInsideTheBytes) {
  std::vector<uint8_t> file =
      Riff({{"fmt ", Fmt(1, 1, 8000, 16)}, {"LIST", {7}}, {"data", std::vector<uint8_t>(40, 3)}});
  // The file has 12 + 24 + 10 + 48 = 94 bytes and its data chunk comes last, so even the longest
  // cut, 93 bytes, holds 39 of the 40 claimed sample bytes and must be refused. The whole file is
  // checked after the loop.
  for (size_t n = 0; n < file.size(); ++n) {
    std::vector<uint8_t> cut(file.begin(), file.begin() + n);  // exact-size heap block
    std::string message = ErrorOf([&] { ParseBytes(cut); });
    EXPECT_FALSE(message.empty()) << "a file cut to " << n << " bytes was accepted";
  }
  EXPECT_EQ(ParseBytes(file).samples.size(), 40u);
}

}  // namespace
}  // namespace gm::plat
