// The retained-mode root, device and viewport. Direct3DRM is the factory the game uses for its
// frames, meshes, faces, materials, lights and textures; a device renders a scene into a
// back-buffer surface or straight into a window; a viewport views the scene from a camera frame.
// Failures throw gm::Error; each operation first calls CheckFailPoint with its own name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ddraw/ddraw.h"
#include "platform/scene/scene.h"

namespace gm::plat {

namespace rm {
inline constexpr int32_t CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2;
// A quality is three fields: shading (SHADE_MASK), lighting (LIGHT_MASK) and fill (FILL_MASK).
inline constexpr int32_t SHADE_MASK = 0x07, LIGHT_MASK = 0x18, FILL_MASK = 0xC0;
inline constexpr int32_t SHADE_GOURAUD = 1, LIGHT_ON = 8, FILL_WIREFRAME = 0x40, FILL_SOLID = 0x80;
inline constexpr int32_t RENDER_GOURAUD = SHADE_GOURAUD | LIGHT_ON | FILL_SOLID;  // 0x89
inline constexpr int32_t TEXTURE_LINEARMIPLINEAR = 5;
inline constexpr int32_t RENDERMODE_BLENDEDTRANSPARENCY = 1, RENDERMODE_SORTEDTRANSPARENCY = 2;
inline constexpr int32_t PROJECT_PERSPECTIVE = 0, PROJECT_ORTHOGRAPHIC = 1;
inline constexpr int32_t FOG_TABLE = 2;
}  // namespace rm

class Device {
 public:
  virtual ~Device() = default;
  virtual void Update() = 0;  // finishes the frame's drawing
  virtual void SetQuality(int32_t q) = 0;
  virtual int32_t GetQuality() const = 0;
  virtual void SetTextureQuality(int32_t q) = 0;
  virtual int32_t GetTextureQuality() const = 0;
  virtual void SetDither(int32_t on) = 0;
  virtual int32_t GetDither() const = 0;
  virtual void SetRenderMode(int32_t mode) = 0;
  virtual int32_t GetRenderMode() const = 0;
  virtual void SetShades(int32_t shades) = 0;
  virtual int32_t GetShades() const = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual std::string GetName() const = 0;
  virtual int32_t GetWidth() const = 0;
  virtual int32_t GetHeight() const = 0;
  // Statistics of the last rendered frame (benchmarks, tests).
  struct Stats {
    int drawCalls = 0, triangles = 0;
    // With sample counting on (a benchmark mode, GLDevice::SetSampleCounting): the samples that
    // passed the depth test and were shaded, and every sample the frame's triangles covered
    // (drawn again with the depth test passing all, writing nothing). -1: not counted.
    long long samplesShaded = -1, samplesRasterised = -1;
  };
  virtual Stats LastFrameStats() const = 0;
};
using DevicePtr = std::shared_ptr<Device>;

class Viewport {
 public:
  virtual ~Viewport() = default;
  virtual void Clear(int32_t flags) = 0;
  virtual void Render(const FramePtr& scene) = 0;
  virtual void SetBack(float d) = 0;
  virtual float GetBack() const = 0;
  virtual void SetFront(float d) = 0;
  virtual float GetFront() const = 0;
  // Half the extent of the view plane at distance 1 on the viewport's smaller side; default 0.5.
  virtual void SetField(float f) = 0;
  virtual float GetField() const = 0;
  virtual void SetProjection(int32_t type) = 0;
  virtual int32_t GetProjection() const = 0;
  virtual void SetPlane(float left, float right, float bottom, float top) = 0;
  virtual void GetPlane(float& left, float& right, float& bottom, float& top) const = 0;
  virtual void SetUniformScaling(int32_t on) = 0;
  virtual int32_t GetUniformScaling() const = 0;
  virtual void SetName(const std::string& name) = 0;
  virtual std::string GetName() const = 0;
  virtual FramePtr GetCamera() const = 0;
};
using ViewportPtr = std::shared_ptr<Viewport>;

class Direct3DRM {
 public:
  virtual ~Direct3DRM() = default;
  virtual FramePtr CreateFrame(const FramePtr& parent) = 0;
  virtual MeshPtr CreateMesh() = 0;  // also the old mesh builder
  virtual FacePtr CreateFace() = 0;
  virtual MaterialPtr CreateMaterial(float power) = 0;
  virtual LightPtr CreateLightRGB(LightType type, float r, float g, float b) = 0;
  // A texture from a bitmap file by path; textures are shared by path.
  virtual TexturePtr LoadTexture(const std::string& path) = 0;
  // Fills an empty mesh from a DirectX .x file; the textures its materials name are resolved
  // against the file's folder and loaded (faces keep the names as written).
  virtual void LoadMesh(const MeshPtr& mesh, const std::string& path) = 0;
  // A device drawing straight into the clipper's window, or into a surface (the back buffer).
  virtual DevicePtr CreateDeviceFromClipper(const ClipperPtr& clipper, const std::string& guid,
                                            int32_t width, int32_t height) = 0;
  virtual DevicePtr CreateDeviceFromSurface(const std::string& guid, const DirectDrawPtr& dd,
                                            const SurfacePtr& backBuffer, int32_t flags) = 0;
  virtual ViewportPtr CreateViewport(const DevicePtr& device, const FramePtr& camera, int32_t x,
                                     int32_t y, int32_t width, int32_t height) = 0;
  // How many texture files have been read (benchmarks check each is read once).
  virtual int TextureFilesRead() const = 0;
};
using Direct3DRMPtr = std::shared_ptr<Direct3DRM>;

Direct3DRMPtr Direct3DRMCreate();

}  // namespace gm::plat
