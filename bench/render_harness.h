// What render_bench, limit_bench and peers_ours share: a window with the game's device set-up
// at a chosen size, scenes with the benchmarks' scene settings (view_settings.h), the timed
// camera path (each frame timed from the clear to the finished copy onto the window), sample
// counts of the same path, the game's own pictures, and the limit frames: one layer of textured
// pixels covering the window exactly once, drawn by our renderer with the game's general (lit)
// or texture-only program.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/forms/forms.h"
#include "platform/render/d3drm.h"
#include "platform/render/device.h"
#include "view_settings.h"

namespace gm::plat::bench {

using bench_view::kFrames;
using bench_view::kWarmUp;

struct Size {
  int width = 800, height = 600;
  long long Pixels() const { return static_cast<long long>(width) * height; }
};

// A benchmark's arguments: "[--size WxH] [--screenshot PATH]" (PATH: a folder or a file, as the
// benchmark says). False, with the usage on stderr, for anything else or a size outside 16 to
// 8192 a side.
bool ParseArguments(int argc, char** argv, const char* name, Size& size, std::string& screenshot);

// A file of the game's application folder, such as "Graphics/wall2.bmp" or "coin.x".
std::string GameFile(const std::string& name);

struct Result {
  double median = 0, p95 = 0;
  double tickMedian = 0;       // the per-frame scene changes before the frame
  double renderCpuMedian = 0;  // this thread's CPU time in Render
  Device::Stats stats;
  // Mean per frame over the same camera path, counted apart (-1: not counted).
  double samplesShaded = -1, samplesRasterised = -1;
};

double Median(std::vector<double> v);

struct Bench {
  Size size;
  std::unique_ptr<gm::forms::Window> window;
  int32_t hwnd = 0;
  DirectDrawPtr dd;
  SurfacePtr primary, back;
  Direct3DRMPtr rm;
  DevicePtr device;

  explicit Bench(Size s);

  // A scene as the game sets it up, with a camera and a viewport.
  struct Scene {
    FramePtr root, camera;
    ViewportPtr viewport;
  };
  Scene MakeScene();

  // The timed path. tick: what changes in the scene before each frame besides the camera.
  Result Run(Scene& s, bool render, const std::function<void()>& tick = {});

  // The samples shaded and rasterised per frame along the timed path's poses (the camera is
  // put back where it was, so that what follows sees the scene as without the count).
  void Count(Scene& s, Result& result);

  void Screenshot(const std::string& path);

 private:
  void Present();
};

// Puts the camera where the camera path starts in a maze of mazeSize x mazeSize cells.
void StandAtMazeCentre(Bench::Scene& s, int mazeSize);

// The limit scene: one square far larger than the view, facing the camera at distance 10 (a
// child of the camera, so it stays in front of it as the camera turns), textured with texture
// repeated every 2 units (about one texel per pixel at 800 x 600 for a 128 x 128 texture), so
// that every pixel of the window is shaded exactly once. general: a face colour just off white,
// so that the game's general (lit) program draws it; otherwise white, drawn by the texture-only
// program as the game's white walls are under its full-white ambient light.
Bench::Scene MakeLimitScene(Bench& bench, const std::string& texture, bool general);

}  // namespace gm::plat::bench
