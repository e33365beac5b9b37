// The sound device object: cooperative level, the primary buffer, and effect buffers from WAV
// files or blank ones of a given format.
#include <memory>
#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/sound/al_buffers.h"
#include "platform/sound/al_device.h"
#include "platform/sound/dsound.h"
#include "platform/sound/pcm_format.h"

namespace gm::plat {
namespace {

// Null means nobody listens; NotifyPlay tests for that before calling.
PlayListener gPlayListener = nullptr;

// Blank buffers are for short effects; anything larger is a caller's mistake.
constexpr int32_t kMaxBufferBytes = 64 * 1024 * 1024;

class AlDirectSound : public DirectSound {
 public:
  // Each buffer made below is handed its own reference to the device, so the device stays open
  // while a buffer lives, even after this object is gone.
  explicit AlDirectSound(al::DevicePtr device) : device_(std::move(device)) {}

  void SetCooperativeLevel(int32_t hwnd, int32_t level) override {
    CheckFailPoint("DirectSoundSetCooperativeLevel");
    if (hwnd == 0) throw Error("DirectSound SetCooperativeLevel: no window handle");
    if (level < 1 || level > 4)
      throw Error("DirectSound SetCooperativeLevel: unknown level " + std::to_string(level));
    level_ = level;
  }

  SoundBufferPtr CreateSoundBuffer(const SoundBufferDesc& desc, WaveFormat& format) override {
    CheckFailPoint("CreateSoundBuffer");
    // Tested before the size and format, so a request for the primary buffer may leave bufferBytes
    // at 0 and format unfilled.
    if (desc.flags & ds::BCAPS_PRIMARYBUFFER)
      return std::make_shared<al::PrimaryBuffer>(device_, desc.flags);
    if (desc.bufferBytes <= 0 || desc.bufferBytes > kMaxBufferBytes)
      throw Error("CreateSoundBuffer: buffer size " + std::to_string(desc.bufferBytes) +
                  " out of range");
    // A blank effect buffer of the caller's format, checked as a file's would be.
    CheckPlayableFormat(format, "CreateSoundBuffer");
    WaveData wave;
    wave.format = format;
    // The caller's own avgBytesPerSec is ignored. The format check caps the rate at 768000 and the
    // block at 4 bytes, so the product fits int32_t.
    wave.format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    // Rounds down to whole frames: 1003 bytes of 16-bit stereo (block size 4) become 1000, while 3
    // bytes become 0 and are refused below. The format check has already ruled out a zero divisor.
    int32_t bytes = desc.bufferBytes - desc.bufferBytes % format.blockAlign;
    if (bytes <= 0) throw Error("CreateSoundBuffer: buffer smaller than one sample");
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit PCM is signed, so zero bytes are
    // silent.
    uint8_t silence = format.bitsPerSample == 8 ? 0x80 : 0x00;
    wave.samples.assign(static_cast<size_t>(bytes), silence);
    auto voice = std::make_shared<al::Voice>(device_, "sound buffer", desc.flags, wave);
    return std::make_shared<al::StaticBuffer>(std::move(voice));
  }

  SoundBufferPtr CreateSoundBufferFromFile(const std::string& path, const SoundBufferDesc& desc,
                                           WaveFormat& format) override {
    CheckFailPoint("CreateSoundBufferFromFile");
    if (desc.flags & ds::BCAPS_PRIMARYBUFFER)
      throw Error(path + ": the primary buffer cannot be loaded from a file");
    WaveData wave = WaveData::Load(path);
    auto voice = std::make_shared<al::Voice>(device_, path, desc.flags, wave);
    // Written only once loading and voice creation have succeeded, so a throw from either leaves
    // the caller's format untouched.
    format = wave.format;
    return std::make_shared<al::StaticBuffer>(std::move(voice));
  }

 private:
  al::DevicePtr device_;
  int32_t level_ = 0;
};

}  // namespace

DirectSoundPtr DirectSoundCreate(const std::string& guid) {
  CheckFailPoint("DirectSoundCreate");
  // The guid picks a device only when none is open; otherwise the open one is shared, whatever
  // name is asked for.
  return std::make_shared<AlDirectSound>(al::SharedDevice(guid));
}

void SetEffectsGain(float gain) {
  al::SetEffectsGain(gain);
}

float EffectsGain() {
  return al::EffectsGain();
}

void SetPlayListener(PlayListener listener) {
  gPlayListener = listener;
}

namespace al {
void NotifyPlay(const std::string& name) {
  if (gPlayListener != nullptr) gPlayListener(name);
}
}  // namespace al

}  // namespace gm::plat
