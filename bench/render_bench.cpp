// Frame times of the renderer at 800 x 600: a 20 x 20 maze and a 546 x 546 map with a wall
// border, each seen from inside with the game's scene settings, after warm-up frames, each frame
// timed from the clear to the finished copy onto the window. Prints one "name: value" a line:
// draw calls and triangles of a frame, median and 95th percentile milliseconds per map, the
// big-to-small ratio of the medians, and a full small frame over an empty one (clear and
// present only). Run with LP_NUM_THREADS=4 on llvmpipe for comparable figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/dx/dx7.h"
#include "platform/forms/forms.h"
#include "platform/image/image.h"
#include "platform/render/d3drm.h"
#include "platform/render_maze.h"

namespace fs = std::filesystem;
using namespace gm::plat;

namespace {

constexpr int kWidth = 800, kHeight = 600, kWarmUp = 20, kFrames = 120;

struct Result {
  double median = 0, p95 = 0;
  Device::Stats stats;
};

struct Bench {
  std::unique_ptr<gm::forms::Window> window;
  int32_t hwnd = 0;
  DirectDrawPtr dd;
  SurfacePtr primary, back;
  Direct3DRMPtr rm;
  DevicePtr device;

  Bench() {
    gm::forms::Application::Instance().Init();
    window = std::make_unique<gm::forms::Window>("Bench", "render bench", kWidth, kHeight, true);
    auto& pic = window->AddPictureBox("Pic");
    pic.bounds = {0, 0, kWidth, kHeight};
    window->Load();
    window->Show();
    hwnd = pic.hWnd();
    dd = DirectDrawCreate("");
    dd->SetCooperativeLevel(hwnd, dd::SCL_NORMAL);
    primary = dd->CreateSurface({dd::SD_CAPS, dd::CAPS_PRIMARYSURFACE, 0, 0, 0});
    ClipperPtr clipper = dd->CreateClipper(0);
    clipper->SetHWnd(hwnd);
    primary->SetClipper(clipper);
    back = dd->CreateSurface({7, 0x2840, kWidth, kHeight, 0});
    rm = Direct3DRMCreate();
    device = rm->CreateDeviceFromSurface("IID_IDirect3DRGBDevice", dd, back, 0);
    device->SetTextureQuality(5);
    device->SetQuality(0x89);
    device->SetDither(1);
    device->SetRenderMode(3);
  }

  // A scene as the game sets it up, with a camera and a viewport.
  struct Scene {
    FramePtr root, camera;
    ViewportPtr viewport;
  };
  Scene MakeScene() {
    Scene s;
    s.root = rm->CreateFrame(nullptr);
    s.camera = rm->CreateFrame(s.root);
    s.viewport = rm->CreateViewport(device, s.camera, 0, 0, kWidth, kHeight);
    s.viewport->SetBack(1000);
    s.viewport->SetFront(1);
    s.root->SetSceneBackground(1342920);
    s.root->SetSceneFogEnable(true);
    s.root->SetSceneFogMethod(2);
    s.root->SetSceneFogColor(1342920);
    s.root->SetSceneFogMode(FogMode::Linear);
    s.root->SetSceneFogParams(520, 1000, 1);
    s.root->AddLight(rm->CreateLightRGB(LightType::Ambient, 1, 1, 1));
    FramePtr lightFrame = rm->CreateFrame(s.root);
    lightFrame->AddLight(rm->CreateLightRGB(LightType::Point, 1, 1, 1));
    lightFrame->SetPosition(s.root.get(), 600, 300, 600);
    return s;
  }

  void Present() {
    Rect r;
    DirectX7().GetWindowRect(hwnd, r);
    primary->Blt(r, back, Rect{}, dd::BLT_WAIT);
  }

  Result Run(Scene& s, bool render) {
    std::vector<double> ms;
    Result result;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
      // The player turns on the spot, as the steering does, so the view changes every frame.
      s.camera->AddRotation(CombineType::Before, 0, 1, 0, 0.03f);
      auto t0 = std::chrono::steady_clock::now();
      s.viewport->Clear(3);
      if (render) s.viewport->Render(s.root);
      device->Update();
      Present();
      FinishRendering();
      auto t1 = std::chrono::steady_clock::now();
      if (i < kWarmUp) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      Device::Stats st = device->LastFrameStats();
      result.stats.drawCalls = std::max(result.stats.drawCalls, st.drawCalls);
      result.stats.triangles = std::max(result.stats.triangles, st.triangles);
      gm::forms::DoEvents();
    }
    std::sort(ms.begin(), ms.end());
    result.median = ms[ms.size() / 2];
    result.p95 = ms[static_cast<size_t>(ms.size() * 0.95)];
    return result;
  }
};

}  // namespace

// With "--screenshot <folder>", also writes the last frame of each maze there (small.png,
// big.png) for a look at what was measured.
int main(int argc, char** argv) {
  std::string shots = argc == 3 && std::string(argv[1]) == "--screenshot" ? argv[2] : "";
  auto shoot = [&](Bench& bench, const char* name) {
    if (shots.empty()) return;
    Image img;
    img.width = kWidth;
    img.height = kHeight;
    img.argb = bench.back->ReadPixels();
    for (auto& p : img.argb) p |= 0xFF000000u;
    SaveImageFile((fs::path(shots) / name).string(), img);
  };
  try {
    fs::path dir = fs::temp_directory_path() / ("render_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    test::MazeTextures tex{(dir / "wall2.bmp").string(), (dir / "wall2B.bmp").string(),
                           (dir / "wall3.bmp").string()};
    test::WritePatternBitmap(tex.wall, 0x806040, 0x604020);
    test::WritePatternBitmap(tex.wallB, 0x705030, 0x503010);
    test::WritePatternBitmap(tex.floor, 0x909090, 0x707070);

    Bench bench;
    Bench::Scene empty = bench.MakeScene();
    Result none = bench.Run(empty, false);

    // The player stands in the middle of each maze (open cells lie at odd indices).
    auto standAtCentre = [](Bench::Scene& s, int size) {
      float c = 60.0f * ((size / 2) | 1) + 30;
      s.camera->SetPosition(s.root.get(), c, 25, c);
    };
    Bench::Scene small = bench.MakeScene();
    test::MazeBuilder(*bench.rm, small.root, tex).Build(test::MakeMaze(20, 7));
    standAtCentre(small, 20);
    Result s = bench.Run(small, true);
    shoot(bench, "small.png");

    Bench::Scene big = bench.MakeScene();
    auto t0 = std::chrono::steady_clock::now();
    test::MazeBuilder(*bench.rm, big.root, tex).Build(test::MakeMaze(546, 7));
    standAtCentre(big, 546);
    double buildS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Result b = bench.Run(big, true);
    shoot(bench, "big.png");
    fs::remove_all(dir);

    std::printf("draw_calls_small: %d\n", s.stats.drawCalls);
    std::printf("draw_calls_big: %d\n", b.stats.drawCalls);
    std::printf("triangles_small: %d\n", s.stats.triangles);
    std::printf("triangles_big: %d\n", b.stats.triangles);
    std::printf("ms_median_small: %.3f\n", s.median);
    std::printf("ms_p95_small: %.3f\n", s.p95);
    std::printf("ms_median_big: %.3f\n", b.median);
    std::printf("ms_p95_big: %.3f\n", b.p95);
    std::printf("ratio_big_small: %.3f\n", b.median / s.median);
    std::printf("ratio_full_empty: %.3f\n", s.median / none.median);
    std::fprintf(stderr, "(big map built in %.2f s; %d texture files read)\n", buildS,
                 bench.rm->TextureFilesRead());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_bench: %s\n", e.what());
    return 1;
  }
}
