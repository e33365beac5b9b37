// The engine's sound set-up and effect buffers, with their step texts.
#include <cstdlib>

#include "engine/BDirectx.h"
#include "engine_test_support.h"
#include "support/test_data.h"

namespace gm::test {
namespace {

using Steps = std::vector<std::string>;

// An empty name gives the folder itself, which the failure cases below use as a file that cannot
// be read.
std::string Wav(const std::string& name) {
  return TestDataFile("wav/" + name);
}

TEST_F(EngineTest, SoundSetUpAnnouncesItsStepsAndSetsTheMembers) {
  BDirectx& e = MakeEngine();
  e.InitDsound70();
  // The order matters: each later step builds on the device created first, and the log must hold
  // nothing else.
  EXPECT_EQ(log.events,
            (Steps{"Attemt4: Creating Directsound", "Attemt4: Setting DirectsoundCooperativeLevel",
                   "Attemt4: Creating primarySoundBuffer", "Attemt4: Creating Directsoundlisner"}));
  EXPECT_TRUE(e.DSOUND70 && e.DsoundPri70 && e.DsoundLis70);
}

TEST_F(EngineTest, SoundSetUpFailuresNameTheirStepAndKeepEarlierMembers) {
  {
    // Creating the device needs no window but setting its cooperative level does, so the set-up
    // stops at the second step with only DSOUND70 set.
    BDirectx& e = MakeEngine();
    e.hWnd(0);
    e.InitDsound70();
    EXPECT_EQ(log.Errors(), Steps{"Error in Setting DirectsoundCooperativeLevel"});
    EXPECT_TRUE(e.DSOUND70);
    EXPECT_FALSE(e.DsoundPri70 || e.DsoundLis70);
  }
  const std::pair<const char*, const char*> cases[] = {
      {"DirectSoundCreate", "Error in Creating Directsound"},
      {"CreateSoundBuffer", "Error in Creating primarySoundBuffer"},
      {"GetDirectSound3DListener", "Error in Creating Directsoundlisner"},
  };
  for (const auto& [op, error] : cases) {
    SCOPED_TRACE(op);
    BDirectx& e = MakeEngine();
    log.Clear();
    plat::ScopedFailPoint fail(op);
    e.InitDsound70();
    EXPECT_EQ(log.Errors(), Steps{error});
    // The listener comes last, so it is unset whichever step fails. The other members depend on
    // the case and are not checked.
    EXPECT_FALSE(e.DsoundLis70);
  }
}

TEST_F(EngineTest, EffectBuffersFromFilesAndTheir3DInterfaces) {
  GM_REQUIRE_TESTDATA();
  BDirectx& e = MakeEngine();
  e.InitDsound70();
  // Drops the four set-up steps, so the log below holds only the two buffer calls.
  log.Clear();
  std::string path = Wav("pcm16_mono_22050.wav");
  plat::SoundBufferPtr b = e.Create2DsBuffromfile70(path);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->Name(), path);
  plat::Sound3DBufferPtr b3 = e.Create3DSBUFfrom2Dbuf70(b);
  ASSERT_TRUE(b3);
  EXPECT_EQ(log.events, (Steps{"Attemt4: Creating 2DSoundBufferFromfile " + path,
                               "Attemt4: Creating 3DSound Buffer"}));
  // The effect flags give every control and a place in 3D.
  b->SetFrequency(11025);
  b->SetPan(-500);
  b->SetVolume(-300);
  b3->SetPosition(1, 2, 3, plat::ds::D3D_IMMEDIATE);
}

TEST_F(EngineTest, EffectFailuresNameTheFile) {
  GM_REQUIRE_TESTDATA();
  BDirectx& e = MakeEngine();
  std::string missing = Wav("no_such_effect.wav");
  // Before the sound set-up there is no device.
  EXPECT_FALSE(e.Create2DsBuffromfile70(missing));
  e.InitDsound70();
  // Starts the count after the early call, so the final comparison covers only the cases below.
  log.Clear();
  // The message keeps the step text; the reader's own reason is kept beside it.
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {missing, missing + ": cannot open the file (No such file or directory)"},
      {Wav("ima_adpcm.wav"), "unsupported WAV format (IMA ADPCM)"},
      {Wav("pcm24_mono_22050.wav"), "unsupported WAV format (24-bit PCM)"},
      {Wav("huge_sizes.wav"), "chunk 'data' of 2147483647 bytes runs past the end"},
      {Wav(""), "is a folder, not a file"},
  };
  // Grows alongside the log, which is not cleared between cases. The comparison at the end
  // therefore proves one Error4 for each failure, in order.
  Steps expected;
  for (const Case& c : cases) {
    EXPECT_FALSE(e.Create2DsBuffromfile70(c.file));
    // A substring search, because the reason may carry more than the part given here, such as the
    // path.
    EXPECT_NE(e.ErrorReason().find(c.reason), std::string::npos) << e.ErrorReason();
    expected.push_back("Error in Creating 2DSoundBufferFromfile " + c.file);
  }
  // A null 2D buffer, as a failed load returns, gives null and an error instead of a crash. This
  // step's text names no file.
  EXPECT_FALSE(e.Create3DSBUFfrom2Dbuf70(nullptr));
  expected.push_back("Error in Creating 3DSound Buffer");
  EXPECT_EQ(log.Errors(), expected);
}

}  // namespace
}  // namespace gm::test
