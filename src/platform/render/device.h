// The retained-mode device and viewport on OpenGL. A device draws into a 3D surface's
// framebuffer, or (made from a clipper) straight into the window, presenting at Update.
#pragma once

#include <memory>
#include <string>

#include "platform/core/failpoint.h"
#include "platform/ddraw/gl_window.h"
#include "platform/ddraw/surfaces.h"
#include "platform/render/d3drm.h"

namespace gm::plat {

class GLDevice : public Device {
 public:
  // surface null: the window's own framebuffer of width x height pixels.
  GLDevice(GLWindowPtr window, std::shared_ptr<RenderSurface> surface, int32_t width,
           int32_t height);
  void Update() override;
  void SetQuality(int32_t q) override;
  int32_t GetQuality() const override {
    CheckFailPoint("GetQuality");
    return quality_;
  }
  void SetTextureQuality(int32_t q) override;
  int32_t GetTextureQuality() const override {
    CheckFailPoint("GetTextureQuality");
    return textureQuality_;
  }
  void SetDither(int32_t on) override;
  int32_t GetDither() const override {
    CheckFailPoint("GetDither");
    return dither_;
  }
  void SetRenderMode(int32_t mode) override;
  int32_t GetRenderMode() const override {
    CheckFailPoint("GetRenderMode");
    return renderMode_;
  }
  void SetShades(int32_t shades) override;
  int32_t GetShades() const override {
    CheckFailPoint("GetShades");
    return shades_;
  }
  void SetName(const std::string& name) override;
  std::string GetName() const override {
    CheckFailPoint("GetName");
    return name_;
  }
  int32_t GetWidth() const override { return width_; }
  int32_t GetHeight() const override { return height_; }
  Stats LastFrameStats() const override { return stats_; }

  // Binds the target framebuffer with the context current.
  void BindTarget(const char* operation);
  const GLWindowPtr& Window() const { return window_; }
  void SetStats(const Stats& s) { stats_ = s; }
  // The settings as the renderer reads them (no fail points: those are for the callers' reads).
  int32_t quality() const { return quality_; }
  int32_t textureQuality() const { return textureQuality_; }
  int32_t renderMode() const { return renderMode_; }
  // Benchmarks only: count the samples each frame shades and rasterises (LastFrameStats). Costs a
  // second, counting-only pass of every frame.
  void SetSampleCounting(bool on) { countSamples_ = on; }
  bool sampleCounting() const { return countSamples_; }
  // Leaving out what nearer chunks hide (on unless GHOSTMAZE_NO_OCCLUSION is not empty, to compare
  // pictures with and without it): the same pixels either way.
  void SetOcclusionCulling(bool on) { occlusion_ = on; }
  bool occlusionCulling() const { return occlusion_; }

 private:
  GLWindowPtr window_;
  std::shared_ptr<RenderSurface> surface_;
  int32_t width_, height_;
  int32_t quality_ = rm::RENDER_GOURAUD, textureQuality_ = 0, dither_ = 1, renderMode_ = 0,
          shades_ = 32;
  std::string name_;
  Stats stats_;
  bool countSamples_ = false;
  bool occlusion_ = true;
};

class GLViewport : public Viewport {
 public:
  GLViewport(std::shared_ptr<GLDevice> device, FramePtr camera, int32_t x, int32_t y, int32_t width,
             int32_t height);
  void Clear(int32_t flags) override;
  void Render(const FramePtr& scene) override;
  void SetBack(float d) override;
  float GetBack() const override {
    CheckFailPoint("GetBack");
    return back_;
  }
  void SetFront(float d) override;
  float GetFront() const override {
    CheckFailPoint("GetFront");
    return front_;
  }
  void SetField(float f) override;
  float GetField() const override {
    CheckFailPoint("GetField");
    return field_;
  }
  void SetProjection(int32_t type) override;
  int32_t GetProjection() const override {
    CheckFailPoint("GetProjection");
    return projection_;
  }
  void SetPlane(float left, float right, float bottom, float top) override;
  void GetPlane(float& left, float& right, float& bottom, float& top) const override;
  void SetUniformScaling(int32_t on) override;
  int32_t GetUniformScaling() const override {
    CheckFailPoint("GetUniformScaling");
    return uniformScaling_;
  }
  void SetName(const std::string& name) override;
  std::string GetName() const override {
    CheckFailPoint("GetName");
    return name_;
  }
  FramePtr GetCamera() const override { return camera_; }

  // The projection for row vectors (view space to clip space), as Render uses it.
  std::array<float, 16> ProjectionMatrix() const;

 private:
  void BindRegion(const char* operation);
  std::shared_ptr<GLDevice> device_;
  FramePtr camera_;
  int32_t x_, y_, width_, height_;
  float front_ = 1, back_ = 100, field_ = 0.5f;
  float plane_[4] = {-0.5f, 0.5f, -0.5f, 0.5f};  // left, right, bottom, top at distance 1
  int32_t projection_ = rm::PROJECT_PERSPECTIVE, uniformScaling_ = 1;
  std::string name_;
};

}  // namespace gm::plat
