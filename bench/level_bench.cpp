// How long OpenMap takes from its start to the maze standing in the scene (the map read, every
// piece built, the collision table indexed), and the peak memory of doing it, per map. Each map
// is loaded in a child process of its own so its peak is its own. Prints one line per map:
//   <map name> <seconds> s <peak MiB> MiB
// With a map path on the command line that map is measured instead of the built-in three.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collision/modCollDetect.h"
#include "level/level_state.h"
#include "level/map_loader.h"
#include "platform/core/error.h"
#include "platform/core/unique_fd.h"
#include "platform/render/d3drm.h"
#include "platform/services/fakes.h"
#include "support/app_fixture.h"
#include "support/fresh_level.h"

namespace fs = std::filesystem;

namespace {

// A map of size x size with a wall border, or with `walls` wall cells spread over it.
std::string MakeMap(int size, int walls) {
  std::string s =
      "0," + std::to_string(size) + "," + std::to_string(size) + ",1,1,1,1,1,1,1,1,1,1\n";
  int placed = 0;
  for (int ix = 0; ix < size; ++ix) {
    for (int iz = 0; iz < size; ++iz) {
      bool wall;
      if (walls < 0) {
        wall = ix == 0 || iz == 0 || ix == size - 1 || iz == size - 1;
      } else {
        // Every third cell a wall, evenly, until the count is reached.
        wall = placed < walls && (ix * size + iz) % 3 == 0;
      }
      placed += wall;
      s += wall ? "X," : ((ix + iz) % 2 ? "O," : "-,");
    }
    s += "\n";
  }
  return s;
}

struct Result {
  double seconds = 0;
  double peakMiB = 0;
  int texturesRead = 0;
  std::string error;
};

Result MeasureInThisProcess(const std::string& appFolder, const std::string& mapPath) {
  gm::plat::FakeServices fakes(appFolder);
  gm::testing::FreshLevelState state;
  gm::LevelState& level = state.level;
  level.D3DRM = gm::plat::Direct3DRMCreate();
  level.SceneFrame = level.D3DRM->CreateFrame(nullptr);
  level.CellSize = 60;
  level.WallTexture = 2;
  level.FloorTexture = 3;
  level.TextureTiling = 1;
  level.TransparentGhosts = true;
  Result r;
  const auto start = std::chrono::steady_clock::now();
  try {
    gm::LoadMap(level, state.collisions, mapPath);
  } catch (const gm::Error& e) {
    r.error = e.what();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  r.peakMiB = usage.ru_maxrss / 1024.0;
  r.texturesRead = level.D3DRM->TextureFilesRead();
  return r;
}

// Runs the measurement in a child so that each map's peak memory is its own.
bool Measure(const std::string& name, const std::string& appFolder, const std::string& mapPath) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  gm::plat::UniqueFd from(fds[0]), to(fds[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    from.Reset();
    const Result r = MeasureInThisProcess(appFolder, mapPath);
    char line[512];
    const int n = std::snprintf(line, sizeof line, "%.17g %.17g %d %s", r.seconds, r.peakMiB,
                                r.texturesRead, r.error.c_str());
    (void)!write(to.Get(), line, n);
    _exit(0);
  }
  to.Reset();  // the child's end: reading stops when the child's copy closes
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(from.Get(), buf, sizeof buf)) > 0;) out.append(buf, n);
  from.Reset();
  int status = 0;
  waitpid(pid, &status, 0);
  double seconds = 0, peak = 0;
  int textures = 0;
  int consumed = 0;
  if (std::sscanf(out.c_str(), "%lf %lf %d %n", &seconds, &peak, &textures, &consumed) < 3) {
    std::fprintf(stderr, "%s: the measurement did not finish\n", name.c_str());
    return false;
  }
  const std::string error = out.substr(consumed);
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return false;
  }
  std::printf("%s %.3f s %.1f MiB\n", name.c_str(), seconds, peak);
  std::fflush(stdout);
  if (textures > 3)
    std::fprintf(stderr, "%s: %d texture files read for 3 bitmaps\n", name.c_str(), textures);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  gm::testing::AppFolder stand_in;
  // The game's own application folder when its maps and graphics have been built.
  const char* env = std::getenv("GHOSTMAZE_APP_DIR");
  std::string app = env ? env : "";
  if (app.empty() || !fs::exists(fs::path(app) / "Graphics" / "wall2.bmp")) app = stand_in.Path();

  bool ok = true;
  if (argc > 1) {
    for (int i = 1; i < argc; ++i)
      ok &= Measure(fs::path(argv[i]).stem().string(), app, fs::absolute(argv[i]).string());
    return ok ? 0 : 1;
  }
  const fs::path map1 = fs::path(app) / "Maps" / "Map1.mzr";
  if (fs::exists(map1))
    ok &= Measure("Map1", app, map1.string());
  else
    std::fprintf(stderr, "Map1: %s not found, skipped\n", map1.c_str());
  ok &= Measure("Border546", app, stand_in.WriteMap("Border546.mzr", MakeMap(546, -1)));
  ok &= Measure("Walls8191", app, stand_in.WriteMap("Walls8191.mzr", MakeMap(180, 8191)));
  return ok ? 0 : 1;
}
