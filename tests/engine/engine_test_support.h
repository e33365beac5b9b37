// What the engine tests share: a recording event sink, a game-like window with a render-target
// picture box (OpenGL, offscreen), the virtual clock, and failure injection cleared after each
// test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/BDirectx.h"
#include "platform/core/failpoint.h"
#include "platform/forms/forms.h"
#include "platform/services/fakes.h"

namespace gm::test {

// Every event in the order raised, as "Attemt4: <text>", "Error4: <text>", "PostRender" or
// "DirecXNotInstalled".
class EventLog : public BDirectxEvents {
 public:
  void DirecXNotInstalled() override { events.push_back("DirecXNotInstalled"); }
  void PostRender() override {
    events.push_back("PostRender");
    if (onPostRender) onPostRender();
  }
  void Error4(const std::string& Errstr) override { events.push_back("Error4: " + Errstr); }
  void Attemt4(const std::string& Attemtstr) override { events.push_back("Attemt4: " + Attemtstr); }
  // Only the Error4 texts.
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e.rfind("Error4: ", 0) == 0) out.push_back(e.substr(8));
    return out;
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events) n += e == event;
    return n;
  }
  void Clear() { events.clear(); }
  std::vector<std::string> events;
  std::function<void()> onPostRender;
};

class EngineTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 160, kHeight = 120;
  static forms::Window& Win() { return *window_; }
  static forms::PictureBox& Box() { return *box_; }

 protected:
  static void SetUpTestSuite() {
    forms::Application::Instance().Init();
    window_ = new forms::Window("frmMain", "Ghost Maze", kWidth, kHeight, true);
    box_ = &window_->AddPictureBox("Pic");
    box_->bounds = {0, 0, kWidth, kHeight};
    window_->Load();
    window_->Show();
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
  }
  void TearDown() override {
    engine.reset();
    plat::DisarmAllFailPoints();
    box_->bounds = {0, 0, kWidth, kHeight};
  }

  // A new engine on the picture box, events to log.
  BDirectx& MakeEngine(bool backBuffer = true, bool hardware = true) {
    engine.reset();
    log.Clear();
    engine = std::make_unique<BDirectx>(&log);
    engine->hWnd(box_->hWnd());
    engine->UseBackBuffer(backBuffer);
    engine->Use3DHardware(hardware);
    return *engine;
  }
  static int32_t Hwnd() { return box_->hWnd(); }

  plat::FakeServices fakes;
  EventLog log;
  std::unique_ptr<BDirectx> engine;

 private:
  static inline forms::Window* window_ = nullptr;
  static inline forms::PictureBox* box_ = nullptr;
};

// The Attemt4 texts of one windowed set-up that gets as far as the clipper.
inline std::vector<std::string> WindowedSteps() {
  return {"Attemt4: make sure we have com out of fullscreen mode",
          "Attemt4: get rid of our current rm device..",
          "Attemt4: creating requested DirectDraw object from ddrawguid",
          "Attemt4: Setting The CooperativeLevel",
          "Attemt4: Creating screen surface from DirectDraw",
          "Attemt4: setting the clipper"};
}

inline const std::string kBackBufferStep =
    "creating backbuffer for current window size - try setting Use3DHardware=FALSE";
inline const std::string kDeviceStep = "creating RM Device or Viewport for current window size";
inline const std::string kClipperDeviceStep =
    "Creating RM Device or Viewport for current window size";

}  // namespace gm::test
