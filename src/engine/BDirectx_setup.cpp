// Construction, the scene's root, camera and lights, and the windowed display set-up: hardware
// device first, software device second, every step announced and every failure reported.
#include <exception>

#include "engine/BDirectx.h"
#include "engine/engine_util.h"
#include "platform/core/ascii.h"

namespace gm {

using engine_util::Need;

namespace {
constexpr const char* kHalDevice = "IID_IDirect3DHALDevice";
constexpr const char* kRgbDevice = "IID_IDirect3DRGBDevice";

}  // namespace

// Makes the scene but no display: Render does nothing until InitWindowed or InitFullScreen has
// succeeded.
BDirectx::BDirectx(BDirectxEvents* events) : mEvents(events) {
  mNoBackBuffer = true;
  if (!CreateScene() && mEvents != nullptr) mEvents->DirecXNotInstalled();
}

BDirectx::~BDirectx() {
  ReleaseDisplay();
  ReleaseScene();
  DSOUND70.reset();
  DsoundPri70.reset();
  DsoundLis70.reset();
}

// Created on first use and kept when the display is released, so the enumerations also work before
// any display exists.
plat::DirectX7Ptr BDirectx::dX() {
  if (!mDX) mDX = std::make_shared<plat::DirectX7>();
  return mDX;
}

// The step is stored even without a sink, because RaiseError4 builds its text from it. Call this
// before the work it names, or a failure is blamed on the step before.
void BDirectx::NoteAttempt(const std::string& step) {
  mAttempt = step;
  if (mEvents != nullptr) mEvents->Attemt4(mAttempt);
}

void BDirectx::RaiseError4(const std::string& reason) {
  mErrorReason = reason;
  if (mEvents != nullptr) mEvents->Error4("Error in " + mAttempt);
}

// The scene frame comes first because the camera and light frames are made as its children.
// Failure raises no Error4; the constructor turns the false result into DirecXNotInstalled.
bool BDirectx::CreateScene() {
  try {
    // The platform's factories throw rather than hand out empty references.
    mD3DRM = dX()->Direct3DRMCreate();
    plat::Direct3DRM& rm = Need(mD3DRM, "the retained-mode root");
    mSceneFrame = rm.CreateFrame(nullptr);
    mCameraFrame = rm.CreateFrame(mSceneFrame);
    // Puts the camera 10 units from the origin on the negative z side.
    mCameraFrame->SetPosition(nullptr, 0, 0, -10);
    mDirLightFrame = rm.CreateFrame(mSceneFrame);
    mDirLight = rm.CreateLightRGB(plat::LightType::Directional, 1.0f, 1.0f, 1.0f);
    mAmbientLight = rm.CreateLightRGB(plat::LightType::Ambient, 0.2f, 0.2f, 0.2f);
    mDirLightFrame->AddLight(mDirLight);
    mSceneFrame->AddLight(mAmbientLight);
    // The light shines from (5, 5, -5) toward the scene's origin.
    mDirLightFrame->SetPosition(nullptr, 5, 5, -5);
    mDirLightFrame->LookAt(mSceneFrame.get(), nullptr, 0);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool BDirectx::StartWindowed() {
  if (InitWindowed("", kHalDevice)) return true;
  return InitWindowed("", kRgbDevice);
}

// Tears down the old display completely before building the new one, so a failure leaves no
// display rather than the previous one. Resize relies on the scene surviving this.
bool BDirectx::InitWindowed(const std::string& ddrawguid, const std::string& d3dguid) {
  try {
    mInitialized = false;
    NoteAttempt("make sure we have com out of fullscreen mode");
    // Must come before ReleaseDisplay, which drops the mDDraw these calls need. On the first
    // set-up there is none, hence the tests.
    if (mDDraw) mDDraw->RestoreDisplayMode();
    if (mDDraw) mDDraw->SetCooperativeLevel(0, plat::dd::SCL_NORMAL);
    ReleaseDisplay();

    NoteAttempt("get rid of our current rm device..");
    mDevice.reset();
    mViewport.reset();

    // Resize passes mDirectDrawGuid itself by reference; that works because ReleaseDisplay leaves
    // the guids alone.
    mDirectDrawGuid = ddrawguid;
    mDirect3DGuid = d3dguid;
    // With Use3DHardware(false) even an explicit request for the hardware device gets the software
    // one.
    if (d3dguid.empty() || mSoftwareOnly) mDirect3DGuid = kRgbDevice;

    NoteAttempt("creating requested DirectDraw object from ddrawguid");
    mDDraw = dX()->DirectDrawCreate(mDirectDrawGuid);

    NoteAttempt("Setting The CooperativeLevel");
    mDDraw->SetCooperativeLevel(mHWnd, plat::dd::SCL_NORMAL);

    NoteAttempt("Creating screen surface from DirectDraw");
    plat::SurfaceDesc primary;
    primary.flags = plat::dd::SD_CAPS;
    primary.caps = plat::dd::CAPS_PRIMARYSURFACE;
    mPrimary = mDDraw->CreateSurface(primary);

    NoteAttempt("setting the clipper");
    mClipper = mDDraw->CreateClipper(0);
    // Ties the clipper to the window, so blits to the primary surface, which covers the whole
    // screen, stay within the window's visible part.
    mClipper->SetHWnd(mHWnd);
    mPrimary->SetClipper(mClipper);

    if (CreateDeviceForWindow(mDirect3DGuid)) {
      SetDefaultQuality();
      mInitialized = true;
      mIsFullScreen = false;
      return true;
    }
    ReleaseDisplay();
    // Passes the stored reason back in, since the default argument would overwrite it with an
    // empty one.
    RaiseError4(mErrorReason);  // the device's own failure says why
    return false;
  } catch (const std::exception& e) {
    ReleaseDisplay();
    RaiseError4(e.what());
    return false;
  }
}

// Without a back buffer the device is made straight from the window's clipper. With one, it draws
// into an off-screen surface that Render blits to the window. ReleaseDisplay must have cleared
// mIsFullScreen first, or this returns false without raising an error.
bool BDirectx::CreateDeviceForWindow(const std::string& d3dguid) {
  if (!mDDraw || mIsFullScreen) return false;
  try {
    plat::Rect r;
    dX()->GetWindowRect(mHWnd, r);
    // Edges to size: left 100 and right 740 give a width of 640.
    int32_t width = r.right - r.left, height = r.bottom - r.top;
    // The scene renders at the window's real pixel size (more pixels on a scaled display).
    dX()->ClientToPixels(mHWnd, width, height);
    // The viewport and device go before the back buffer they draw into.
    mViewport.reset();
    mDevice.reset();
    mBackBuffer.reset();
    if (mNoBackBuffer) {
      NoteAttempt("Creating RM Device or Viewport for current window size");
      mDevice = Need(mD3DRM, "the retained-mode root")
                    .CreateDeviceFromClipper(mClipper, d3dguid, width, height);
      mViewport = mD3DRM->CreateViewport(mDevice, mCameraFrame, 0, 0, width, height);
    } else {
      // Only the hardware device gets its back buffer in video memory.
      plat::SurfaceDesc desc;
      desc.flags = plat::dd::SD_CAPS | plat::dd::SD_HEIGHT | plat::dd::SD_WIDTH;
      // The guid is compared in upper case, so its spelling may differ in case and still select
      // video memory.
      desc.caps =
          plat::dd::CAPS_OFFSCREENPLAIN | plat::dd::CAPS_3DDEVICE |
          (plat::AsciiUppercase(d3dguid) == "IID_IDIRECT3DHALDEVICE" ? plat::dd::CAPS_VIDEOMEMORY
                                                                     : plat::dd::CAPS_SYSTEMMEMORY);
      desc.width = width;
      desc.height = height;
      NoteAttempt("creating backbuffer for current window size - try setting Use3DHardware=FALSE");
      mBackBuffer = mDDraw->CreateSurface(desc);
      NoteAttempt("creating RM Device or Viewport for current window size");
      mViewport.reset();
      mDevice.reset();
      mDevice = Need(mD3DRM, "the retained-mode root")
                    .CreateDeviceFromSurface(d3dguid, mDDraw, mBackBuffer, 0);
      mViewport = mD3DRM->CreateViewport(mDevice, mCameraFrame, 0, 0, width, height);
    }
    return true;
  } catch (const std::exception& e) {
    // Drops only what this method makes; InitWindowed releases the DirectDraw object, primary
    // surface and clipper when it sees false.
    mDevice.reset();
    mViewport.reset();
    mBackBuffer.reset();
    mInitialized = false;
    RaiseError4(e.what());
    return false;
  }
}

// Needs a device, so it runs after each successful creation. On a resize, RestoreRenderState then
// puts the saved quality back over this default.
void BDirectx::SetDefaultQuality() {
  Need(mDevice, "the device").SetQuality(plat::rm::RENDER_GOURAUD);
}

// Works on a partly built display too, as resetting an empty pointer does nothing. Clearing both
// flags makes Render and Resize return early, and the scene, guids and window handle are kept for
// the next set-up.
void BDirectx::ReleaseDisplay() {
  mBackBuffer.reset();
  mPrimary.reset();
  mDDraw.reset();
  mClipper.reset();
  mViewport.reset();
  mDevice.reset();
  mIsFullScreen = false;
  mInitialized = false;
}

// Called from the destructor only, after ReleaseDisplay has dropped the viewport made with the
// camera frame.
void BDirectx::ReleaseScene() {
  mCameraFrame.reset();
  mSceneFrame.reset();
  mDirLightFrame.reset();
  mDirLight.reset();
  mAmbientLight.reset();
}

}  // namespace gm
