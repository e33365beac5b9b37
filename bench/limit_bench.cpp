// The floor for any renderer on this machine, on the same context, size and driver as
// render_bench: the cost of a frame that shades every pixel of the window exactly once with the
// game's texture size (one layer, drawn by our renderer with the texture-only program and again
// with the game's general lit program), plus clear and present; and the empty frame (clear and
// present only). Prints "name: value" lines: median and 95th percentile milliseconds, the
// samples each layer shades and rasterises per frame (GL_SAMPLES_PASSED: both must equal the
// window's pixels), and the layers over the empty frame.
// Arguments: "--size WxH" (default 800 x 600), "--screenshot FILE" for the last lit frame.
// Run with LP_NUM_THREADS=4 on llvmpipe for comparable figures.
#include <cstdio>
#include <string>

#include "render_harness.h"

using namespace gm::plat;
using namespace gm::plat::bench;

int main(int argc, char** argv) {
  Size size;
  std::string shot;
  if (!ParseArguments(argc, argv, "limit_bench", size, shot)) return 2;
  try {
    const std::string wall = GameFile("Graphics/wall2.bmp");
    Bench bench(size);
    Bench::Scene empty = bench.MakeScene();
    Result none = bench.Run(empty, false);
    Bench::Scene texture = MakeLimitScene(bench, wall, false);
    Result t = bench.Run(texture, true);
    bench.Count(texture, t);
    Bench::Scene lit = MakeLimitScene(bench, wall, true);
    Result l = bench.Run(lit, true);
    bench.Count(lit, l);
    if (!shot.empty()) bench.Screenshot(shot);

    std::printf("size: %dx%d\n", size.width, size.height);
    std::printf("pixels: %lld\n", size.Pixels());
    std::printf("ms_median_empty: %.3f\n", none.median);
    std::printf("ms_p95_empty: %.3f\n", none.p95);
    std::printf("ms_median_texture: %.3f\n", t.median);
    std::printf("ms_p95_texture: %.3f\n", t.p95);
    std::printf("ms_median_lit: %.3f\n", l.median);
    std::printf("ms_p95_lit: %.3f\n", l.p95);
    std::printf("samples_shaded_texture: %.0f\n", t.samplesShaded);
    std::printf("samples_rasterised_texture: %.0f\n", t.samplesRasterised);
    std::printf("samples_shaded_lit: %.0f\n", l.samplesShaded);
    std::printf("samples_rasterised_lit: %.0f\n", l.samplesRasterised);
    std::printf("ratio_texture_empty: %.3f\n", t.median / none.median);
    std::printf("ratio_lit_empty: %.3f\n", l.median / none.median);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "limit_bench: %s\n", e.what());
    return 1;
  }
}
