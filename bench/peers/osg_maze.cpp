// OpenSceneGraph (Debian's libopenscenegraph-dev) drawing a peer scene along the shared camera
// path. The graph is what a developer would first build for a level: one osg::Geometry per
// piece (a wall face, a floor or top square), 64 to a geode, the textures' state sets shared.
// --variant opt runs osgUtil::Optimizer first (its default
// optimisations plus SPATIALIZE_GROUPS, what one asks for a static level). Fixed-function: no
// lighting (the game's full-white ambient light leaves textures as painted), linear fog.
// A single-threaded viewer on a GLX window (run under Xvfb); each frame is timed around
// viewer.frame() with a glFinish after the swap.
//   osg_maze SCENE --variant plain|opt [--size WxH] [--screenshot FILE.png]
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <osg/CullFace>
#include <osg/Fog>
#include <osg/FrontFace>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/WriteFile>
#include <osgUtil/Optimizer>
#include <osgViewer/Viewer>
#include <string>
#include <vector>

#include "peer_scene.h"

namespace {

struct SwapFinish : osg::GraphicsContext::SwapCallback {
  void swapBuffersImplementation(osg::GraphicsContext* gc) override {
    gc->swapBuffersImplementation();
    glFinish();
  }
};

struct Capture : osg::Camera::DrawCallback {
  int width, height;
  mutable bool armed = false;
  osg::ref_ptr<osg::Image> image = new osg::Image;
  Capture(int w, int h) : width(w), height(h) {}
  void operator()(osg::RenderInfo&) const override {
    if (!armed) return;
    glReadBuffer(GL_BACK);
    image->readPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE);
    armed = false;
  }
};

// Scene coordinates are left-handed (y up); OSG's are right-handed: z is mirrored. The mirror and
// the camera's change of hand cancel on screen, so front faces still run clockwise there.
osg::Vec3 ToOsg(const float* p) {
  return {p[0], p[1], -p[2]};
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenePath, variant = "plain", shot;
  int width = 800, height = 600;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--variant" && i + 1 < argc)
      variant = argv[++i];
    else if (a == "--screenshot" && i + 1 < argc)
      shot = argv[++i];
    else if (a == "--size" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &width, &height);
    else
      scenePath = a;
  }
  try {
    const peers::Scene scene = peers::ReadScene(scenePath);
    std::vector<osg::ref_ptr<osg::StateSet>> states;
    for (const std::string& path : scene.textures) {
      osg::ref_ptr<osg::Image> img = osgDB::readImageFile(path);
      if (!img) throw std::runtime_error(path + ": OSG cannot read it");
      img->flipVertical();  // OSG's t = 0 is the bottom row; the scene's v = 0 is the top
      osg::ref_ptr<osg::Texture2D> tex = new osg::Texture2D(img);
      tex->setFilter(osg::Texture::MIN_FILTER, osg::Texture::LINEAR_MIPMAP_LINEAR);
      tex->setFilter(osg::Texture::MAG_FILTER, osg::Texture::LINEAR);
      tex->setWrap(osg::Texture::WRAP_S, osg::Texture::REPEAT);
      tex->setWrap(osg::Texture::WRAP_T, osg::Texture::REPEAT);
      osg::ref_ptr<osg::StateSet> ss = new osg::StateSet;
      ss->setTextureAttributeAndModes(0, tex);
      states.push_back(ss);
    }
    osg::ref_ptr<osg::Group> root = new osg::Group;
    osg::ref_ptr<osg::Geode> geode;
    for (size_t i = 0; i < scene.pieces.size(); ++i) {
      const peers::Piece& piece = scene.pieces[i];
      if (i % 64 == 0) {
        geode = new osg::Geode;
        root->addChild(geode);
      }
      osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
      osg::ref_ptr<osg::Vec2Array> t = new osg::Vec2Array;
      for (const peers::Vertex& pv : piece.vertices) {
        v->push_back(ToOsg(pv.position));
        t->push_back({pv.uv[0], pv.uv[1]});  // the flipped image: t = 0 is the top row
      }
      osg::ref_ptr<osg::Geometry> g = new osg::Geometry;
      g->setVertexArray(v);
      g->setTexCoordArray(0, t);
      osg::ref_ptr<osg::Vec4Array> white = new osg::Vec4Array;
      white->push_back({1, 1, 1, 1});
      g->setColorArray(white, osg::Array::BIND_OVERALL);
      g->addPrimitiveSet(new osg::DrawArrays(GL_TRIANGLES, 0, static_cast<int>(v->size())));
      if (piece.texture >= 0) g->setStateSet(states[piece.texture]);
      geode->addDrawable(g);
    }
    osg::StateSet* rs = root->getOrCreateStateSet();
    rs->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    rs->setAttributeAndModes(new osg::CullFace(osg::CullFace::BACK));
    rs->setAttributeAndModes(new osg::FrontFace(osg::FrontFace::CLOCKWISE));
    osg::ref_ptr<osg::Fog> fog = new osg::Fog;
    fog->setMode(osg::Fog::LINEAR);
    fog->setStart(bench_view::kFogStart);
    fog->setEnd(bench_view::kFogEnd);
    fog->setColor(
        {bench_view::kBackground[0], bench_view::kBackground[1], bench_view::kBackground[2], 1});
    rs->setAttributeAndModes(fog);
    if (variant == "opt") {
      osgUtil::Optimizer optimizer;
      optimizer.optimize(
          root, osgUtil::Optimizer::DEFAULT_OPTIMIZATIONS | osgUtil::Optimizer::SPATIALIZE_GROUPS);
    }

    osgViewer::Viewer viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer.setUpViewInWindow(0, 0, width, height);
    viewer.setSceneData(root);
    viewer.realize();
    osgViewer::Viewer::Windows windows;
    viewer.getWindows(windows);
    if (windows.empty()) throw std::runtime_error("no window (is DISPLAY an X server?)");
    windows[0]->setSwapCallback(new SwapFinish);
    windows[0]->setSyncToVBlank(false);
    osg::Camera* camera = viewer.getCamera();
    camera->setClearColor(
        {bench_view::kBackground[0], bench_view::kBackground[1], bench_view::kBackground[2], 1});
    camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    // The half-field is given for the smaller side (the height here).
    const double fovy = 2 * std::atan(bench_view::kHalfField) * 180 / M_PI;
    camera->setProjectionMatrixAsPerspective(fovy, double(width) / height, bench_view::kNear,
                                             bench_view::kFar);
    osg::ref_ptr<Capture> capture = new Capture(width, height);
    camera->setFinalDrawCallback(capture);

    // Mazes of side n have their eye at EyeAt(n): the scene's own extent tells n.
    float maxX = 0;
    for (const peers::Piece& p : scene.pieces)
      for (const peers::Vertex& v : p.vertices) maxX = std::max(maxX, v.position[0]);
    const float eye = bench_view::EyeAt(static_cast<int>(std::lround(maxX / 60)));
    std::vector<double> ms;
    for (int i = 1; i <= bench_view::kWarmUp + bench_view::kFrames; ++i) {
      const float a = bench_view::kTurn * i;
      const osg::Vec3 e(eye, bench_view::kEyeHeight, -eye);
      camera->setViewMatrixAsLookAt(e, e + osg::Vec3(std::sin(a), 0, -std::cos(a)), {0, 1, 0});
      if (i == bench_view::kWarmUp + bench_view::kFrames && !shot.empty()) capture->armed = true;
      auto t0 = std::chrono::steady_clock::now();
      viewer.frame();
      auto t1 = std::chrono::steady_clock::now();
      if (i > bench_view::kWarmUp)
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    if (!shot.empty()) osgDB::writeImageFile(*capture->image, shot);
    std::sort(ms.begin(), ms.end());
    std::printf("ms_median: %.3f\nms_p95: %.3f\ntriangles_scene: %zu\n", ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], scene.Triangles());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "osg_maze: %s\n", e.what());
    return 1;
  }
}
