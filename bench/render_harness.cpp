/*
 * Draws frames into the back surface, copies them through the clipped primary surface to the
 * window and measures them on the way. Scenes made by one Bench share its device and surfaces, so
 * a screenshot shows whichever scene was drawn last. Run leaves the camera turned by the whole
 * path, and Count relies on that to replay the same poses, so Count must follow Run on the same
 * scene with the camera untouched in between.
 */
#include "render_harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/dx/dx7.h"
#include "platform/image/image.h"

namespace gm::plat::bench {

namespace {

// CPU time of the calling thread only: waiting and work on other threads, such as a driver's
// workers, are left out. 2 s and 500000 ns give 2000.5.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

// Options are read as name and value pairs; whatever is not accepted falls through to the usage
// text. Pairs accepted before a bad one have already changed size or screenshot when this returns
// false.
bool ParseArguments(int argc, char** argv, const char* name, Size& size, std::string& screenshot) {
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    int w = 0, h = 0;
    char tail = 0;
    if (i + 1 >= argc) {
      // no value
    } else if (option == "--screenshot") {
      screenshot = argv[i + 1];
      // The %c catches trailing characters: "800x600" converts two fields and passes, "800x600a"
      // converts three and is refused.
      continue;
    } else if (option == "--size" && std::sscanf(argv[i + 1], "%dx%d%c", &w, &h, &tail) == 2 &&
               w >= 16 && h >= 16 && w <= 8192 && h <= 8192) {
      size = {w, h};
      continue;
    }
    std::fprintf(stderr, "usage: %s [--size WxH] [--screenshot PATH] (each side 16 to 8192)\n",
                 name);
    return false;
  }
  return true;
}

std::string GameFile(const std::string& name) {
  return (std::filesystem::path(GM_BENCH_APP_DIR) / name).string();
}

// Sorts its own copy. An even count gives the upper of the two middle values: {4, 1, 3, 2} gives
// 3.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

Bench::Bench(Size s) : size(s) {
  gm::forms::Application::Instance().Init();
  window =
      std::make_unique<gm::forms::Window>("Bench", "render bench", size.width, size.height, true);
  auto& pic = window->AddPictureBox("Pic");
  pic.bounds = {0, 0, size.width, size.height};
  window->Load();
  window->Show();
  hwnd = pic.hWnd();
  // From here each step needs the earlier ones: the window handle ties the clipper to the picture
  // box, and the back surface becomes the device's drawing target.
  dd = DirectDrawCreate("");
  dd->SetCooperativeLevel(hwnd, dd::SCL_NORMAL);
  primary = dd->CreateSurface({dd::SD_CAPS, dd::CAPS_PRIMARYSURFACE, 0, 0, 0});
  ClipperPtr clipper = dd->CreateClipper(0);
  clipper->SetHWnd(hwnd);
  primary->SetClipper(clipper);
  back = dd->CreateSurface({7, 0x2840, size.width, size.height, 0});
  rm = Direct3DRMCreate();
  device = rm->CreateDeviceFromSurface("IID_IDirect3DRGBDevice", dd, back, 0);
  device->SetTextureQuality(5);
  device->SetQuality(0x89);
  device->SetDither(1);
  device->SetRenderMode(3);
}

Bench::Scene Bench::MakeScene() {
  using namespace bench_view;
  Scene s;
  s.root = rm->CreateFrame(nullptr);
  s.camera = rm->CreateFrame(s.root);
  s.viewport = rm->CreateViewport(device, s.camera, 0, 0, size.width, size.height);
  s.viewport->SetBack(kFar);
  s.viewport->SetFront(kNear);
  s.viewport->SetField(kHalfField);
  s.root->SetSceneBackground(kBackgroundRgb);
  s.root->SetSceneFogEnable(true);
  s.root->SetSceneFogMethod(2);
  s.root->SetSceneFogColor(kBackgroundRgb);
  s.root->SetSceneFogMode(FogMode::Linear);
  // The fog reaches the background colour at 1000, exactly the back plane, so distant walls fade
  // out before they are cut off.
  s.root->SetSceneFogParams(kFogStart, kFogEnd, 1);
  s.root->AddLight(rm->CreateLightRGB(LightType::Ambient, 1, 1, 1));
  FramePtr lightFrame = rm->CreateFrame(s.root);
  lightFrame->AddLight(rm->CreateLightRGB(LightType::Point, 1, 1, 1));
  lightFrame->SetPosition(s.root.get(), kPointLight[0], kPointLight[1], kPointLight[2]);
  return s;
}

void Bench::Present() {
  Rect r;
  // Asked again for each frame, so the copy follows a window that has been moved.
  DirectX7().GetWindowRect(hwnd, r);
  primary->Blt(r, back, Rect{}, dd::BLT_WAIT);
}

Result Bench::Run(Scene& s, bool render, const std::function<void()>& tick) {
  std::vector<double> ms, ticks, cpu;
  Result result;
  for (int i = 0; i < kWarmUp + kFrames; ++i) {
    s.camera->AddRotation(CombineType::Before, 0, 1, 0, bench_view::kTurn);
    auto tick0 = std::chrono::steady_clock::now();
    if (tick) tick();
    auto t0 = std::chrono::steady_clock::now();
    s.viewport->Clear(3);
    double cpu0 = ThreadCpuMs();
    if (render) s.viewport->Render(s.root);
    double cpu1 = ThreadCpuMs();
    device->Update();
    Present();
    // Inside the timed span, since drawing commands may still be queued when the calls return.
    FinishRendering();
    auto t1 = std::chrono::steady_clock::now();
    if (i < kWarmUp) continue;
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    ticks.push_back(std::chrono::duration<double, std::milli>(t0 - tick0).count());
    cpu.push_back(cpu1 - cpu0);
    Device::Stats st = device->LastFrameStats();
    // Largest value over the timed frames; the two maxima may come from different frames.
    result.stats.drawCalls = std::max(result.stats.drawCalls, st.drawCalls);
    result.stats.triangles = std::max(result.stats.triangles, st.triangles);
    gm::forms::DoEvents();
  }
  std::sort(ms.begin(), ms.end());
  result.median = ms[ms.size() / 2];
  // With 120 timed frames this is index 114, so five frames were as slow or slower.
  result.p95 = ms[static_cast<size_t>(ms.size() * 0.95)];
  result.tickMedian = Median(ticks);
  result.renderCpuMedian = Median(cpu);
  return result;
}

void Bench::Count(Scene& s, Result& result) {
  auto* gl = dynamic_cast<GLDevice*>(device.get());
  if (!gl) return;
  // Kept to restore the exact matrix, as turning 4.2 rad (140 steps of 0.03) back and forward
  // again would leave rounding errors.
  const Matrix4 start = s.camera->GetLocalTransform();
  // The poses of the timed frames: the path's turn so far, undone first.
  s.camera->AddRotation(CombineType::Before, 0, 1, 0, -bench_view::kTurn * (kWarmUp + kFrames));
  gl->SetSampleCounting(true);
  double shaded = 0, rasterised = 0;
  for (int i = 0; i < kWarmUp + kFrames; ++i) {
    s.camera->AddRotation(CombineType::Before, 0, 1, 0, bench_view::kTurn);
    s.viewport->Clear(3);
    s.viewport->Render(s.root);
    device->Update();
    if (i < kWarmUp) continue;
    const Device::Stats st = device->LastFrameStats();
    shaded += static_cast<double>(st.samplesShaded);
    rasterised += static_cast<double>(st.samplesRasterised);
  }
  gl->SetSampleCounting(false);
  s.camera->SetLocalTransform(start);
  result.samplesShaded = shaded / kFrames;
  result.samplesRasterised = rasterised / kFrames;
}

void Bench::Screenshot(const std::string& path) {
  Image img;
  img.width = size.width;
  img.height = size.height;
  img.argb = back->ReadPixels();
  for (auto& p : img.argb) p |= 0xFF000000u;
  SaveImageFile(path, img);
}

// Sets the position only, keeping the camera's direction. For 20 cells both x and z are 60 * 11 +
// 30 = 690.
void StandAtMazeCentre(Bench::Scene& s, int mazeSize) {
  const float c = bench_view::EyeAt(mazeSize);
  s.camera->SetPosition(s.root.get(), c, bench_view::kEyeHeight, c);
}

Bench::Scene MakeLimitScene(Bench& bench, const std::string& texture, bool general) {
  Bench::Scene s = bench.MakeScene();
  MeshPtr mesh = bench.rm->CreateMesh();
  // At distance 10 an 800 x 600 view reaches about 6.7 units sideways and 5 up, far inside the
  // square's 200.
  const float r = 200, z = 10;
  const float corners[4][2] = {{-r, -r}, {-r, r}, {r, r}, {r, -r}};
  for (const auto& c : corners)
    mesh->AddVertex({{c[0], c[1], z}, {}, (c[0] + r) / 2, (r - c[1]) / 2});
  FacePtr face = mesh->AddFaceIndexed({0, 1, 2, 3});
  face->SetTexture(bench.rm->LoadTexture(texture));
  if (general) mesh->SetColorRGB(0.98f, 0.98f, 0.98f);
  bench.rm->CreateFrame(s.camera)->AddVisual(mesh);
  return s;
}

}  // namespace gm::plat::bench
