/*
 * Clears and draws one rectangle of a device's target as seen from a camera frame. Both clearing
 * and rendering first bind the target and confine GL to the rectangle, and both turn the scissor
 * test off again when done. The setters only validate and store; the projection matrix is worked
 * out afresh from the stored plane, clipping distances and size at each render. Drawing itself is
 * left to the window's shared renderer, whose statistics go back to the device.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/gl/gl_api.h"
#include "platform/render/device.h"
#include "platform/render/scene_renderer.h"

namespace gm::plat {

GLViewport::GLViewport(std::shared_ptr<GLDevice> device, FramePtr camera, int32_t x, int32_t y,
                       int32_t width, int32_t height)
    : device_(std::move(device)),
      camera_(std::move(camera)),
      x_(x),
      y_(y),
      width_(width),
      height_(height) {}

void GLViewport::BindRegion(const char* operation) {
  device_->BindTarget(operation);
  // GL counts rows from the bottom of the target.
  int32_t glY = device_->GetHeight() - (y_ + height_);
  glViewport(x_, glY, width_, height_);
  // glClear ignores the viewport, so without the scissor a clear would wipe the whole target.
  glScissor(x_, glY, width_, height_);
  glEnable(GL_SCISSOR_TEST);
}

void GLViewport::Clear(int32_t flags) {
  CheckFailPoint("Clear");
  BindRegion("Clear");
  GLbitfield mask = 0;
  if (flags & rm::CLEAR_TARGET) {
    // The background belongs to the root of the camera's tree, however deep the camera sits; a
    // camera without a parent supplies its own.
    FramePtr top = camera_;
    while (FramePtr parent = top->GetParent()) top = parent;
    uint32_t bg = top->Scene().background;
    glClearColor(PackedChannel(bg, 16), PackedChannel(bg, 8), PackedChannel(bg, 0), 1);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & rm::CLEAR_ZBUFFER) {
    // The depth mask applies to glClear too: were it left off by earlier drawing, the depth buffer
    // would keep its old values.
    glDepthMask(GL_TRUE);
    glClearDepth(1);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) glClear(mask);
  glDisable(GL_SCISSOR_TEST);
}

std::array<float, 16> GLViewport::ProjectionMatrix() const {
  // The plane is given for the smaller side; uniform scaling widens the longer side to match.
  float ax = 1, ay = 1;
  // At 640 x 480 ax is 1.333, so a plane of -0.5 to 0.5 spans -0.667 to 0.667 across. The size
  // checks keep the division from meeting a zero.
  if (uniformScaling_ && width_ > 0 && height_ > 0) {
    if (width_ >= height_)
      ax = static_cast<float>(width_) / height_;
    else
      ay = static_cast<float>(height_) / width_;
  }
  float l = plane_[0] * ax, r = plane_[1] * ax, b = plane_[2] * ay, t = plane_[3] * ay;
  float n = front_, f = back_;
  std::array<float, 16> p{};
  if (projection_ == rm::PROJECT_ORTHOGRAPHIC) {
    p[0] = 2 / (r - l);
    p[5] = 2 / (t - b);
    p[10] = 2 / (f - n);
    p[12] = -(r + l) / (r - l);
    p[13] = -(t + b) / (t - b);
    p[14] = -(f + n) / (f - n);
    p[15] = 1;
    return p;
  }
  // Left-handed view space looking down +z: w = z, depth -1 at the front plane, +1 at the back.
  p[0] = 2 / (r - l);
  p[5] = 2 / (t - b);
  p[8] = -(r + l) / (r - l);
  p[9] = -(t + b) / (t - b);
  p[10] = (f + n) / (f - n);
  p[11] = 1;
  p[14] = -2 * f * n / (f - n);
  return p;
}

void GLViewport::Render(const FramePtr& scene) {
  CheckFailPoint("Render");
  if (!scene) throw Error("Render: no frame given");
  BindRegion("Render");
  Matrix4 cameraWorld = camera_->GetWorldTransform();
  Matrix4 view = cameraWorld.Inverse();
  RenderParams params;
  std::copy(view.m.begin(), view.m.end(), params.view.begin());
  params.projection = ProjectionMatrix();
  // Vectors are rows, so the camera's world position is the matrix's fourth row.
  params.eye = {cameraWorld.m[12], cameraWorld.m[13], cameraWorld.m[14]};
  params.quality = device_->quality();
  params.textureQuality = device_->textureQuality();
  params.renderMode = device_->renderMode();
  params.countSamples = device_->sampleCounting();
  params.width = width_;
  params.height = height_;
  params.occlusion = device_->occlusionCulling();
  Device::Stats stats;
  RendererFor(*device_->Window()).Draw(scene, params, stats);
  glDisable(GL_SCISSOR_TEST);
  device_->SetStats(stats);
}

void GLViewport::SetBack(float d) {
  CheckFailPoint("SetBack");
  // Written as a negation so that NaN is refused as well.
  if (!(d > front_)) throw Error("SetBack: the back clipping plane must lie beyond the front one");
  back_ = d;
}

void GLViewport::SetFront(float d) {
  CheckFailPoint("SetFront");
  // The front is checked against the current back: going from 1..100 to 200..500 takes SetBack
  // first, as SetFront(200) would throw.
  if (!(d > 0) || !(d < back_))
    throw Error("SetFront: the front clipping plane must lie between 0 and the back one");
  front_ = d;
}

void GLViewport::SetField(float f) {
  CheckFailPoint("SetField");
  if (!(f > 0) || !std::isfinite(f)) throw Error("SetField: the field must be positive");
  field_ = f;
  plane_[0] = -f;
  plane_[1] = f;
  plane_[2] = -f;
  plane_[3] = f;
}

void GLViewport::SetProjection(int32_t type) {
  CheckFailPoint("SetProjection");
  // ProjectionMatrix treats whatever is not orthographic as perspective, so unknown types must be
  // stopped here.
  if (type != rm::PROJECT_PERSPECTIVE && type != rm::PROJECT_ORTHOGRAPHIC)
    throw Error("SetProjection: unknown projection type " + std::to_string(type));
  projection_ = type;
}

void GLViewport::SetPlane(float left, float right, float bottom, float top) {
  CheckFailPoint("SetPlane");
  if (!(left < right) || !(bottom < top)) throw Error("SetPlane: the plane is empty");
  plane_[0] = left;
  plane_[1] = right;
  plane_[2] = bottom;
  plane_[3] = top;
  // Keeps the field at half the shorter side, matching SetField: a 2 by 1 plane gives 0.5.
  field_ = std::min(right - left, top - bottom) / 2;
}

void GLViewport::GetPlane(float& left, float& right, float& bottom, float& top) const {
  CheckFailPoint("GetPlane");
  left = plane_[0];
  right = plane_[1];
  bottom = plane_[2];
  top = plane_[3];
}

void GLViewport::SetUniformScaling(int32_t on) {
  CheckFailPoint("SetUniformScaling");
  uniformScaling_ = on;
}

void GLViewport::SetName(const std::string& name) {
  CheckFailPoint("SetName");
  name_ = name;
}

}  // namespace gm::plat
