// Frame times of the renderer (800 x 600 unless --size says otherwise): a 20 x 20 maze ("small"),
// a 41 x 41 one ("mid", the size of the game's Labyrinth) and a 546 x 546 map with a wall border
// ("big"), each seen from inside with the benchmarks' scene settings (view_settings.h has the
// camera path and the scene, render_harness.h the timing). Prints one "name: value" a line: draw
// calls and triangles of a frame, median and 95th percentile milliseconds per map, the
// big-to-small ratio of the medians, and a full small frame over an empty one (clear and present
// only).
// Moving things: the big map with a coin on every open cell and the four ghosts, as the game
// places them, first still ("big_coins") and then with every coin turning 5 degrees and each
// ghost stepping 1.5 units before each frame, as a game tick does ("big_moving"; the turning and
// stepping themselves are timed apart, "ms_tick_moving"), and the ratio of the two. Then the
// small maze with coins, once with the game's coin and once with a coin of 100 000 faces, both
// spinning: our CPU time in Render (culling and submitting, the driver's own work at the draw
// calls included) per frame, and the ratio of the two.
// The limit: the same path over one layer that covers the window once with the game's texture
// (limit_bench has it in full); each view's median over it ("ratio_ours_limit_*"). Samples: the
// same path again with GL_SAMPLES_PASSED counted, shaded and rasterised per frame, and
// rasterised over the window's pixels.
// Run with LP_NUM_THREADS=4 on llvmpipe for comparable figures.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "render_harness.h"
#include "support/render_maze.h"

namespace fs = std::filesystem;
using namespace gm::plat;
using namespace gm::plat::bench;

namespace {

MeshPtr LoadAppMesh(Direct3DRM& rm, const char* name) {
  MeshPtr mesh = rm.CreateMesh();
  rm.LoadMesh(mesh, GameFile(name));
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

// Arguments: "--screenshot <folder>" also writes the last frame of each view there (small.png,
// mid.png, big.png, big_moving.png, limit.png) for a look at what was measured; "--size WxH" sets
// the window (default 800 x 600).
int main(int argc, char** argv) {
  Size size;
  std::string shots;
  if (!ParseArguments(argc, argv, "render_bench", size, shots)) return 2;
  auto shoot = [&](Bench& bench, const char* name) {
    if (!shots.empty()) bench.Screenshot((fs::path(shots) / name).string());
  };
  try {
    fs::path dir = fs::temp_directory_path() / ("render_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    test::MazeTextures tex{(dir / "wall2.bmp").string(), (dir / "wall2B.bmp").string(),
                           (dir / "wall3.bmp").string()};
    test::WritePatternBitmap(tex.wall, 0x806040, 0x604020);
    test::WritePatternBitmap(tex.wallB, 0x705030, 0x503010);
    test::WritePatternBitmap(tex.floor, 0x909090, 0x707070);

    Bench bench(size);
    Bench::Scene empty = bench.MakeScene();
    Result none = bench.Run(empty, false);

    const std::vector<std::string> smallRows = test::MakeMaze(20, 7);
    Bench::Scene small = bench.MakeScene();
    test::MazeBuilder(*bench.rm, small.root, tex).Build(smallRows);
    StandAtMazeCentre(small, 20);
    Result s = bench.Run(small, true);
    shoot(bench, "small.png");
    bench.Count(small, s);

    // The game's own map size (Labyrinth is 41 x 41).
    Bench::Scene mid = bench.MakeScene();
    test::MazeBuilder(*bench.rm, mid.root, tex).Build(test::MakeMaze(41, 7));
    StandAtMazeCentre(mid, 41);
    Result m = bench.Run(mid, true);
    shoot(bench, "mid.png");
    bench.Count(mid, m);

    Bench::Scene big = bench.MakeScene();
    auto t0 = std::chrono::steady_clock::now();
    const std::vector<std::string> bigRows = test::MakeMaze(546, 7);
    test::MazeBuilder(*bench.rm, big.root, tex).Build(bigRows);
    StandAtMazeCentre(big, 546);
    double buildS = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Result b = bench.Run(big, true);
    shoot(bench, "big.png");
    bench.Count(big, b);

    // The game's moving things on the big map.
    MovingThings things(*bench.rm, big.root, bigRows, LoadAppMesh(*bench.rm, "coin.x"));
    things.AddGhosts(*bench.rm, 546);
    Result still = bench.Run(big, true);
    bench.Count(big, still);
    Result moving = bench.Run(big, true, [&] { things.Tick(); });
    shoot(bench, "big_moving.png");

    // The small maze with spinning coins: the game's coin, then one of 100 000 faces.
    Result coinCpu, heavyCpu;
    for (bool heavy : {false, true}) {
      Bench::Scene scene = bench.MakeScene();
      test::MazeBuilder(*bench.rm, scene.root, tex).Build(smallRows);
      StandAtMazeCentre(scene, 20);
      MovingThings coins(*bench.rm, scene.root, smallRows,
                         heavy ? HeavyCoin(*bench.rm, 100000) : LoadAppMesh(*bench.rm, "coin.x"));
      (heavy ? heavyCpu : coinCpu) = bench.Run(scene, true, [&] { coins.Tick(); });
    }

    // The machine's limit on this context and size: every pixel shaded once with the game's
    // texture size, by the texture-only program (as the maze's white walls are drawn).
    Bench::Scene layer = MakeLimitScene(bench, GameFile("Graphics/wall2.bmp"), false);
    Result limit = bench.Run(layer, true);
    shoot(bench, "limit.png");
    fs::remove_all(dir);

    std::printf("size: %dx%d\n", size.width, size.height);
    std::printf("draw_calls_small: %d\n", s.stats.drawCalls);
    std::printf("draw_calls_mid: %d\n", m.stats.drawCalls);
    std::printf("draw_calls_big: %d\n", b.stats.drawCalls);
    std::printf("triangles_small: %d\n", s.stats.triangles);
    std::printf("triangles_mid: %d\n", m.stats.triangles);
    std::printf("triangles_big: %d\n", b.stats.triangles);
    std::printf("ms_median_small: %.3f\n", s.median);
    std::printf("ms_p95_small: %.3f\n", s.p95);
    std::printf("ms_median_mid: %.3f\n", m.median);
    std::printf("ms_p95_mid: %.3f\n", m.p95);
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
    // Ours over the limit (one texture-only layer, clear and present), per view.
    std::printf("ms_median_empty: %.3f\n", none.median);
    std::printf("ms_median_limit: %.3f\n", limit.median);
    const std::pair<const char*, const Result*> views[] = {
        {"small", &s}, {"mid", &m}, {"big", &b}, {"big_coins", &still}, {"big_moving", &moving}};
    for (const auto& [name, r] : views)
      std::printf("ratio_ours_limit_%s: %.3f\n", name, r->median / limit.median);
    // Samples per frame (GL_SAMPLES_PASSED, mean over the timed poses): shaded (passed the depth
    // test) and rasterised (every sample the drawn triangles cover), over the window's pixels.
    for (const auto& [name, r] : views) {
      if (r->samplesShaded < 0) continue;
      std::printf("samples_shaded_%s: %.0f\n", name, r->samplesShaded);
      std::printf("samples_rasterised_%s: %.0f\n", name, r->samplesRasterised);
      std::printf("ratio_rasterised_screen_%s: %.3f\n", name,
                  r->samplesRasterised / static_cast<double>(size.Pixels()));
    }
    std::fprintf(stderr, "(big map built in %.2f s; %d texture files read)\n", buildS,
                 bench.rm->TextureFilesRead());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "render_bench: %s\n", e.what());
    return 1;
  }
}
