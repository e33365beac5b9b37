// The sound device, primary buffer, listener and effect buffers on OpenAL Soft's null driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/sound/dsound.h"
#include "support/test_data.h"

namespace gm::plat {
namespace {

std::string TestData(const std::string& name) {
  return gm::test::TestDataFile("wav/" + name);
}

// The controls an effect needs must be asked for when it is created: without its flag a setter
// throws, as the plain buffer further down shows.
constexpr int32_t kEffectFlags = ds::BCAPS_STATIC | ds::BCAPS_CTRL3D | ds::BCAPS_CTRLFREQUENCY |
                                 ds::BCAPS_CTRLPAN | ds::BCAPS_CTRLVOLUME;

// The format of a blank buffer: 8-bit mono at 8,000 Hz, one byte a sample.
WaveFormat Pcm8Mono8000() {
  // One channel of 8 bits makes a block of 1 byte, so byte counts and positions are also sample
  // counts, and 8,000 of them last one second.
  WaveFormat pcm;
  pcm.formatTag = 1;
  pcm.channels = 1;
  pcm.samplesPerSec = 8000;
  pcm.bitsPerSample = 8;
  pcm.blockAlign = 1;
  return pcm;
}

// Names passed to the play listener, in call order. The list is global and keeps its entries
// between tests, so a test clears it before counting.
std::vector<std::string> gPlayed;
void RecordPlay(const std::string& name) {
  gPlayed.push_back(name);
}

// Gives each test its own device, with the cooperative level already set so that buffers can be
// created.
class SoundDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ds_ = DirectSoundCreate("");
    ds_->SetCooperativeLevel(1, ds::SCL_PRIORITY);
  }
  void TearDown() override {
    // The listener and the fail points are set through free functions and not on the device, so
    // they would carry over into the next test.
    SetPlayListener(nullptr);
    DisarmAllFailPoints();
  }
  SoundBufferPtr Effect(const std::string& file, int32_t flags = kEffectFlags) {
    WaveFormat format;
    // Size 0 leaves the length to the file. The format the call fills in is dropped here.
    return ds_->CreateSoundBufferFromFile(TestData(file), {flags, 0}, format);
  }
  DirectSoundPtr ds_;
};

TEST_F(SoundDevice, PrimaryBufferGivesAListenerThatTakesPositionAndOrientation) {
  WaveFormat empty;
  SoundBufferPtr primary =
      ds_->CreateSoundBuffer({ds::BCAPS_PRIMARYBUFFER | ds::BCAPS_CTRL3D, 0}, empty);
  Sound3DListenerPtr listener = primary->GetDirectSound3DListener();
  ASSERT_NE(listener, nullptr);
  listener->SetPosition(1, 2, 3, ds::D3D_IMMEDIATE);
  listener->SetOrientation(0, 0, 1, 0, 1, 0, ds::D3D_IMMEDIATE);
  // A front vector of length zero points nowhere, so the orientation is refused.
  EXPECT_THROW(listener->SetOrientation(0, 0, 0, 0, 1, 0, ds::D3D_IMMEDIATE), Error);
  // The primary buffer stands for the listener and has no place of its own in space; effect
  // buffers are the reverse.
  EXPECT_THROW(primary->GetDirectSound3DBuffer(), Error);
  // Without 3D control the primary buffer has no listener.
  SoundBufferPtr flat = ds_->CreateSoundBuffer({ds::BCAPS_PRIMARYBUFFER, 0}, empty);
  EXPECT_THROW(flat->GetDirectSound3DListener(), Error);
}

TEST_F(SoundDevice, EffectFromFileReportsItsFormatAndPlaysOnceEachCall) {
  GM_REQUIRE_TESTDATA();
  WaveFormat format;
  SoundBufferPtr b =
      ds_->CreateSoundBufferFromFile(TestData("pcm16_mono_22050.wav"), {kEffectFlags, 0}, format);
  EXPECT_EQ(format.samplesPerSec, 22050);
  EXPECT_EQ(format.bitsPerSample, 16);
  EXPECT_EQ(b->GetFormat().channels, 1);
  EXPECT_EQ(b->Name(), TestData("pcm16_mono_22050.wav"));
  EXPECT_FALSE(b->IsPlaying());

  SetPlayListener(RecordPlay);
  gPlayed.clear();
  b->Play(ds::BPLAY_DEFAULT);
  EXPECT_TRUE(b->IsPlaying());
  b->Play(ds::BPLAY_DEFAULT);  // still playing: plays on, but the call counts
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->PlayCount(), 2);
  // The listener hears each call to Play, including the one made while the effect was already
  // sounding.
  EXPECT_EQ(gPlayed, std::vector<std::string>(2, b->Name()));

  // Played once, not looping: the 0.3 s effect ends by itself.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The deadline keeps a stuck device from hanging the test; the check after the loop tells which
  // of the two conditions ended it.
  while (b->IsPlaying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(b->IsPlaying());
  b->Play(ds::BPLAY_DEFAULT);
  b->Stop();
  EXPECT_FALSE(b->IsPlaying());
}

// The old API let a buffer that is still playing play on when started again: a Ding taken
// during a Ding is not cut short. Once it has ended, a play starts from the beginning.
TEST_F(SoundDevice, PlayingAgainWhilePlayingPlaysOnFromWhereItIs) {
  WaveFormat pcm = Pcm8Mono8000();
  // At one byte a sample this is 240,000 bytes. The length outlasts the 10 s wait below, so the
  // buffer cannot run out before it is played again.
  SoundBufferPtr b = ds_->CreateSoundBuffer({kEffectFlags, 8000 * 30}, pcm);  // 30 s of silence
  EXPECT_EQ(b->GetCurrentPosition(), 0);
  b->Play(ds::BPLAY_DEFAULT);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Position 800 is 0.1 s into the sound, far enough from 0 to tell playing on from starting over.
  while (b->GetCurrentPosition() < 800 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Read before the second Play: a restart would put the position below this value, playing on
  // cannot.
  const int32_t before = b->GetCurrentPosition();
  ASSERT_GE(before, 800) << "the null device does not play";
  b->Play(ds::BPLAY_DEFAULT);
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_GE(b->GetCurrentPosition(), before);
  EXPECT_EQ(b->PlayCount(), 2);

  b->Stop();
  b->Play(ds::BPLAY_DEFAULT);
  // After Stop the sound starts over. As the earlier position was at least 800, the new one has
  // about 0.1 s of play before it could reach that.
  EXPECT_LT(b->GetCurrentPosition(), before);
}

TEST_F(SoundDevice, ControlsTakeTheirRangesAndNeedTheirFlags) {
  GM_REQUIRE_TESTDATA();
  SoundBufferPtr b = Effect("pcm8_mono_11025.wav");
  b->SetFrequency(22050);
  b->SetFrequency(0);  // the file's own rate
  // Pan runs from -10000 to 10000 and volume from -10000 to 0, where 0 is the loudest. The refused
  // values 10001 and 1 lie one step outside.
  b->SetPan(-10000);
  b->SetPan(2500);
  b->SetVolume(0);
  b->SetVolume(-10000);
  // 50 is below the lowest rate, although 0 is accepted because of its special meaning.
  EXPECT_THROW(b->SetFrequency(50), Error);
  EXPECT_THROW(b->SetPan(10001), Error);
  EXPECT_THROW(b->SetVolume(1), Error);
  EXPECT_THROW(b->GetDirectSound3DListener(), Error);

  // The same file without the control flags: even values that are in range, such as pan 0, are
  // refused.
  SoundBufferPtr plain = Effect("pcm8_mono_11025.wav", ds::BCAPS_STATIC);
  EXPECT_THROW(plain->SetFrequency(22050), Error);
  EXPECT_THROW(plain->SetPan(0), Error);
  EXPECT_THROW(plain->SetVolume(0), Error);
  EXPECT_THROW(plain->GetDirectSound3DBuffer(), Error);
}

TEST_F(SoundDevice, ThreeDInterfaceTakesPositionAndVelocityAndOutlivesTheBuffer) {
  GM_REQUIRE_TESTDATA();
  SoundBufferPtr b = Effect("pcm16_stereo_44100.wav");
  Sound3DBufferPtr b3 = b->GetDirectSound3DBuffer();
  // The odd start values show that GetPosition really writes its results.
  float x = -1, y = -1, z = -1;
  b3->GetPosition(x, y, z);
  EXPECT_EQ(x, 0);  // made at the origin
  EXPECT_EQ(z, 0);
  b3->SetPosition(60, 2, -90, ds::D3D_IMMEDIATE);
  b3->SetVelocity(1, 0, 0, ds::D3D_DEFERRED);
  // The position was set with the immediate flag, so it reads back at once; the deferred velocity
  // does not disturb it.
  b3->GetPosition(x, y, z);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, -90);
  // Drops the buffer pointer while the 3D interface is still held, so the next call works on a
  // sound kept alive by that interface alone.
  b.reset();
  b3->SetPosition(1, 1, 1, ds::D3D_IMMEDIATE);  // the sound lives while either holds it
}

TEST_F(SoundDevice, BlankBufferAndBadRequestsFailCleanly) {
  WaveFormat pcm = Pcm8Mono8000();
  SoundBufferPtr blank = ds_->CreateSoundBuffer({kEffectFlags, 800}, pcm);
  blank->Play(ds::BPLAY_DEFAULT);
  EXPECT_EQ(blank->PlayCount(), 1);

  // A copy that differs only in its format tag, so nothing else can be the cause of the refusal.
  WaveFormat adpcm = pcm;
  adpcm.formatTag = 2;
  EXPECT_THROW(ds_->CreateSoundBuffer({kEffectFlags, 800}, adpcm), Error);
  // A blank buffer has no file to take its length from, so here size 0 is an error.
  EXPECT_THROW(ds_->CreateSoundBuffer({kEffectFlags, 0}, pcm), Error);
  EXPECT_THROW(ds_->SetCooperativeLevel(0, ds::SCL_PRIORITY), Error);
  EXPECT_THROW(Effect("ulaw.wav"), Error);
  EXPECT_THROW(Effect("no_such_file.wav"), Error);
}

TEST_F(SoundDevice, EachOperationHasItsFailPoint) {
  GM_REQUIRE_TESTDATA();
  // Named in the order in which the block below reaches them.
  const char* names[] = {"DirectSoundCreate", "DirectSoundSetCooperativeLevel",
                         "CreateSoundBufferFromFile", "Play", "GetDirectSound3DBuffer"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Arms one point per round and disarms it when the round ends. The steps before that point run
    // normally, so the whole sequence is repeated to reach each one in turn.
    ScopedFailPoint fail(name);
    EXPECT_THROW(
        {
          DirectSoundPtr ds = DirectSoundCreate("");
          ds->SetCooperativeLevel(1, ds::SCL_PRIORITY);
          WaveFormat format;
          SoundBufferPtr b = ds->CreateSoundBufferFromFile(TestData("pcm8_mono_11025.wav"),
                                                           {kEffectFlags, 0}, format);
          b->Play(ds::BPLAY_DEFAULT);
          b->GetDirectSound3DBuffer();
        },
        Error);
  }
}

}  // namespace
}  // namespace gm::plat
