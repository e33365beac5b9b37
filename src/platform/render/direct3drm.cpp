// The retained-mode root: the factory of scene objects, the texture cache by path, mesh files,
// devices and viewports.
#include <filesystem>
#include <map>

#include "platform/core/ascii.h"
#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/ddraw/surfaces.h"
#include "platform/render/d3drm.h"
#include "platform/render/device.h"
#include "platform/xfile/xfile.h"

namespace gm::plat {

namespace {

// The device kinds we offer; the hardware one only on a hardware OpenGL renderer.
void CheckDeviceGuid(const std::string& guid, const char* operation) {
  // Names are compared in upper case, so the caller's spelling may mix cases. An empty name is
  // accepted like the software kinds.
  std::string g = AsciiUppercase(guid);
  if (g.empty() || g == "IID_IDIRECT3DRGBDEVICE" || g == "IID_IDIRECT3DMMXDEVICE" ||
      g == "IID_IDIRECT3DRAMPDEVICE")
    return;
  if (g == "IID_IDIRECT3DHALDEVICE" || g == "IID_IDIRECT3DTNLHALDEVICE") {
    // Both callers make the window's context current before this check, so the renderer asked
    // about is the one the device would use.
    if (IsSoftwareRenderer())
      throw Error(std::string(operation) +
                  ": no hardware 3D device under a software OpenGL renderer");
    return;
  }
  throw Error(std::string(operation) + ": unknown 3D device \"" + guid + "\"");
}

// Holds the texture cache for everything loaded through it. LoadTexture and LoadMesh both go
// through Cached, so a mesh's textures and directly loaded ones share the pixels of one file.
class Direct3DRMImpl : public Direct3DRM {
 public:
  FramePtr CreateFrame(const FramePtr& parent) override {
    CheckFailPoint("CreateFrame");
    return Frame::Create(parent);
  }
  MeshPtr CreateMesh() override {
    CheckFailPoint("CreateMesh");
    return std::make_shared<Mesh>();
  }
  FacePtr CreateFace() override {
    CheckFailPoint("CreateFace");
    return std::make_shared<Face>();
  }
  MaterialPtr CreateMaterial(float power) override {
    CheckFailPoint("CreateMaterial");
    auto m = std::make_shared<Material>();
    m->SetPower(power);
    return m;
  }
  LightPtr CreateLightRGB(LightType type, float r, float g, float b) override {
    CheckFailPoint("CreateLightRGB");
    return std::make_shared<Light>(type, r, g, b);
  }

  TexturePtr LoadTexture(const std::string& path) override {
    CheckFailPoint("LoadTexture");
    // The path doubles as the texture's name here, whereas a mesh passes the name written in its
    // file.
    return Cached(path, path);
  }

  void LoadMesh(const MeshPtr& mesh, const std::string& path) override {
    CheckFailPoint("LoadMesh");
    if (!mesh) throw Error("LoadMesh: no mesh given for " + path);
    // Parsing finishes before the mesh is touched, so a file that fails to parse leaves the mesh
    // as it was.
    xfile::XFileData data = xfile::ParseFile(path);
    // Texture names are resolved from the mesh file's own folder: for "models/wall.x" that is
    // "models".
    std::string folder = std::filesystem::path(path).parent_path().string();
    xfile::BuildMesh(*mesh, data, folder,
                     [this](const std::string& resolved, const std::string& name) {
                       // The resolved path finds the file, while the name as written becomes the
                       // texture's name.
                       return Cached(resolved, name);
                     });
  }

  DevicePtr CreateDeviceFromClipper(const ClipperPtr& clipper, const std::string& guid,
                                    int32_t width, int32_t height) override {
    CheckFailPoint("CreateDeviceFromClipper");
    if (!clipper) throw Error("CreateDeviceFromClipper: no clipper given");
    if (width <= 0 || height <= 0)
      throw Error("CreateDeviceFromClipper: a device of " + std::to_string(width) + " x " +
                  std::to_string(height) + " pixels is not possible");
    GLWindowPtr window = GLWindowForHandle(clipper->GetHWnd());
    window->MakeCurrentOrThrow("CreateDeviceFromClipper");
    CheckDeviceGuid(guid, "CreateDeviceFromClipper");
    // The null surface is what marks this as a window device, presented by Update.
    return std::make_shared<GLDevice>(window, nullptr, width, height);
  }

  DevicePtr CreateDeviceFromSurface(const std::string& guid, const DirectDrawPtr&,
                                    const SurfacePtr& backBuffer, int32_t) override {
    CheckFailPoint("CreateDeviceFromSurface");
    // The cast gives null both for a missing back buffer and for a surface of another kind, so one
    // test covers the two.
    auto surface = std::dynamic_pointer_cast<RenderSurface>(backBuffer);
    if (!surface) throw Error("CreateDeviceFromSurface: the surface was not made for a 3D device");
    surface->Window()->MakeCurrentOrThrow("CreateDeviceFromSurface");
    CheckDeviceGuid(guid, "CreateDeviceFromSurface");
    // The size comes from the surface itself, so the device matches its target. The DirectDraw
    // object and the flags play no part.
    return std::make_shared<GLDevice>(surface->Window(), surface, surface->Width(),
                                      surface->Height());
  }

  ViewportPtr CreateViewport(const DevicePtr& device, const FramePtr& camera, int32_t x, int32_t y,
                             int32_t width, int32_t height) override {
    CheckFailPoint("CreateViewport");
    // A null device and one of a foreign class both end up null here and get the same error.
    auto gl = std::dynamic_pointer_cast<GLDevice>(device);
    if (!gl) throw Error("CreateViewport: no device given");
    if (!camera) throw Error("CreateViewport: no camera frame given");
    // The far edges may touch the device's border: on a 640 pixel wide device, x 320 with width
    // 320 fits, and x 321 does not.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > gl->GetWidth() ||
        y + height > gl->GetHeight())
      throw Error("CreateViewport: the viewport does not fit the " +
                  std::to_string(gl->GetWidth()) + " x " + std::to_string(gl->GetHeight()) +
                  " device");
    return std::make_shared<GLViewport>(gl, camera, x, y, width, height);
  }

  int TextureFilesRead() const override { return filesRead_; }

 private:
  // Textures by the file they come from; a second name for the same file shares its pixels
  // without reading it again.
  TexturePtr Cached(const std::string& path, const std::string& name) {
    // Looks for the exact path and name first, then for the path alone. If "art/a.bmp" was loaded
    // under its path, a mesh asking for it as "a.bmp" gets a second texture object made from the
    // first one's pixels, and filesRead_ stays 1. Asking again with that pair returns the same
    // object. Paths are compared as text, so two spellings of one file count as two files.
    auto key = std::make_pair(path, name);
    if (auto it = byPathAndName_.find(key); it != byPathAndName_.end()) return it->second;
    TexturePtr texture;
    if (auto it = byPath_.find(path); it != byPath_.end()) {
      const TexturePtr& read = it->second;
      texture = Texture::FromPixels(name, read->Width(), read->Height(), read->Pixels());
    } else {
      texture = Texture::FromFile(path, name);
      // Counted and stored only once FromFile has returned, so a load that throws leaves no entry
      // and can be tried again.
      ++filesRead_;
      byPath_[path] = texture;
    }
    byPathAndName_[key] = texture;
    return texture;
  }

  // The first texture read from each path, the source of pixels for later names. Both maps hold
  // shared pointers and nothing removes entries, so textures live at least as long as this object.
  std::map<std::string, TexturePtr> byPath_;
  std::map<std::pair<std::string, std::string>, TexturePtr> byPathAndName_;
  int filesRead_ = 0;
};

}  // namespace

// Each call makes a separate root with its own empty cache, so textures are shared only among
// loads through the same root.
Direct3DRMPtr Direct3DRMCreate() {
  CheckFailPoint("Direct3DRMCreate");
  return std::make_shared<Direct3DRMImpl>();
}

}  // namespace gm::plat
