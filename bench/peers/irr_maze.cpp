// Irrlicht (Debian's libirrlicht-dev) drawing a peer scene along the shared camera path: one mesh
// with a buffer per texture, through addOctreeSceneNode (Irrlicht's choice for a static level).
// Irrlicht's coordinates are left-handed with y up, as the scene's. No lighting (the game's
// full-white ambient light leaves textures as painted), linear fog. Each frame is timed around
// beginScene .. endScene with a glFinish.
//   irr_maze SCENE [--size WxH] [--screenshot FILE.png]
#include <GL/gl.h>
#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "peer_scene.h"

using namespace irr;

namespace {

// The back buffer of the frame being drawn, written as a picture file.
void Screenshot(video::IVideoDriver* driver, int width, int height, const std::string& path) {
  std::vector<unsigned char> rows(size_t(width) * height * 3), flipped(rows.size());
  glReadBuffer(GL_BACK);
  // Rows must be packed with no padding, because the buffer holds exactly width * 3 bytes per row.
  // With the default alignment of 4, a width of 801 would take 2404 bytes a row instead of 2403
  // and run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL returns the bottom row first and an image starts at the top, so at height 600 output
  // row 0 comes from row 599.
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[size_t(height - 1 - y) * width * 3], width * 3,
                &flipped[size_t(y) * width * 3]);
  // The first false makes the image copy the pixels, so the vector keeps ownership of its memory.
  video::IImage* image = driver->createImageFromData(
      video::ECF_R8G8B8, core::dimension2d<u32>(width, height), flipped.data(), false, false);
  if (!image) return;
  driver->writeImageToFile(image, path.c_str());
  image->drop();
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, shot;
  int width = 800, height = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--screenshot" && i + 1 < argc)
      shot = argv[++i];
    else if (a == "--size" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    else if (a == "--variant" && i + 1 < argc)
      ++i;
    else
      scenePath = a;
  }
  try {
    const peers::Scene scene = peers::ReadScene(scenePath);
    IrrlichtDevice* device = createDevice(video::EDT_OPENGL, core::dimension2d<u32>(width, height),
                                          24, false, false, false, nullptr);
    if (!device) throw std::runtime_error("no OpenGL device (is DISPLAY an X server?)");
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* smgr = device->getSceneManager();
    std::vector<video::ITexture*> textures;
    for (const std::string& path : scene.textures)
      textures.push_back(driver->getTexture(path.c_str()));

    scene::SMesh* mesh = new scene::SMesh;
    // The extra last slot gathers pieces without a texture: with 3 textures, index -1 goes to slot
    // 3. A slot stays null until a piece needs it.
    std::vector<scene::SMeshBuffer*> buffers(scene.textures.size() + 1, nullptr);
    for (const peers::Piece& piece : scene.pieces) {
      const size_t slot = piece.texture < 0 ? scene.textures.size() : size_t(piece.texture);
      // A reference, so that replacing a full buffer below also updates the slot for later pieces.
      scene::SMeshBuffer*& b = buffers[slot];
      if (!b) {
        b = new scene::SMeshBuffer;
        b->Material.Lighting = false;
        b->Material.FogEnable = true;
        b->Material.BackfaceCulling = true;
        b->Material.setFlag(video::EMF_TRILINEAR_FILTER, true);
        if (piece.texture >= 0) b->Material.setTexture(0, textures[piece.texture]);
      }
      for (const peers::Vertex& v : piece.vertices) {
        // Vertices are not shared: each index is simply its vertex's own position in the buffer.
        b->Indices.push_back(static_cast<u16>(b->Vertices.size() % 65536));
        // The normal is a placeholder, as lighting is off; white leaves the texture's colours
        // unchanged.
        b->Vertices.push_back(video::S3DVertex(v.position[0], v.position[1], v.position[2], 0, 1, 0,
                                               video::SColor(255, 255, 255, 255), v.uv[0],
                                               v.uv[1]));
        // 16-bit indices: a buffer full starts another one for the same texture.
        if (b->Vertices.size() == 65535 - 65535 % 3) {
          b->recalculateBoundingBox();
          mesh->addMeshBuffer(b);
          // The mesh holds its own reference, so this one is given up.
          b->drop();
          scene::SMeshBuffer* next = new scene::SMeshBuffer;
          // The material is set up only when a slot is first used, so a follow-on buffer has to
          // copy it.
          next->Material = b->Material;
          b = next;
        }
      }
    }
    // Adds the last buffer of each slot, which the loop above has not yet handed to the mesh.
    for (scene::SMeshBuffer* b : buffers)
      if (b) {
        b->recalculateBoundingBox();
        mesh->addMeshBuffer(b);
        b->drop();
      }
    // The mesh's box is built from its buffers' boxes, so those must be computed first.
    mesh->recalculateBoundingBox();
    smgr->addOctreeSceneNode(mesh);
    mesh->drop();
    // Fog has the same colour as the beginScene clear, so distant walls fade into the background.
    driver->setFog(video::SColor(255, 20, 125, 200), video::EFT_FOG_LINEAR, bench_view::kFogStart,
                   bench_view::kFogEnd, 0, false, false);
    scene::ICameraSceneNode* camera = smgr->addCameraSceneNode();
    camera->setNearValue(bench_view::kNear);
    camera->setFarValue(bench_view::kFar);
    camera->setAspectRatio(float(width) / height);
    // kHalfField is the tangent of half the vertical angle; 0.5, for example, would give about
    // 0.93 radians.
    camera->setFOV(2 * std::atan(bench_view::kHalfField));

    // The maze's side is recovered from the largest x at 60 units a cell: 1200 gives 20. Rounding
    // absorbs small float errors.
    float maxX = 0;
    for (const peers::Piece& p : scene.pieces)
      for (const peers::Vertex& v : p.vertices) maxX = std::max(maxX, v.position[0]);
    const float eye = bench_view::EyeAt(static_cast<int>(std::lround(maxX / 60)));
    std::vector<double> ms;
    for (int i = 1; i <= bench_view::kWarmUp + bench_view::kFrames && device->run(); ++i) {
      const float a = bench_view::kTurn * i;
      const core::vector3df e(eye, bench_view::kEyeHeight, eye);
      camera->setPosition(e);
      // The target is a point in the world, not a direction, so the eye is added. The eye stays
      // put and only the heading turns, starting from +z.
      camera->setTarget(e + core::vector3df(std::sin(a), 0, std::cos(a)));
      auto t0 = std::chrono::steady_clock::now();
      driver->beginScene(true, true, video::SColor(255, 20, 125, 200));
      smgr->drawAll();
      // The back buffer must be read before endScene swaps it away.
      if (i == bench_view::kWarmUp + bench_view::kFrames && !shot.empty())
        Screenshot(driver, width, height, shot);
      driver->endScene();
      // Waits for the GPU, so the time covers the drawing itself and not just queuing the
      // commands.
      glFinish();
      auto t1 = std::chrono::steady_clock::now();
      if (i > bench_view::kWarmUp)
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    device->drop();
    // Both figures are read by position, so the times must be in order: of 200 samples, the median
    // is element 100 and the 95th percentile element 190.
    std::sort(ms.begin(), ms.end());
    std::printf("ms_median: %.3f\nms_p95: %.3f\ntriangles_scene: %zu\n", ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], scene.Triangles());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "irr_maze: %s\n", e.what());
    return 1;
  }
}
