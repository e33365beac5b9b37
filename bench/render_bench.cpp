// Frame times of the renderer at 800 x 600: a 20 x 20 maze and a 546 x 546 map with a wall
// border, each seen from inside with the game's scene settings, after warm-up frames, each frame
// timed from the clear to the finished copy onto the window. Prints one "name: value" a line:
// draw calls and triangles of a frame, median and 95th percentile milliseconds per map, the
// big-to-small ratio of the medians, and a full small frame over an empty one (clear and
// present only).
// Moving things: the big map with a coin on every open cell and the four ghosts, as the game
// places them, first still ("big_coins") and then with every coin turning 5 degrees and each
// ghost stepping 1.5 units before each frame, as a game tick does ("big_moving"; the turning and
// stepping themselves are timed apart, "ms_tick_moving"), and the ratio of the two. Then the
// small maze with coins, once with the game's coin and once with a coin of 100 000 faces, both
// spinning: our CPU time in Render (culling and submitting, the driver's own work at the draw
// calls included) per frame, and the ratio of the two.
// Run with LP_NUM_THREADS=4 on llvmpipe for comparable figures.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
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
  double tickMedian = 0;       // the per-frame scene changes before the frame
  double renderCpuMedian = 0;  // this thread's CPU time in Render
  Device::Stats stats;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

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

  // tick: what changes in the scene before each frame besides the camera.
  Result Run(Scene& s, bool render, const std::function<void()>& tick = {}) {
    std::vector<double> ms, ticks, cpu;
    Result result;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
      // The player turns on the spot, as the steering does, so the view changes every frame.
      s.camera->AddRotation(CombineType::Before, 0, 1, 0, 0.03f);
      auto tick0 = std::chrono::steady_clock::now();
      if (tick) tick();
      auto t0 = std::chrono::steady_clock::now();
      s.viewport->Clear(3);
      double cpu0 = ThreadCpuMs();
      if (render) s.viewport->Render(s.root);
      double cpu1 = ThreadCpuMs();
      device->Update();
      Present();
      FinishRendering();
      auto t1 = std::chrono::steady_clock::now();
      if (i < kWarmUp) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      ticks.push_back(std::chrono::duration<double, std::milli>(t0 - tick0).count());
      cpu.push_back(cpu1 - cpu0);
      Device::Stats st = device->LastFrameStats();
      result.stats.drawCalls = std::max(result.stats.drawCalls, st.drawCalls);
      result.stats.triangles = std::max(result.stats.triangles, st.triangles);
      gm::forms::DoEvents();
    }
    std::sort(ms.begin(), ms.end());
    result.median = ms[ms.size() / 2];
    result.p95 = ms[static_cast<size_t>(ms.size() * 0.95)];
    result.tickMedian = Median(ticks);
    result.renderCpuMedian = Median(cpu);
    return result;
  }
};

MeshPtr LoadAppMesh(Direct3DRM& rm, const char* name) {
  MeshPtr mesh = rm.CreateMesh();
  rm.LoadMesh(mesh, (fs::path(GM_BENCH_APP_DIR) / name).string());
  return mesh;
}

// A coin-sized disc of about `faces` triangles: rings of quads split in two.
MeshPtr HeavyCoin(Direct3DRM& rm, int faces) {
  MeshPtr mesh = rm.CreateMesh();
  const int segments = 250, rings = faces / (2 * segments);
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const float a = 6.2831853f * s / segments, radius = 2.0f * r / rings;
      mesh->AddVertex({{radius * std::cos(a), radius * std::sin(a), 0.1f * (r % 2)}, {}, 0, 0});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const int a = r * segments + s, b = r * segments + (s + 1) % segments;
      mesh->AddFaceIndexed({a, a + segments, b});
      mesh->AddFaceIndexed({b, a + segments, b + segments});
    }
  mesh->SetColorRGB(1, 1, 0);
  return mesh;
}

// Coins on every open cell and the four ghosts, placed and moved as the game does it.
class MovingThings {
 public:
  MovingThings(Direct3DRM& rm, const FramePtr& scene, const std::vector<std::string>& rows,
               MeshPtr coin)
      : scene_(scene) {
    MaterialPtr shine = rm.CreateMaterial(0);
    shine->SetSpecular(0.45f, 0.45f, 0.45f);
    shine->SetPower(1);
    coin->SetMaterial(shine);
    for (size_t ix = 0; ix < rows.size(); ++ix)
      for (size_t iz = 0; iz < rows[ix].size(); ++iz) {
        if (rows[ix][iz] == 'X') continue;
        FramePtr f = rm.CreateFrame(scene);
        f->AddScale(CombineType::Replace, 3, 3, 3);
        f->SetPosition(scene.get(), 60.0f * ix + 30, 10, 60.0f * iz + 30);
        f->AddVisual(coin);
        coins_.push_back(f);
      }
  }
  // Four ghosts near the middle, each pacing along its own corridor line.
  void AddGhosts(Direct3DRM& rm, int size) {
    const float c = 60.0f * ((size / 2) | 1);
    for (int g = 0; g < 4; ++g) {
      FramePtr f = rm.CreateFrame(scene_);
      f->AddScale(CombineType::Replace, 0.7f, 0.7f, 0.7f);
      f->AddRotation(CombineType::Before, 0, 1, 0, 1.5707963f);
      f->AddVisual(LoadAppMesh(rm, "Ghost.x"));
      f->SetPosition(scene_.get(), c + 60.0f * (g - 2), 2, c + 120);
      ghosts_.push_back(f);
    }
  }
  // One game tick: every coin turns 5 degrees, every ghost steps 1.5 units (turning about
  // every 40 steps).
  void Tick() {
    for (const FramePtr& f : coins_) f->AddRotation(CombineType::Before, 0, 1, 0, 0.0872665f);
    ++ticks_;
    for (size_t g = 0; g < ghosts_.size(); ++g) {
      const float step = (ticks_ / 40) % 2 ? -1.5f : 1.5f;
      Vec3 p = ghosts_[g]->GetPosition(scene_.get());
      ghosts_[g]->SetPosition(scene_.get(), p.x + (g % 2 ? step : 0), 2, p.z + (g % 2 ? 0 : step));
      if (ticks_ % 40 == 0) ghosts_[g]->AddRotation(CombineType::Before, 0, 1, 0, 3.1415927f);
    }
  }
  size_t CoinCount() const { return coins_.size(); }

 private:
  FramePtr scene_;
  std::vector<FramePtr> coins_, ghosts_;
  int ticks_ = 0;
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
    const std::vector<std::string> smallRows = test::MakeMaze(20, 7);
    Bench::Scene small = bench.MakeScene();
    test::MazeBuilder(*bench.rm, small.root, tex).Build(smallRows);
    standAtCentre(small, 20);
    Result s = bench.Run(small, true);
    shoot(bench, "small.png");

    Bench::Scene big = bench.MakeScene();
    auto t0 = std::chrono::steady_clock::now();
    const std::vector<std::string> bigRows = test::MakeMaze(546, 7);
    test::MazeBuilder(*bench.rm, big.root, tex).Build(bigRows);
    standAtCentre(big, 546);
    double buildS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Result b = bench.Run(big, true);
    shoot(bench, "big.png");

    // The game's moving things on the big map.
    MovingThings things(*bench.rm, big.root, bigRows, LoadAppMesh(*bench.rm, "coin.x"));
    things.AddGhosts(*bench.rm, 546);
    Result still = bench.Run(big, true);
    Result moving = bench.Run(big, true, [&] { things.Tick(); });
    shoot(bench, "big_moving.png");

    // The small maze with spinning coins: the game's coin, then one of 100 000 faces.
    Result coinCpu, heavyCpu;
    for (bool heavy : {false, true}) {
      Bench::Scene scene = bench.MakeScene();
      test::MazeBuilder(*bench.rm, scene.root, tex).Build(smallRows);
      standAtCentre(scene, 20);
      MovingThings coins(*bench.rm, scene.root, smallRows,
                         heavy ? HeavyCoin(*bench.rm, 100000) : LoadAppMesh(*bench.rm, "coin.x"));
      (heavy ? heavyCpu : coinCpu) = bench.Run(scene, true, [&] { coins.Tick(); });
    }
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
    std::printf("coins_big: %zu\n", things.CoinCount());
    std::printf("ms_median_big_coins: %.3f\n", still.median);
    std::printf("ms_median_big_moving: %.3f\n", moving.median);
    std::printf("ms_p95_big_moving: %.3f\n", moving.p95);
    std::printf("ms_tick_moving: %.3f\n", moving.tickMedian);
    std::printf("ratio_moving_still: %.3f\n", moving.median / still.median);
    std::printf("ratio_moving_static_maze: %.3f\n", moving.median / b.median);
    std::printf("cpu_ms_render_coin: %.3f\n", coinCpu.renderCpuMedian);
    std::printf("cpu_ms_render_coin100k: %.3f\n", heavyCpu.renderCpuMedian);
    std::printf("ratio_cpu_coin100k_coin: %.3f\n",
                heavyCpu.renderCpuMedian / coinCpu.renderCpuMedian);
    std::fprintf(stderr, "(big map built in %.2f s; %d texture files read)\n", buildS,
                 bench.rm->TextureFilesRead());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_bench: %s\n", e.what());
    return 1;
  }
}
