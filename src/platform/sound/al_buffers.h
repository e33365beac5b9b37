// The sound objects on OpenAL: a static effect buffer (one AL buffer and one AL source), its 3D
// interface, and the primary buffer with its listener.
//
// Coordinates: the game's scene is left-handed (+z forward), OpenAL's right-handed (-z forward),
// so every position, velocity and direction crosses with z negated.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/al_device.h"
#include "platform/sound/dsound.h"

namespace gm::plat::al {

// What a buffer and its 3D interface share: the AL source and the samples it plays.
struct Voice {
  Voice(DevicePtr device, std::string name, int32_t flags, const WaveData& wave);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  DevicePtr device;
  std::string name;
  int32_t flags;
  WaveFormat format;
  unsigned buffer = 0, source = 0;
  int playCount = 0;
  float position[3] = {0, 0, 0};  // the game's coordinates
};
using VoicePtr = std::shared_ptr<Voice>;

class StaticBuffer : public SoundBuffer {
 public:
  explicit StaticBuffer(VoicePtr voice) : voice_(std::move(voice)) {}
  void Play(int32_t flags) override;
  void Stop() override;
  bool IsPlaying() const override;
  int32_t GetCurrentPosition() const override;
  void SetFrequency(int32_t hz) override;
  void SetPan(int32_t pan) override;
  void SetVolume(int32_t volume) override;
  WaveFormat GetFormat() const override { return voice_->format; }
  Sound3DBufferPtr GetDirectSound3DBuffer() override;
  Sound3DListenerPtr GetDirectSound3DListener() override;
  int PlayCount() const override { return voice_->playCount; }
  const std::string& Name() const override { return voice_->name; }

 private:
  void Require(int32_t cap, const char* operation) const;
  VoicePtr voice_;
};

class Buffer3D : public Sound3DBuffer {
 public:
  explicit Buffer3D(VoicePtr voice) : voice_(std::move(voice)) {}
  void SetPosition(float x, float y, float z, int32_t apply) override;
  void SetVelocity(float x, float y, float z, int32_t apply) override;
  void GetPosition(float& x, float& y, float& z) const override;

 private:
  VoicePtr voice_;
};

class Listener : public Sound3DListener {
 public:
  explicit Listener(DevicePtr device) : device_(std::move(device)) {}
  void SetPosition(float x, float y, float z, int32_t apply) override;
  void SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz,
                      int32_t apply) override;

 private:
  DevicePtr device_;
};

// The mix itself: no samples of its own; its volume is the listener's gain.
class PrimaryBuffer : public SoundBuffer {
 public:
  PrimaryBuffer(DevicePtr device, int32_t flags);
  void Play(int32_t flags) override;
  void Stop() override {}
  bool IsPlaying() const override { return playing_; }
  int32_t GetCurrentPosition() const override { return 0; }
  void SetFrequency(int32_t hz) override;
  void SetPan(int32_t pan) override;
  void SetVolume(int32_t volume) override;
  WaveFormat GetFormat() const override { return format_; }
  Sound3DBufferPtr GetDirectSound3DBuffer() override;
  Sound3DListenerPtr GetDirectSound3DListener() override;
  int PlayCount() const override { return 0; }
  const std::string& Name() const override { return name_; }

 private:
  DevicePtr device_;
  int32_t flags_;
  WaveFormat format_;
  bool playing_ = false;
  std::string name_ = "primary buffer";
};

// Tells the listener installed with SetPlayListener that an effect started.
void NotifyPlay(const std::string& name);

// Hundredths of a decibel (-10000..0) to a linear gain; -10000 is silence.
float GainFromVolume(int32_t volume);

}  // namespace gm::plat::al
