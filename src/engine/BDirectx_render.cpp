// One frame: clear, render the scene from the camera, the overlay event, present, and the frame
// rate every thirty frames; and rebuilding the windowed display at a new size.
#include <exception>

#include "engine/BDirectx.h"
#include "engine/engine_util.h"

namespace gm {

using engine_util::Need;

void BDirectx::Render() {
  if (!mInitialized) return;
  // A failing step (a lost surface, say) ends the frame quietly; the next call starts afresh.
  try {
    plat::Viewport& viewport = Need(mViewport, "the viewport");
    viewport.Clear(plat::rm::CLEAR_TARGET | plat::rm::CLEAR_ZBUFFER);
    viewport.Render(mSceneFrame);
    Need(mDevice, "the device").Update();
    if (mEvents != nullptr) mEvents->PostRender();
    if (mIsFullScreen) {
      Need(mPrimary, "the primary surface").Flip(nullptr, plat::dd::FLIP_WAIT);
    } else if (!mNoBackBuffer) {
      // The window's place is read every frame, so a moved window is followed at once.
      dX()->GetWindowRect(mHWnd, mDestRect);
      Need(mPrimary, "the primary surface")
          .Blt(mDestRect, mBackBuffer, mSrcRect, plat::dd::BLT_WAIT);
    }
    ++mFrameCount;
    if (mFrameCount == 30) {
      int32_t now = dX()->TickCount();
      // In double precision: no 32-bit overflow when the tick counter wraps.
      double interval = static_cast<double>(now) - static_cast<double>(mLastTick);
      // Thirty frames within one tick would divide by zero and, left unreset, freeze the count
      // past 30 for good; keep the last rate instead and start a new count.
      if (interval != 0) mFPS = static_cast<float>(30000.0 / interval);
      mFrameCount = 0;
      mLastTick = now;
    }
  } catch (const std::exception&) {
  }
}

void BDirectx::Resize(int32_t W, int32_t h) {
  (void)W;  // the window's own rectangle decides the new size
  (void)h;
  if (!mInitialized || mIsFullScreen) return;
  SaveRenderState();
  bool ok = false;
  if (!mSoftwareOnly) ok = InitWindowed(mDirectDrawGuid, "IID_IDirect3DHALDevice");
  if (!ok) InitWindowed(mDirectDrawGuid, "IID_IDirect3DRGBDevice");
  RestoreRenderState();
}

void BDirectx::SaveRenderState() {
  // A failing read ends the saving there; later settings keep what they held before.
  try {
    const plat::Device& device = Need(mDevice, "the device");
    mSavedDevice.dither = device.GetDither();
    mSavedDevice.name = device.GetName();
    mSavedDevice.quality = device.GetQuality();
    mSavedDevice.renderMode = device.GetRenderMode();
    mSavedDevice.shades = device.GetShades();
    mSavedDevice.textureQuality = device.GetTextureQuality();
    const plat::Viewport& viewport = Need(mViewport, "the viewport");
    mSavedViewport.back = viewport.GetBack();
    mSavedViewport.field = viewport.GetField();
    mSavedViewport.front = viewport.GetFront();
    mSavedViewport.name = viewport.GetName();
    mSavedViewport.projection = viewport.GetProjection();
    mSavedViewport.uniformScaling = viewport.GetUniformScaling();
    SavedViewport& v = mSavedViewport;
    viewport.GetPlane(v.left, v.right, v.bottom, v.top);
  } catch (const std::exception&) {
  }
}

void BDirectx::RestoreRenderState() {
  // A failing write (no device after a failed rebuild, say) ends the restoring there.
  try {
    plat::Device& device = Need(mDevice, "the device");
    device.SetDither(mSavedDevice.dither);
    device.SetName(mSavedDevice.name);
    device.SetQuality(mSavedDevice.quality);
    device.SetRenderMode(mSavedDevice.renderMode);
    device.SetShades(mSavedDevice.shades);
    device.SetTextureQuality(mSavedDevice.textureQuality);
    plat::Viewport& viewport = Need(mViewport, "the viewport");
    const SavedViewport& v = mSavedViewport;
    viewport.SetBack(v.back);
    viewport.SetField(v.field);
    viewport.SetFront(v.front);
    viewport.SetName(v.name);
    viewport.SetProjection(v.projection);
    viewport.SetPlane(v.left, v.right, v.bottom, v.top);
    viewport.SetUniformScaling(v.uniformScaling);
  } catch (const std::exception&) {
  }
}

}  // namespace gm
