#include "platform/render/device.h"

#include <cstdlib>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/gl/gl_api.h"

namespace gm::plat {

namespace {

// GHOSTMAZE_NO_OCCLUSION set to anything but nothing turns occlusion culling off.
bool OcclusionWanted() {
  const char* off = std::getenv("GHOSTMAZE_NO_OCCLUSION");
  return off == nullptr || *off == 0;
}

}  // namespace

GLDevice::GLDevice(GLWindowPtr window, std::shared_ptr<RenderSurface> surface, int32_t width,
                   int32_t height)
    : window_(std::move(window)),
      surface_(std::move(surface)),
      width_(width),
      height_(height),
      occlusion_(OcclusionWanted()) {}

void GLDevice::BindTarget(const char* operation) {
  if (surface_) {
    surface_->BindForDrawing(operation);
  } else {
    window_->MakeCurrentOrThrow(operation);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GLDevice::Update() {
  CheckFailPoint("Update");
  window_->MakeCurrentOrThrow("Update");
  if (!surface_) {
    window_->Swap();  // the device draws straight into the window: this presents it
  } else {
    // A surface is not presented here; the flush only hands the queued GL commands to the driver.
    glFlush();
  }
}

void GLDevice::SetQuality(int32_t q) {
  CheckFailPoint("SetQuality");
  quality_ = q;
}

void GLDevice::SetTextureQuality(int32_t q) {
  CheckFailPoint("SetTextureQuality");
  // Accepted values run from 0 to rm::TEXTURE_LINEARMIPLINEAR, which is 5; a rejected one leaves
  // the current setting unchanged.
  if (q < 0 || q > 5)
    throw Error("SetTextureQuality: unknown texture quality " + std::to_string(q));
  textureQuality_ = q;
}

// Dithering has no meaning on a true-colour framebuffer; the setting is only kept.
void GLDevice::SetDither(int32_t on) {
  CheckFailPoint("SetDither");
  dither_ = on;
}

void GLDevice::SetRenderMode(int32_t mode) {
  CheckFailPoint("SetRenderMode");
  renderMode_ = mode;
}

void GLDevice::SetShades(int32_t shades) {
  CheckFailPoint("SetShades");
  shades_ = shades;
}

void GLDevice::SetName(const std::string& name) {
  CheckFailPoint("SetName");
  name_ = name;
}

}  // namespace gm::plat
