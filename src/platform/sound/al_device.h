// The OpenAL device and context behind every sound object. One device is open at a time; every
// DirectSound object, buffer and listener holds a reference, and the device closes when the last
// of them goes (so a file-writing driver finishes its file then).
#pragma once

#include <memory>
#include <string>

namespace gm::plat::al {

class Device {
 public:
  // Opens the named device ("" the default); throws gm::Error when none can be opened.
  explicit Device(const std::string& name);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  // Makes this device's context current (several engines may come and go).
  void MakeCurrent() const;
  int OutputRate() const;

 private:
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
};
using DevicePtr = std::shared_ptr<Device>;

// The open device, or a newly opened one.
DevicePtr SharedDevice(const std::string& name);

// Throws gm::Error naming what when OpenAL reports an error since the last check.
void CheckError(const std::string& what);

}  // namespace gm::plat::al
