/*
 * Plays sounds through OpenAL behind an older DirectSound-style interface. A Voice uploads the
 * samples and owns the AL buffer and source; the effect buffer and its 3D interface are thin
 * handles sharing it by shared_ptr, so the source lives until the last handle goes. The primary
 * buffer and the listener act on the device as a whole instead. Operations that reach AL first
 * make the device current, and range or capability checks come before any AL call.
 */
#include "platform/sound/al_buffers.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"

namespace gm::plat::al {
namespace {

// Whatever is not one channel counts as stereo and whatever is not 8 bits as 16, so the format
// must already be one of these four combinations.
ALenum AlFormat(const WaveFormat& f) {
  if (f.channels == 1) return f.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
  return f.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

// The old API's frequency range; 0 means the file's own rate.
constexpr int32_t kMinFrequency = 100, kMaxFrequency = 100000;

}  // namespace

// The divisor is 100 hundredths times the 20 dB of a tenfold amplitude: -2000 gives 0.1, -600
// about 0.5. At -10000 the formula alone would still leave 0.00001, hence the separate zero.
float GainFromVolume(int32_t volume) {
  if (volume <= -10000) return 0.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

Voice::Voice(DevicePtr dev, std::string n, int32_t f, const WaveData& wave)
    : device(std::move(dev)), name(std::move(n)), flags(f), format(wave.format) {
  device->MakeCurrent();
  // AL holds its first error until it is read; this clears a stale one that the check below would
  // blame on this sound.
  alGetError();
  alGenBuffers(1, &buffer);
  CheckError(name + ": cannot create a sound buffer");
  alBufferData(buffer, AlFormat(format), wave.samples.data(),
               static_cast<ALsizei>(wave.samples.size()), format.samplesPerSec);
  if (alGetError() != AL_NO_ERROR) {
    // A constructor that throws gets no destructor call, so each failure from here on deletes what
    // was already made.
    alDeleteBuffers(1, &buffer);
    throw Error(name + ": the sound device refused the samples");
  }
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    throw Error(name + ": no more sound sources");
  }
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // A 3D buffer sits at the scene's origin until placed; a plain one plays at the listener.
  alSourcei(source, AL_SOURCE_RELATIVE, (flags & ds::BCAPS_CTRL3D) ? AL_FALSE : AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcei(source, AL_LOOPING, AL_FALSE);
}

Voice::~Voice() {
  device->MakeCurrent();
  // AL will not detach the buffer of a playing source, nor delete a buffer still attached to one,
  // hence the order: stop, detach, delete the source, delete the samples.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  alDeleteSources(1, &source);
  alDeleteBuffers(1, &buffer);
}

void StaticBuffer::Require(int32_t cap, const char* operation) const {
  if ((voice_->flags & cap) == 0)
    throw Error(voice_->name + ": " + operation + " needs a buffer made with that control");
}

void StaticBuffer::Play(int32_t flags) {
  CheckFailPoint("Play");
  voice_->device->MakeCurrent();
  // Set on every call, so it also changes a sound already playing: a Play without the flag lets a
  // looping one end after its current pass.
  alSourcei(voice_->source, AL_LOOPING, (flags & ds::BPLAY_LOOPING) ? AL_TRUE : AL_FALSE);
  // A buffer that is still playing plays on, as the old API's did: a Ding started during a
  // Ding does not cut it short. A stopped or finished one starts from the beginning.
  if (!IsPlaying()) alSourcePlay(voice_->source);
  CheckError(voice_->name + ": Play");
  // Counts and reports requests, including one that found the sound still playing.
  ++voice_->playCount;
  NotifyPlay(voice_->name);
}

void StaticBuffer::Stop() {
  CheckFailPoint("Stop");
  voice_->device->MakeCurrent();
  alSourceStop(voice_->source);
  CheckError(voice_->name + ": Stop");
}

bool StaticBuffer::IsPlaying() const {
  voice_->device->MakeCurrent();
  ALint state = AL_STOPPED;
  alGetSourcei(voice_->source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

// Counted in bytes of sample data: one second into 16-bit stereo at 22050 Hz is 88200.
int32_t StaticBuffer::GetCurrentPosition() const {
  voice_->device->MakeCurrent();
  ALint offset = 0;
  alGetSourcei(voice_->source, AL_BYTE_OFFSET, &offset);
  return offset;
}

void StaticBuffer::SetFrequency(int32_t hz) {
  CheckFailPoint("SetFrequency");
  Require(ds::BCAPS_CTRLFREQUENCY, "SetFrequency");
  if (hz != 0 && (hz < kMinFrequency || hz > kMaxFrequency))
    throw Error(voice_->name + ": frequency " + std::to_string(hz) + " out of range");
  // AL takes a ratio to the file's own rate, not a frequency: 22050 Hz samples at 44100 give a
  // pitch of 2. An hz of 0 skips the range test and restores 1.
  float pitch = hz == 0 ? 1.0f : static_cast<float>(hz) / voice_->format.samplesPerSec;
  voice_->device->MakeCurrent();
  alSourcef(voice_->source, AL_PITCH, pitch);
  CheckError(voice_->name + ": SetFrequency");
}

void StaticBuffer::SetPan(int32_t pan) {
  CheckFailPoint("SetPan");
  Require(ds::BCAPS_CTRLPAN, "SetPan");
  if (pan < -10000 || pan > 10000)
    throw Error(voice_->name + ": pan " + std::to_string(pan) + " out of range");
  // A 3D buffer is placed by its position; pan only moves a plain one.
  if (voice_->flags & ds::BCAPS_CTRL3D) return;
  // Pan attenuates the far channel by |pan| hundredths of a dB; approximated by a source on the
  // unit circle around the listener, further to the side the quieter the far channel is.
  float far = GainFromVolume(-std::abs(pan));
  // A pan of -600 makes far about 0.5, so x is -0.5 and z about -0.87; 0 gives straight ahead and
  // 10000 full right. The source stays at distance 1 whatever the pan.
  float x = (1.0f - far) * (pan < 0 ? -1.0f : 1.0f);
  voice_->device->MakeCurrent();
  alSource3f(voice_->source, AL_POSITION, x, 0, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
  CheckError(voice_->name + ": SetPan");
}

void StaticBuffer::SetVolume(int32_t volume) {
  CheckFailPoint("SetVolume");
  Require(ds::BCAPS_CTRLVOLUME, "SetVolume");
  if (volume < -10000 || volume > 0)
    throw Error(voice_->name + ": volume " + std::to_string(volume) + " out of range");
  voice_->device->MakeCurrent();
  alSourcef(voice_->source, AL_GAIN, GainFromVolume(volume));
  CheckError(voice_->name + ": SetVolume");
}

// Each call makes a new handle on the same voice, so a position set through one is read back
// through another.
Sound3DBufferPtr StaticBuffer::GetDirectSound3DBuffer() {
  CheckFailPoint("GetDirectSound3DBuffer");
  Require(ds::BCAPS_CTRL3D, "GetDirectSound3DBuffer");
  return std::make_shared<Buffer3D>(voice_);
}

Sound3DListenerPtr StaticBuffer::GetDirectSound3DListener() {
  CheckFailPoint("GetDirectSound3DListener");
  throw Error(voice_->name + ": only the primary buffer has a listener");
}

void Buffer3D::SetPosition(float x, float y, float z, int32_t) {
  CheckFailPoint("Sound3DBufferSetPosition");
  voice_->device->MakeCurrent();
  alSource3f(voice_->source, AL_POSITION, x, y, -z);  // applied at once, deferred or not
  CheckError(voice_->name + ": SetPosition");
  // Kept with z not negated, since GetPosition answers from this copy rather than from AL.
  voice_->position[0] = x;
  voice_->position[1] = y;
  voice_->position[2] = z;
}

void Buffer3D::SetVelocity(float x, float y, float z, int32_t) {
  CheckFailPoint("Sound3DBufferSetVelocity");
  voice_->device->MakeCurrent();
  alSource3f(voice_->source, AL_VELOCITY, x, y, -z);
  CheckError(voice_->name + ": SetVelocity");
}

void Buffer3D::GetPosition(float& x, float& y, float& z) const {
  x = voice_->position[0];
  y = voice_->position[1];
  z = voice_->position[2];
}

// AL has one listener per context, so two Listener objects on the same device move the same one.
void Listener::SetPosition(float x, float y, float z, int32_t) {
  CheckFailPoint("Sound3DListenerSetPosition");
  device_->MakeCurrent();
  alListener3f(AL_POSITION, x, y, -z);
  CheckError("listener: SetPosition");
}

void Listener::SetOrientation(float fx, float fy, float fz, float tx, float ty, float tz, int32_t) {
  CheckFailPoint("Sound3DListenerSetOrientation");
  if ((fx == 0 && fy == 0 && fz == 0) || (tx == 0 && ty == 0 && tz == 0))
    throw Error("listener: SetOrientation needs non-zero front and top vectors");
  // AL wants front then top in one array of six; the game's forward (0, 0, 1) becomes (0, 0, -1).
  const float at[6] = {fx, fy, -fz, tx, ty, -tz};
  device_->MakeCurrent();
  alListenerfv(AL_ORIENTATION, at);
  CheckError("listener: SetOrientation");
}

PrimaryBuffer::PrimaryBuffer(DevicePtr device, int32_t flags)
    : device_(std::move(device)), flags_(flags) {
  // Describes 16-bit stereo PCM: a frame is 2 channels of 2 bytes, so 44100 Hz makes 176400 bytes
  // a second.
  format_.formatTag = 1;
  format_.channels = 2;
  format_.samplesPerSec = device_->OutputRate();
  format_.bitsPerSample = 16;
  format_.blockAlign = 4;
  format_.avgBytesPerSec = format_.samplesPerSec * 4;
}

void PrimaryBuffer::Play(int32_t flags) {
  CheckFailPoint("Play");
  // The mix always runs; the old API only accepted a looping play of the primary buffer.
  if ((flags & ds::BPLAY_LOOPING) == 0) throw Error("primary buffer: Play needs the looping flag");
  playing_ = true;
}

void PrimaryBuffer::SetFrequency(int32_t) {
  CheckFailPoint("SetFrequency");
  throw Error("primary buffer: SetFrequency is not available");
}

void PrimaryBuffer::SetPan(int32_t) {
  CheckFailPoint("SetPan");
  throw Error("primary buffer: SetPan is not available");
}

void PrimaryBuffer::SetVolume(int32_t volume) {
  CheckFailPoint("SetVolume");
  if (volume < -10000 || volume > 0)
    throw Error("primary buffer: volume " + std::to_string(volume) + " out of range");
  device_->MakeCurrent();
  device_->SetListenerGain(GainFromVolume(volume));
  CheckError("primary buffer: SetVolume");
}

Sound3DBufferPtr PrimaryBuffer::GetDirectSound3DBuffer() {
  CheckFailPoint("GetDirectSound3DBuffer");
  throw Error("primary buffer: it has a listener, not a 3D buffer");
}

Sound3DListenerPtr PrimaryBuffer::GetDirectSound3DListener() {
  CheckFailPoint("GetDirectSound3DListener");
  if ((flags_ & ds::BCAPS_CTRL3D) == 0)
    throw Error("primary buffer: made without 3D control, it has no listener");
  // The listener holds its own pointer to the device, so it can outlive this buffer.
  return std::make_shared<Listener>(device_);
}

}  // namespace gm::plat::al
