// Our renderer on one maze of the side-by-side comparison: a SIZE x SIZE maze (render_bench's
// mazes: test::MakeMaze(SIZE, 7)) built as the game builds its levels, with the game's 128 x 128
// wall and floor textures, timed along render_bench's camera path. With --export FILE it writes
// the scene's world-space triangles for the peers instead (see peer_scene.h), so that every
// renderer is given exactly the same triangles; SIZE 0 with no --export is the limit frame.
//   peers_ours SIZE [--size WxH] [--screenshot FILE] [--export FILE]
// Prints "name: value" lines (ms_median, ms_p95, draw_calls, triangles).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../render_harness.h"
#include "peer_scene.h"
#include "platform/render/geometry.h"
#include "support/render_maze.h"

using namespace gm::plat;
using namespace gm::plat::bench;

namespace {

// Every cell frame's meshes as world-space triangles, one piece per mesh (each wall face and
// each floor or top square), the texture named by its index in the textures written.
void Export(const FramePtr& root, const std::vector<std::string>& textures,
            const std::string& path) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) throw std::runtime_error(path + ": cannot write it");
  peers::WriteHeader(out, textures);
  for (const FramePtr& cell : root->Children()) {
    for (const auto& visual : cell->Visuals()) {
      const Mesh* mesh = dynamic_cast<const Mesh*>(visual.get());
      if (!mesh) continue;
      WorldGeometry geo;
      AppendMeshGeometry(*mesh, cell->GetWorldTransform(), -1, geo);
      for (const auto& group : geo.groups) {
        int texture = -1;
        for (size_t t = 0; t < textures.size(); ++t)
          if (group.texture && group.texture->Path() == textures[t]) texture = static_cast<int>(t);
        std::vector<peers::Vertex> vertices;
        for (const GLVertex& v : group.vertices)
          vertices.push_back({{v.position[0], v.position[1], v.position[2]}, {v.uv[0], v.uv[1]}});
        peers::WritePiece(out, texture, vertices);
      }
    }
  }
  if (std::fclose(out) != 0) throw std::runtime_error(path + ": cannot write it");
}

}  // namespace

int main(int argc, char** argv) {
  // SIZE first, then --export FILE or the benchmarks' own arguments.
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: peers_ours SIZE [--size WxH] [--screenshot FILE] [--export FILE]\n");
    return 2;
  }
  const int mazeSize = std::atoi(argv[1]);
  std::string exportPath;
  if (argc == 4 && std::string(argv[2]) == "--export") exportPath = argv[3];
  Size size;
  std::string shot;
  if (exportPath.empty() && !ParseArguments(argc - 1, argv + 1, "peers_ours SIZE", size, shot))
    return 2;
  try {
    const test::MazeTextures tex{GameFile("Graphics/wall2.bmp"), GameFile("Graphics/wall2B.bmp"),
                                 GameFile("Graphics/wall3.bmp")};
    Bench bench(size);
    Bench::Scene scene = mazeSize > 0 || !exportPath.empty()
                             ? bench.MakeScene()
                             : MakeLimitScene(bench, tex.wall, false);
    if (mazeSize > 0) {
      test::MazeBuilder(*bench.rm, scene.root, tex).Build(test::MakeMaze(mazeSize, 7));
      StandAtMazeCentre(scene, mazeSize);
    }
    if (!exportPath.empty()) {
      Export(scene.root, {tex.wall, tex.wallB, tex.floor}, exportPath);
      return 0;
    }
    Result r = bench.Run(scene, true);
    if (!shot.empty()) bench.Screenshot(shot);
    std::printf("ms_median: %.3f\nms_p95: %.3f\ndraw_calls: %d\ntriangles: %d\n", r.median, r.p95,
                r.stats.drawCalls, r.stats.triangles);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "peers_ours: %s\n", e.what());
    return 1;
  }
}
