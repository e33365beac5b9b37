// The synthesised effects: 16-bit PCM mono at 22,050 Hz as our reader takes them, of the
// intended lengths, loud enough, never clipping, and silent at both ends (no clicks).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sound/dsound.h"

namespace {

struct Effect {
  const char* file;
  double minSeconds, maxSeconds;
};

TEST(GeneratedSounds, AreCleanShortPcmEffects) {
  const Effect effects[] = {{"Intro.wav", 1.7, 2.5},
                            {"Ding.wav", 0.25, 0.35},
                            {"Eaten.wav", 0.8, 2.0},
                            {"Complete.wav", 1.0, 2.0}};
  for (const Effect& e : effects) {
    SCOPED_TRACE(e.file);
    const auto wav = gm::plat::WaveData::Load(std::string(std::getenv("GHOSTMAZE_APP_DIR")) +
                                              "/Audio/" + e.file);
    EXPECT_EQ(wav.format.formatTag, 1);
    EXPECT_EQ(wav.format.channels, 1);
    EXPECT_EQ(wav.format.samplesPerSec, 22050);
    EXPECT_EQ(wav.format.bitsPerSample, 16);
    const size_t n = wav.samples.size() / 2;
    const double seconds = double(n) / 22050;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    int peak = 0;
    for (size_t i = 0; i < n; ++i) {
      int16_t s;
      std::memcpy(&s, &wav.samples[2 * i], 2);
      peak = std::max(peak, std::abs(int(s)));
      if (i < 20 || i + 20 >= n) {
        EXPECT_LT(std::abs(int(s)), 2000) << "sample " << i;
      }
    }
    EXPECT_GT(peak, 20000);
    EXPECT_LT(peak, 32000);
  }
}

}  // namespace
