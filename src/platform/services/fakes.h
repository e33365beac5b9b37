// Stand-ins for the real world, for tests and the replay driver. Each is trivial on purpose.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/services/services.h"

namespace gm::plat {

// Time moves only when told to, or by a fixed step at the end of each pass (EndOfPass).
class VirtualClock : public Clock {
 public:
  explicit VirtualClock(double stepMsPerProcessEvents = 1.0) : step_ms_(stepMsPerProcessEvents) {}
  uint32_t TickCount() override { return static_cast<uint32_t>(static_cast<uint64_t>(ms_)); }
  double Seconds() override { return ms_ / 1000.0; }
  void EndOfPass() override { ms_ += step_ms_; }
  bool IsVirtual() const override { return true; }
  void Advance(double ms) { ms_ += ms; }
  void SetStep(double ms) { step_ms_ = ms; }
  double NowMs() const { return ms_; }

 private:
  double ms_ = 0;
  double step_ms_;
};

class ScriptedKeys : public KeyboardState {
 public:
  int16_t GetKeyState(int vk) override { return down_.count(vk) ? int16_t(-128) : int16_t(0); }
  void Press(int vk) { down_.insert(vk); }
  void Release(int vk) { down_.erase(vk); }
  void ReleaseAll() { down_.clear(); }

 private:
  std::set<int> down_;
};

// A seeded linear congruential source (24-bit state, like the old runtime's), stirred by time.
class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(uint32_t seed = 1) : state_(seed & 0xFFFFFF) {}
  float Rnd() override;
  void Randomize(double seconds) override;

 private:
  uint32_t state_;
};

class RecordingMessageBox : public MessageBoxService {
 public:
  struct Shown {
    std::string text, caption;
    MessageIcon icon;
  };
  std::vector<Shown> shown;

 protected:
  void Present(const std::string& text, const std::string& caption, MessageIcon icon) override {
    shown.push_back({text, caption, icon});
  }
};

class CountingCursor : public CursorService {
 public:
  int ShowCursor(bool show) override { return count += show ? 1 : -1; }
  int count = 0;
};

// Installs a complete set of fakes for one test and restores the previous services afterwards.
class FakeServices {
 public:
  explicit FakeServices(std::string appFolder = "", uint32_t seed = 1);
  ~FakeServices();
  FakeServices(const FakeServices&) = delete;
  FakeServices& operator=(const FakeServices&) = delete;

  VirtualClock clock;
  ScriptedKeys keys;
  SeededRandom random;
  RecordingMessageBox messages;
  CountingCursor cursor;

 private:
  Services saved_;
};

}  // namespace gm::plat
