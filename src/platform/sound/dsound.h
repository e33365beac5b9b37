// Sound after the old DirectSound, on OpenAL Soft: a device with a cooperative level, a primary
// buffer with a 3D listener, static buffers from WAV files (PCM 8 and 16 bit, mono and stereo,
// any rate) with frequency, pan and volume control, and a 3D interface per buffer. Failures throw
// gm::Error naming the file and the problem; each operation first calls CheckFailPoint with its
// own name ("DirectSoundCreate", "CreateSoundBufferFromFile", ...).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gm::plat {

namespace ds {
inline constexpr int32_t SCL_PRIORITY = 2;
inline constexpr int32_t BCAPS_PRIMARYBUFFER = 0x1, BCAPS_STATIC = 0x2, BCAPS_CTRL3D = 0x10,
                         BCAPS_CTRLFREQUENCY = 0x20, BCAPS_CTRLPAN = 0x40, BCAPS_CTRLVOLUME = 0x80;
inline constexpr int32_t BPLAY_DEFAULT = 0, BPLAY_LOOPING = 1;
inline constexpr int32_t D3D_IMMEDIATE = 0, D3D_DEFERRED = 1;
}  // namespace ds

struct WaveFormat {
  int16_t formatTag = 0, channels = 0;
  int32_t samplesPerSec = 0, avgBytesPerSec = 0;
  int16_t blockAlign = 0, bitsPerSample = 0;
};

struct SoundBufferDesc {
  int32_t flags = 0;
  int32_t bufferBytes = 0;
};

// PCM data read from a WAV file; throws gm::Error for anything it cannot play.
struct WaveData {
  WaveFormat format;
  std::vector<uint8_t> samples;
  static WaveData Load(const std::string& path);
  static WaveData Parse(const uint8_t* data, size_t size, const std::string& name);
};

class Sound3DListener {
 public:
  virtual ~Sound3DListener() = default;
  virtual void SetPosition(float x, float y, float z, int32_t apply) = 0;
  virtual void SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz,
                              int32_t apply) = 0;
};
using Sound3DListenerPtr = std::shared_ptr<Sound3DListener>;

class Sound3DBuffer {
 public:
  virtual ~Sound3DBuffer() = default;
  virtual void SetPosition(float x, float y, float z, int32_t apply) = 0;
  virtual void SetVelocity(float x, float y, float z, int32_t apply) = 0;
  virtual void GetPosition(float& x, float& y, float& z) const = 0;
};
using Sound3DBufferPtr = std::shared_ptr<Sound3DBuffer>;

class SoundBuffer;
using SoundBufferPtr = std::shared_ptr<SoundBuffer>;

class SoundBuffer {
 public:
  virtual ~SoundBuffer() = default;
  // Plays once (or looping) from the start. A buffer that is still playing plays on from where
  // it is, taking only the new looping flag.
  virtual void Play(int32_t flags) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  // The play cursor: bytes from the start of the samples (0 before the first play).
  virtual int32_t GetCurrentPosition() const = 0;
  virtual void SetFrequency(int32_t hz) = 0;
  virtual void SetPan(int32_t pan) = 0;        // -10000..10000 hundredths of a dB
  virtual void SetVolume(int32_t volume) = 0;  // -10000..0 hundredths of a dB
  virtual WaveFormat GetFormat() const = 0;
  virtual Sound3DBufferPtr GetDirectSound3DBuffer() = 0;
  virtual Sound3DListenerPtr GetDirectSound3DListener() = 0;  // primary buffer only
  // How many times Play was called (tests, the replay log).
  virtual int PlayCount() const = 0;
  virtual const std::string& Name() const = 0;  // the file it came from
};

class DirectSound {
 public:
  virtual ~DirectSound() = default;
  virtual void SetCooperativeLevel(int32_t hwnd, int32_t level) = 0;
  virtual SoundBufferPtr CreateSoundBuffer(const SoundBufferDesc& desc, WaveFormat& format) = 0;
  virtual SoundBufferPtr CreateSoundBufferFromFile(const std::string& path,
                                                   const SoundBufferDesc& desc,
                                                   WaveFormat& format) = 0;
};
using DirectSoundPtr = std::shared_ptr<DirectSound>;

// guid "" is the default device. Throws when no sound device can be opened.
DirectSoundPtr DirectSoundCreate(const std::string& guid);

// Scales every effect, of the open device and of those opened later: 1 (the default) plays each
// at its own loudness, 0 is silence; clamped to 0..1. The game's volume and mute go through here.
void SetEffectsGain(float gain);
float EffectsGain();

// Called whenever any effect buffer starts playing (the replay log listens here).
using PlayListener = void (*)(const std::string& name);
void SetPlayListener(PlayListener listener);

}  // namespace gm::plat
