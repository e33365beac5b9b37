#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // OpenAL Soft's loopback device and disconnect report
#else
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/core/error.h"
#include "platform/core/report.h"
#include "platform/sound/quiet_logs.h"

namespace gm::plat::al {

namespace {

#ifndef __EMSCRIPTEN__
// The silent device's mix: what the old API's primary buffer defaulted to.
constexpr ALCint kSilentRate = 44100;
// A call after a long quiet spell mixes at most this much: effects are short, and nobody hears.
constexpr double kMaxSilentCatchUpSeconds = 2.0;
constexpr ALCsizei kSilentChunkFrames = 4096;
#endif

ALCdevice* Dev(void* d) {
  return static_cast<ALCdevice*>(d);
}

#ifdef __EMSCRIPTEN__
// Emscripten's OpenAL plays on a Web Audio context and reads its time from the context's clock:
// sources end and play cursors move by that clock. A browser without Web Audio, or one that
// refuses a context, gets this stand-in while the silent device is made: a context whose
// clock runs in real time and whose nodes play into nothing. With 1 it takes AudioContext's
// place, with 0 it gives the place back.
// clang-format off
EM_JS(void, gm_lend_silent_audio_context, (int lend), {
  if (!lend) {
    if (Module.gmRealAudioContext) window.AudioContext = Module.gmRealAudioContext;
    else delete window.AudioContext;
    return;
  }
  Module.gmRealAudioContext = window.AudioContext;
  function param(value) { return { value: value, setValueAtTime: function(v) { this.value = v; } }; }
  function node(context) {
    var none = function() {};
    return { context: context, connect: none, disconnect: none, setPosition: none,
             setOrientation: none, setVelocity: none };
  }
  function SilentAudioContext(options) {
    var start = performance.now();
    this.sampleRate = (options && options.sampleRate) || 44100;
    this.state = 'running';
    Object.defineProperty(this, 'currentTime', {
      get: function() { return (performance.now() - start) / 1000; } });
    this.destination = node(this);
    this.listener = node(this);
  }
  SilentAudioContext.prototype.createGain = function() {
    var n = node(this); n.gain = param(1); return n; };
  SilentAudioContext.prototype.createPanner = function() { return node(this); };
  SilentAudioContext.prototype.createBufferSource = function() {
    var n = node(this); n.playbackRate = param(1); n.start = n.stop = function() {}; return n; };
  SilentAudioContext.prototype.createBuffer = function(channels, length, rate) {
    var data = [];
    for (var i = 0; i < channels; i++) data.push(new Float32Array(length));
    return { numberOfChannels: channels, length: length, sampleRate: rate, duration: length / rate,
             getChannelData: function(c) { return data[c]; } };
  };
  SilentAudioContext.prototype.resume = function() { return Promise.resolve(); };
  SilentAudioContext.prototype.suspend = SilentAudioContext.prototype.resume;
  window.AudioContext = SilentAudioContext;
});
// clang-format on
#endif

// Why alcOpenDevice gave nothing: OpenAL Soft says no more than that, so name the driver list.
std::string OpenFailureReason(const std::string& name) {
#ifdef __EMSCRIPTEN__
  return name.empty() ? "this browser offers no Web Audio"
                      : "the browser has no sound device \"" + name + "\"";
#else
  std::string reason =
      name.empty() ? "OpenAL Soft opened no device" : "OpenAL Soft could not open \"" + name + "\"";
  const char* drivers = std::getenv("ALSOFT_DRIVERS");
  if (drivers && *drivers) reason += std::string(" with ALSOFT_DRIVERS=") + drivers;
  return reason;
#endif
}

// Prints "ghostmaze: no sound device (<reason>); playing without sound" on stderr, once per run.
void WarnPlayingWithoutSound(const std::string& reason) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  ReportLine("no sound device (" + reason + "); playing without sound");
}

float gEffectsGain = 1.0f;
std::weak_ptr<Device> gOpenDevice;  // the shared device, while anything holds it

}  // namespace

Device::Device(const std::string& name) {
  QuietSoundLibraryLogs();
  ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (dev == nullptr) {
    WarnPlayingWithoutSound(OpenFailureReason(name));
    OpenSilent();
    return;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (ctx == nullptr || alcMakeContextCurrent(ctx) != ALC_TRUE) {
    if (ctx != nullptr) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    WarnPlayingWithoutSound("the sound device refused a context");
    OpenSilent();
    return;
  }
  device_ = dev;
  context_ = ctx;
  // The old API's default distance model: inverse distance, clamped, reference distance 1.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyGain();
}

void Device::OpenSilent() {
#ifdef __EMSCRIPTEN__
  // Emscripten's OpenAL has no loopback device: it plays on the silent stand-in context.
  gm_lend_silent_audio_context(1);
  ALCdevice* dev = alcOpenDevice(nullptr);
  ALCcontext* ctx = dev != nullptr ? alcCreateContext(dev, nullptr) : nullptr;
  gm_lend_silent_audio_context(0);
  if (ctx == nullptr || alcMakeContextCurrent(ctx) != ALC_TRUE) {
    if (ctx != nullptr) alcDestroyContext(ctx);
    if (dev != nullptr) alcCloseDevice(dev);
    throw Error("DirectSoundCreate: not even a silent sound device could be made");
  }
  device_ = dev;
  context_ = ctx;
  silent_ = true;
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyGain();
#else
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  ALCdevice* dev = open != nullptr ? open(nullptr) : nullptr;
  if (dev == nullptr) throw Error("DirectSoundCreate: no sound device could be opened");
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kSilentRate,
                               0};
  ALCcontext* ctx = alcCreateContext(dev, attributes);
  if (ctx == nullptr || alcMakeContextCurrent(ctx) != ALC_TRUE) {
    if (ctx != nullptr) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    throw Error("DirectSoundCreate: not even a silent sound device could be made");
  }
  device_ = dev;
  context_ = ctx;
  silent_ = true;
  mixedUntil_ = std::chrono::steady_clock::now();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  ApplyGain();
#endif
}

Device::~Device() {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() == ctx) alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx);
  alcCloseDevice(Dev(device_));
}

void Device::MakeCurrent() const {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
  if (silent_) {
    MixElapsedSilently();
  } else {
    ReportIfLost();
  }
}

// Effects end and play cursors move as with a real device: the time gone by is mixed into a
// scratch buffer that nobody hears.
void Device::MixElapsedSilently() const {
#ifndef __EMSCRIPTEN__
  using namespace std::chrono;
  static auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (render == nullptr) return;
  const auto now = steady_clock::now();
  const auto most =
      duration_cast<steady_clock::duration>(duration<double>(kMaxSilentCatchUpSeconds));
  if (now - mixedUntil_ > most) mixedUntil_ = now - most;  // the rest of a long wait is dropped
  long frames = static_cast<long>(duration<double>(now - mixedUntil_).count() * kSilentRate);
  if (frames <= 0) return;
  // Whole frames only: the remainder waits for the next call.
  mixedUntil_ += duration_cast<steady_clock::duration>(
      duration<double>(static_cast<double>(frames) / kSilentRate));
  // Every sound call passes here (a step moves the 3D sound): the scratch is made once.
  static std::array<int16_t, static_cast<size_t>(kSilentChunkFrames) * 2> scratch;
  while (frames > 0) {
    const auto n = static_cast<ALCsizei>(std::min<long>(frames, kSilentChunkFrames));
    render(Dev(device_), scratch.data(), n);
    frames -= n;
  }
#endif
}

// A device unplugged or a sound server gone: OpenAL stops its sources and goes on taking calls,
// so the game plays on without sound; the player is told once.
void Device::ReportIfLost() const {
#ifdef __EMSCRIPTEN__
  (void)lost_;  // Web Audio does not lose its output
#else
  if (lost_) return;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(Dev(device_), ALC_CONNECTED, 1, &connected);
  alcGetError(Dev(device_));  // a driver without the disconnect extension: assume connected
  if (connected != ALC_FALSE) return;
  lost_ = true;
  WarnPlayingWithoutSound("the sound device was lost");
#endif
}

int Device::OutputRate() const {
  ALCint rate = 0;
  alcGetIntegerv(Dev(device_), ALC_FREQUENCY, 1, &rate);
  return rate;
}

void Device::SetListenerGain(float gain) {
  listenerGain_ = gain;
  ApplyGain();
}

void Device::ApplyGain() const {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
  alListenerf(AL_GAIN, listenerGain_ * gEffectsGain);
}

DevicePtr SharedDevice(const std::string& name) {
  if (DevicePtr d = gOpenDevice.lock()) {
    d->MakeCurrent();
    return d;
  }
  auto d = std::make_shared<Device>(name);
  gOpenDevice = d;
  return d;
}

void SetEffectsGain(float gain) {
  gEffectsGain = std::clamp(gain, 0.0f, 1.0f);
  if (DevicePtr d = gOpenDevice.lock()) d->ApplyGain();
}

float EffectsGain() {
  return gEffectsGain;
}

void CheckError(const std::string& what) {
  ALenum e = alGetError();
  if (e != AL_NO_ERROR) {
    const ALchar* text = alGetString(e);
    throw Error(what + ": OpenAL error " + (text != nullptr ? text : std::to_string(e)));
  }
}

}  // namespace gm::plat::al
