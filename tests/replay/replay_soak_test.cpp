// Soak: ten minutes of virtual play with random keys, many restarts and window resizes. The
// scene must hold the same number of objects at every round start and the process's memory
// must stop growing after the first rounds (run it under the sanitizers too).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "replay_run.h"

namespace gm::testing {
namespace {

constexpr double kSplashMs = 10000, kPlayMs = 10 * 60 * 1000;

// Random steering keys (never Esc), Space pulses that restart after a catch, and resizes.
std::string SoakScript(unsigned seed) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const char* keys[] = {"Left",     "Right", "Up", "Up", "Up", "Down", "PageUp",
                        "PageDown", "Z",     "X",  "Q",  "W",  "A",    "S"};
  std::map<std::string, bool> down;
  std::ostringstream s;
  s << "at 11500 click Label4\n";  // the menu is up by then, even with long passes
  long t = 10500, nextSpace = 12000, nextResize = 30000;
  int resizes = 0;
  while (t < kSplashMs + kPlayMs - 2000) {
    t += uniform(100, 1200);
    const std::string key = keys[uniform(0, 13)];
    down[key] = !down[key];
    s << "at " << t << " key " << key << (down[key] ? " down\n" : " up\n");
    if (t >= nextSpace) {
      s << "at " << t << " key Space down\nat " << t + 400 << " key Space up\n";
      nextSpace = t + uniform(1500, 5000);
    }
    if (t >= nextResize) {
      // A few sizes in turn, each for a few seconds: after one turn of them the drawing buffers
      // have had every size, and most round starts come at the first size.
      const int w = 200 + 80 * (resizes++ % 3);
      s << "at " << t << " resize " << w << " " << w * 3 / 4 << "\n";
      s << "at " << t + 3000 << " resize 160 120\n";
      nextResize = t + uniform(15000, 40000);
    }
  }
  s << "at " << long(kSplashMs + kPlayMs) << " end\n";
  return s.str();
}

std::vector<long long> BenchNumbers(const std::string& report, const std::string& label) {
  std::vector<long long> out;
  const size_t at = report.find(label + ": ");
  if (at == std::string::npos) return out;
  std::istringstream line(report.substr(at + label.size() + 2, report.find('\n', at) - at));
  for (long long n; line >> n;) out.push_back(n);
  return out;
}

// The lowest sample of rounds [from, to): what the process holds when the GL driver holds least.
long long FloorOf(const std::vector<long long>& v, size_t from, size_t to) {
  return from < to ? *std::min_element(v.begin() + from, v.begin() + to) : 0;
}

TEST(ReplaySoak, TenMinutesOfRandomPlayKeepTheSceneAndMemoryFlat) {
  TempAppFolder app("soak-app");
  app.UseMapAsMap1(MapPath("ring.mzr"));  // a small loop: catches come often
  const std::string script = FreshFolder("soak-script") + "/soak.txt";
  std::ofstream(script) << SoakScript(2026);

  // The soak frees a lot: keep the address sanitizer's quarantine of freed blocks small.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS",
         (std::string(asan ? asan : "") + ":detect_leaks=0:quarantine_size_mb=8").c_str(), 1);
  const ReplayResult r = RunReplay("soak", {"--app-dir", app.Path(), "--pass-ms", "250", "--size",
                                            "160x120", "--bench", script});
  ASSERT_EQ(r.status, 0) << r.Log();
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back().Str("reason"), "script");
  EXPECT_GE(r.events.back().t, kSplashMs + kPlayMs);

  const std::vector<long long> objects = BenchNumbers(r.out, "scene objects at round starts");
  const std::vector<long long> resident = BenchNumbers(r.out, "resident kB at round starts");
  const std::vector<long long> heap = BenchNumbers(r.out, "heap kB at round starts");
  ASSERT_GE(objects.size(), 6u) << r.out << r.Log();  // many restarts
  EXPECT_EQ(r.Of("restart").size(), objects.size() - 1);
  for (long long n : objects) EXPECT_EQ(n, objects[0]) << r.out;
  ASSERT_EQ(resident.size(), objects.size());
  ASSERT_EQ(heap.size(), objects.size());
  // The first round warms the caches (fonts, textures, the renderer's buffers) and the first
  // resizes make drawing buffers of each size. After that, memory taken at each round start and
  // never given back would lift the last third of the rounds above the middle third. Single
  // samples are noisy: the GL driver holds tens of megabytes of buffers at some round starts
  // and not at others (under the address sanitizer, which counts its allocations, several rounds
  // in a row), so each third's floor is compared: a leak lifts every round's floor.
  // The resident size, which also holds what the allocators keep for reuse, gets a looser bound,
  // and none under the address sanitizer, whose quarantine and shadow memory swamp it.
  const size_t third = objects.size() / 3;
  // Bounds: a round's ghosts, coins and their meshes take well under a megabyte, so a leak of
  // them would show as a steady climb (and in the object count above, exactly); the margins
  // absorb what the GL driver's own buffers hold at one round start and not at another.
  // The address sanitizer also counts the GL driver's own allocations, whose pools step up and
  // back down by some 16 MB for many rounds at a time; there the margin is wider.
  const long long heapMarginKb = kAddressSanitizer ? 24 * 1024 : 8192;
  EXPECT_LE(FloorOf(heap, 2 * third, objects.size()),
            FloorOf(heap, third, 2 * third) + heapMarginKb)
      << r.out;
  if (!kAddressSanitizer) {
    EXPECT_LE(FloorOf(resident, 2 * third, objects.size()),
              FloorOf(resident, third, 2 * third) + 32 * 1024)
        << r.out;
  }
  std::printf("%s", r.out.c_str());
}

}  // namespace
}  // namespace gm::testing
