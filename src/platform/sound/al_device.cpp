#include "platform/sound/al_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/core/error.h"

namespace gm::plat::al {

Device::Device(const std::string& name) {
  ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (dev == nullptr)
    throw Error("DirectSoundCreate: no sound device could be opened" +
                (name.empty() ? std::string() : " (" + name + ")"));
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  if (ctx == nullptr || alcMakeContextCurrent(ctx) != ALC_TRUE) {
    if (ctx != nullptr) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    throw Error("DirectSoundCreate: the sound device refused a context");
  }
  device_ = dev;
  context_ = ctx;
  // The old API's default distance model: inverse distance, clamped, reference distance 1.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
}

Device::~Device() {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() == ctx) alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx);
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void Device::MakeCurrent() const {
  auto* ctx = static_cast<ALCcontext*>(context_);
  if (alcGetCurrentContext() != ctx) alcMakeContextCurrent(ctx);
}

int Device::OutputRate() const {
  ALCint rate = 0;
  alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_FREQUENCY, 1, &rate);
  return rate;
}

DevicePtr SharedDevice(const std::string& name) {
  static std::weak_ptr<Device> open;
  if (DevicePtr d = open.lock()) {
    d->MakeCurrent();
    return d;
  }
  auto d = std::make_shared<Device>(name);
  open = d;
  return d;
}

void CheckError(const std::string& what) {
  ALenum e = alGetError();
  if (e != AL_NO_ERROR) {
    const ALchar* text = alGetString(e);
    throw Error(what + ": OpenAL error " + (text != nullptr ? text : std::to_string(e)));
  }
}

}  // namespace gm::plat::al
