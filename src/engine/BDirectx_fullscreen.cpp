// The exclusive full-screen set-up with a flipping chain, and the display enumerations.
#include <exception>

#include "engine/BDirectx.h"
#include "engine/engine_util.h"
#include "platform/forms/forms.h"

namespace gm {

using engine_util::Need;

// Builds in order of dependence: DirectDraw object, cooperative level, display mode, flipping
// chain, clipper, device, viewport. An exception at any step releases the display, reports the
// step noted last and returns false.
bool BDirectx::InitFullScreen(const std::string& ddrawguid, const std::string& d3dguid, int32_t W,
                              int32_t h, int32_t bpp, bool TripleBuffering) {
  try {
    // Render and Resize return at once while this is false, so an event handled by DoEvents below
    // can't draw on a half-built display.
    mInitialized = false;
    ReleaseDisplay();
    forms::DoEvents();  // window events may arrive in the middle of the set-up
    mDirectDrawGuid = ddrawguid;

    NoteAttempt("Creating DirectDraw Object Create for given ddrawguid");
    mDDraw = dX()->DirectDrawCreate(mDirectDrawGuid);
    plat::DirectDraw& dd = Need(mDDraw, "the DirectDraw object");

    NoteAttempt("Setting CooperativeLevel for fullscreen operation");
    dd.SetCooperativeLevel(
        mHWnd, plat::dd::SCL_FULLSCREEN | plat::dd::SCL_EXCLUSIVE | plat::dd::SCL_ALLOWMODEX);

    // A zero in any of the three skips the mode change: 800, 600, 0 leaves the display mode as it
    // is.
    if (W != 0 && h != 0 && bpp != 0) {
      NoteAttempt("setting full screen display mode at requested w h and bpp");
      dd.SetDisplayMode(W, h, bpp, 0, 0);
    }

    plat::SurfaceDesc chain;
    chain.flags = plat::dd::SD_CAPS | plat::dd::SD_BACKBUFFERCOUNT;
    chain.caps = plat::dd::CAPS_PRIMARYSURFACE | plat::dd::CAPS_FLIP | plat::dd::CAPS_COMPLEX |
                 plat::dd::CAPS_3DDEVICE | plat::dd::CAPS_VIDEOMEMORY;  // 0x6218
    // Counts back buffers only: 2 plus the primary surface make the three of triple buffering, 1
    // makes an ordinary double-buffered chain.
    chain.backBufferCount = TripleBuffering ? 2 : 1;
    NoteAttempt(TripleBuffering
                    ? "Creating filipable surface for fullscreen operation Using TripleBuffering"
                    : "Creating filipable surface for fullscreen operation");
    mPrimary = dd.CreateSurface(chain);

    NoteAttempt("settingup the clipper");
    mClipper = dd.CreateClipper(0);
    mClipper->SetHWnd(mHWnd);
    Need(mPrimary, "the primary surface").SetClipper(mClipper);

    NoteAttempt("getting the fullscreen backbuffer");
    // The back buffer was created with the chain, so it is fetched from the primary rather than
    // made; Render later shows it by flipping mPrimary.
    mBackBuffer = mPrimary->GetAttachedSurface(plat::dd::CAPS_BACKBUFFER);

    NoteAttempt("getting the fullscreen backbuffer description");
    // The viewport takes its size from the real back buffer, since W and h may be 0 when the mode
    // was not changed.
    plat::SurfaceDesc back = Need(mBackBuffer, "the back buffer").GetSurfaceDesc();

    mDirect3DGuid =
        (mSoftwareOnly || d3dguid.empty()) ? std::string("IID_IDirect3DRGBDevice") : d3dguid;

    // Two blanks before the property name, as the hint has always read.
    NoteAttempt(
        "Creating the Retained Mode device - try a smaller resolution or try setting  "
        "Use3DHardware=false");
    plat::Direct3DRM& rm = Need(mD3DRM, "the retained-mode root");
    // The root and the camera frame date from CreateScene and outlive ReleaseDisplay, so the new
    // device shows the same scene.
    mDevice = rm.CreateDeviceFromSurface(mDirect3DGuid, mDDraw, mBackBuffer, 0);
    mViewport = rm.CreateViewport(mDevice, mCameraFrame, 0, 0, back.width, back.height);

    SetDefaultQuality();
    mInitialized = true;
    // Set last, because ReleaseDisplay cleared it; from here on Render flips instead of blitting,
    // and Resize does nothing.
    mIsFullScreen = true;
    return true;
  } catch (const std::exception& e) {
    mInitialized = false;
    // Releasing notes no step, so mAttempt still names the one that failed when RaiseError4 builds
    // its message.
    ReleaseDisplay();
    RaiseError4(e.what());
    return false;
  }
}

std::vector<plat::DirectX7::Adapter> BDirectx::VideoCards() {
  try {
    return dX()->GetDDEnum();
  } catch (const std::exception&) {
    // No Error4 is raised here, so an empty list is the only sign of a failure.
    return {};
  }
}

std::vector<plat::DirectDraw::DisplayMode> BDirectx::DisplayModes(const std::string& ddrawguid) {
  try {
    // Held in a local, so the engine's own mDDraw and its current display stay in place.
    plat::DirectDrawPtr dd = dX()->DirectDrawCreate(ddrawguid);
    return Need(dd, "the DirectDraw object").GetDisplayModesEnum();
  } catch (const std::exception&) {
    return {};
  }
}

std::vector<std::string> BDirectx::Devices(const std::string& ddrawguid) {
  try {
    // Opening the adapter proves it exists; both device kinds run on every adapter (the
    // hardware one needs a hardware OpenGL renderer only for its video-memory back buffer).
    plat::DirectDrawPtr dd = dX()->DirectDraw4Create(ddrawguid);
    Need(dd, "the DirectDraw object");
    return {"IID_IDirect3DRGBDevice", "IID_IDirect3DHALDevice"};
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace gm
