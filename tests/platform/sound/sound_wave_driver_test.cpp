// A WAV played through OpenAL Soft's file-writing `wave` driver lands in its output file. The
// driver is chosen through the environment before OpenAL starts, so each recording runs the
// small player program as a process of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sound/dsound.h"
#include "support/test_data.h"

extern char** environ;

namespace gm::plat {
namespace {

namespace fs = std::filesystem;

std::string TestData(const std::string& name) {
  return gm::test::TestDataFile("wav/" + name);
}

struct Recording {
  int status = -1;
  WaveData wave;  // 16-bit stereo 44,100 Hz; empty when nothing was written
  std::string err;
};

// Runs the player with the given drivers (the wave driver writing to outFile, by default a file
// in a fresh folder; the ALSA driver to a device that is nowhere) and the extra environment;
// returns what it wrote.
Recording Record(const std::vector<std::string>& args, const std::string& drivers = "wave",
                 const std::string& outFile = "", const std::vector<std::string>& extraEnv = {}) {
  char dirTemplate[] = "/tmp/gm_sound_XXXXXX";
  fs::path dir = mkdtemp(dirTemplate);
  fs::path conf = dir / "alsoft.conf", out = outFile.empty() ? dir / "out.wav" : fs::path(outFile);
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                         "frequency=44100\nhrtf=false\n[alsa]\ndevice=gm-no-such-device\n"
                         "[wave]\nfile="
                      << out.string() << "\n";
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string v = *e;
    if (v.rfind("ALSOFT_", 0) != 0) env.push_back(v);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  env.push_back("ALSOFT_DRIVERS=" + drivers);
  env.push_back("ALSOFT_CONF=" + conf.string());
  std::vector<std::string> argv = {GM_SOUND_WAVE_RENDER};
  argv.insert(argv.end(), args.begin(), args.end());
  auto pointers = [](std::vector<std::string>& v) {
    std::vector<char*> p;
    for (auto& s : v) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  auto argp = pointers(argv), envp = pointers(env);
  Recording r;
  const fs::path err = dir / "stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream errText(err);
  r.err.assign(std::istreambuf_iterator<char>(errText), {});
  if (r.status == 0 && outFile.empty() && fs::exists(out)) r.wave = WaveData::Load(out.string());
  fs::remove_all(dir);
  return r;
}

int16_t Sample(const WaveData& w, size_t frame, int channel) {
  size_t i = (frame * 2 + channel) * 2;
  return static_cast<int16_t>(w.samples[i] | (w.samples[i + 1] << 8));
}

struct Loudness {
  double seconds = 0;          // first to last sample above the noise floor
  double left = 0, right = 0;  // energy of each channel
  int peak = 0;
};

Loudness Measure(const WaveData& w) {
  Loudness l;
  size_t frames = w.samples.size() / 4, first = frames, last = 0;
  for (size_t f = 0; f < frames; ++f) {
    int a = Sample(w, f, 0), b = Sample(w, f, 1);
    l.left += double(a) * a;
    l.right += double(b) * b;
    int m = std::max(std::abs(a), std::abs(b));
    l.peak = std::max(l.peak, m);
    if (m > 200) {
      first = std::min(first, f);
      last = f;
    }
  }
  if (first < frames) l.seconds = double(last - first + 1) / w.format.samplesPerSec;
  return l;
}

TEST(SoundWaveDriver, RecordedEffectHasTheFilesLengthAndIsNotSilent) {
  GM_REQUIRE_TESTDATA();
  Recording r = Record({TestData("pcm16_mono_22050.wav")});
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.wave.format.channels, 2);
  ASSERT_EQ(r.wave.format.bitsPerSample, 16);
  ASSERT_EQ(r.wave.format.samplesPerSec, 44100);
  WaveData source = WaveData::Load(TestData("pcm16_mono_22050.wav"));
  double expected = double(source.samples.size() / 2) / source.format.samplesPerSec;
  Loudness l = Measure(r.wave);
  EXPECT_GT(l.peak, 2000);
  EXPECT_NEAR(l.seconds, expected, 0.02);
  EXPECT_GE(double(r.wave.samples.size() / 4) / 44100, expected);
}

TEST(SoundWaveDriver, ThreeDPositionToTheRightIsLouderOnTheRight) {
  GM_REQUIRE_TESTDATA();
  Recording right = Record({TestData("pcm16_mono_22050.wav"), "2", "0", "0"});
  Recording left = Record({TestData("pcm16_mono_22050.wav"), "-2", "0", "0"});
  ASSERT_EQ(right.status, 0);
  ASSERT_EQ(left.status, 0);
  Loudness r = Measure(right.wave), l = Measure(left.wave);
  EXPECT_GT(r.right, 2 * r.left);
  EXPECT_GT(l.left, 2 * l.right);
}

// No driver opens a device: the effect still loads, plays and ends, on a silent device, and one
// line says so.
TEST(SoundWaveDriver, NoSoundDevicePlaysSilentlyWithOneWarning) {
  GM_REQUIRE_TESTDATA();
  Recording r = Record({TestData("pcm8_mono_11025.wav")}, "no-such-driver");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.wave.samples.empty());
  EXPECT_EQ(r.err,
            "ghostmaze: no sound device (OpenAL Soft opened no device with "
            "ALSOFT_DRIVERS=no-such-driver); playing without sound\n");
}

// OpenAL Soft's log and ALSA's messages (OpenAL Soft plays through ALSA) stay quiet unless the
// player asks for them with ALSOFT_LOGLEVEL: only the game's own line is left. The game's own
// sound is enough here: nothing is played.
TEST(SoundWaveDriver, TheSoundLibrariesKeepQuietUnlessAskedTo) {
  const std::string sound = std::string(std::getenv("GHOSTMAZE_APP_DIR")) + "/Audio/Ding.wav";
  const std::string ours =
      "ghostmaze: no sound device (OpenAL Soft opened no device with ALSOFT_DRIVERS=alsa); "
      "playing without sound\n";
  const Recording quiet = Record({sound}, "alsa");
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, ours);

  const Recording asked = Record({sound}, "alsa", "", {"ALSOFT_LOGLEVEL=3"});
  EXPECT_EQ(asked.status, 0) << asked.err;
  EXPECT_NE(asked.err.find("AL lib: "), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find("ALSA lib "), std::string::npos) << asked.err;
  EXPECT_NE(asked.err.find(ours), std::string::npos) << asked.err;
}

// The device goes away while playing (the wave driver cannot write its file): the effect ends
// as if it had played, and one line says so.
TEST(SoundWaveDriver, ALostDeviceGoesOnSilentlyWithOneWarning) {
  GM_REQUIRE_TESTDATA();
  Recording r = Record({TestData("pcm16_mono_22050.wav")}, "wave", "/dev/full");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ghostmaze: no sound device (the sound device was lost); playing without "
                       "sound\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace gm::plat
