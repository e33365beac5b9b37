// The OpenAL device and context behind every sound object. One device is open at a time; every
// DirectSound object, buffer and listener holds a reference, and the device closes when the last
// of them goes (so a file-writing driver finishes its file then).
//
// A machine without a sound card or sound server still plays: when no device opens, a silent
// one (OpenAL Soft's loopback device, its mix rendered into nothing as time passes; in the
// browser a stand-in Web Audio context that plays into nothing) takes its place, so every
// buffer, 3D interface and check behaves as with sound. That, or a device lost
// during play, prints one warning line on stderr.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace gm::plat::al {

class Device {
 public:
  // Opens the named device ("" the default), else the silent one. Throws gm::Error only when
  // even the silent device cannot be made.
  explicit Device(const std::string& name);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;
  // Makes this device's context current (several engines may come and go). Every operation
  // passes here first: a silent device mixes the time gone by, a lost one is reported once.
  void MakeCurrent() const;
  int OutputRate() const;
  // The listener's own gain (the primary buffer's volume); what is heard is this times the
  // effects' gain (SetEffectsGain).
  void SetListenerGain(float gain);
  // Applies the listener's gain times the effects' gain to this device's context.
  void ApplyGain() const;

 private:
  void OpenSilent();
  void MixElapsedSilently() const;
  void ReportIfLost() const;

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  float listenerGain_ = 1.0f;
  bool silent_ = false;
  mutable bool lost_ = false;
  mutable std::chrono::steady_clock::time_point mixedUntil_;
};
using DevicePtr = std::shared_ptr<Device>;

// The open device, or a newly opened one.
DevicePtr SharedDevice(const std::string& name);

// Scales every effect of every device, now and later: 1 plays them at their own loudness, 0 is
// silence. Values outside 0..1 are clamped.
void SetEffectsGain(float gain);
float EffectsGain();

// Throws gm::Error naming what when OpenAL reports an error since the last check.
void CheckError(const std::string& what);

}  // namespace gm::plat::al
