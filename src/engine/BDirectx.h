// The engine: display and device set-up (hardware device first, software second), the scene's
// root, camera and light frames, rendering with an overlay event and a frame-rate figure,
// rebuilding on resize, the sound device and effect buffers, full-screen set-up and display
// enumerations, and mesh and surface helpers. Set-up and sound methods never throw to their
// caller: they announce each step with Attemt4, report a failure with Error4("Error in " + step)
// and return false or an empty reference.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/vb.h"
#include "platform/dx/dx7.h"

namespace gm {

class cDIBSection;

// The engine's events, raised synchronously on the caller's thread (the old WithEvents sink).
class BDirectxEvents {
 public:
  virtual ~BDirectxEvents() = default;
  virtual void DirecXNotInstalled() {}
  virtual void PostRender() {}
  virtual void Error4(const std::string& Errstr) { (void)Errstr; }
  virtual void Attemt4(const std::string& Attemtstr) { (void)Attemtstr; }
};

class BDirectx {
 public:
  // The sink receives events from construction on, so a failure while the scene is created
  // reaches it. Null: events go nowhere until SetEvents.
  explicit BDirectx(BDirectxEvents* events = nullptr);
  ~BDirectx();
  BDirectx(const BDirectx&) = delete;
  BDirectx& operator=(const BDirectx&) = delete;
  void SetEvents(BDirectxEvents* events) { mEvents = events; }  // null detaches

  // Sound.
  void InitDsound70();
  plat::SoundBufferPtr Create2DsBuffromfile70(const std::string& Sfile);
  plat::Sound3DBufferPtr Create3DSBUFfrom2Dbuf70(const plat::SoundBufferPtr& Buf);

  // Display set-up.
  bool StartWindowed();
  bool InitWindowed(const std::string& ddrawguid, const std::string& d3dguid);
  bool InitFullScreen(const std::string& ddrawguid, const std::string& d3dguid, int32_t W,
                      int32_t h, int32_t bpp, bool TripleBuffering);

  // Accessors.
  plat::DirectX7Ptr dX();
  plat::DirectDrawPtr DDraw() const { return mDDraw; }
  plat::SurfacePtr BackBuffer() const { return mBackBuffer; }
  plat::Direct3DRMPtr D3DRM() const { return mD3DRM; }
  plat::DevicePtr Device() const { return mDevice; }
  plat::ViewportPtr Viewport() const { return mViewport; }
  plat::FramePtr DirLightFrame() const { return mDirLightFrame; }
  plat::FramePtr SceneFrame() const { return mSceneFrame; }
  plat::FramePtr CameraFrame() const { return mCameraFrame; }
  plat::LightPtr DirLight() const { return mDirLight; }
  plat::LightPtr AmbientLight() const { return mAmbientLight; }
  bool Use3DHardware() const { return !mSoftwareOnly; }
  void Use3DHardware(bool b) { mSoftwareOnly = !b; }
  bool UseBackBuffer() const { return !mNoBackBuffer; }
  void UseBackBuffer(bool b) { mNoBackBuffer = !b; }
  const std::string& DirectDrawGuid() const { return mDirectDrawGuid; }
  const std::string& Direct3DGuid() const { return mDirect3DGuid; }
  // Why the step that Error4 reported last failed, in the platform's own words ("Audio/Ding.wav:
  // unsupported WAV format (24-bit PCM)"); empty when it gave none. Set before Error4 is raised.
  const std::string& ErrorReason() const { return mErrorReason; }

  // Enumerations (empty on any failure).
  std::vector<std::string> Devices(const std::string& ddrawguid);
  std::vector<plat::DirectX7::Adapter> VideoCards();
  std::vector<plat::DirectDraw::DisplayMode> DisplayModes(const std::string& ddrawguid);

  bool IsFullScreen() const { return mIsFullScreen; }
  float FPS() const { return mFPS; }
  void Render();
  void hWnd(int32_t handle) { mHWnd = handle; }
  void Resize(int32_t W, int32_t h);

  // Mesh and surface helpers.
  void GetBoundingBox(const plat::FramePtr& frame, float& xmin, float& ymin, float& zmin,
                      float& xMax, float& yMax, float& zmax);
  plat::MeshPtr CreateSheetMesh(int16_t nSides, float Height, float Width, float TU, float TV);
  plat::SurfacePtr CreateDDSFromBMP4(const std::string& Sfile, int32_t SWidth, int32_t Sheight,
                                     int32_t Memoryusage);
  plat::SurfacePtr CreateDDSFromCDIBFILE4(const std::string& file, int32_t& SWID, int32_t& SHei,
                                          int32_t Memoryusage);

  // Sound members (public, as the game reads them).
  plat::DirectSoundPtr DSOUND70;
  plat::SoundBufferPtr DsoundPri70;
  plat::Sound3DListenerPtr DsoundLis70;

 private:
  // The engine's own state, in the order it declares it (after the public sound members).
  BDirectxEvents* mEvents = nullptr;
  plat::DirectX7Ptr mDX;
  plat::DirectDrawPtr mDDraw;
  plat::ClipperPtr mClipper;
  plat::SurfacePtr mPrimary;
  plat::SurfacePtr mBackBuffer;
  plat::Direct3DRMPtr mD3DRM;
  plat::DevicePtr mDevice;
  plat::ViewportPtr mViewport;
  plat::FramePtr mSceneFrame;
  plat::FramePtr mCameraFrame;
  plat::FramePtr mDirLightFrame;
  plat::LightPtr mDirLight;
  plat::LightPtr mAmbientLight;
  std::string mDirectDrawGuid;
  std::string mDirect3DGuid;
  int32_t mHWnd = 0;
  bool mInitialized = false;
  int32_t mLastTick = 0;
  float mFPS = 0;
  bool mNoBackBuffer = true;
  // Device settings kept across Resize, in the order they are read and written.
  struct SavedDevice {
    int32_t dither = 0;
    std::string name;
    int32_t quality = 0, renderMode = 0, shades = 0, textureQuality = 0;
  } mSavedDevice;
  // Viewport settings kept across Resize.
  struct SavedViewport {
    float back = 0, field = 0, front = 0;
    std::string name;
    int32_t projection = 0;
    float left = 0, right = 0, bottom = 0, top = 0;
    int32_t uniformScaling = 0;
  } mSavedViewport;
  bool mIsFullScreen = false;
  bool mSoftwareOnly = false;
  std::string mAttempt;
  std::string mErrorReason;
  plat::Rect mSrcRect;  // never assigned: all zero stands for the whole back buffer
  plat::Rect mDestRect;
  int32_t mFrameCount = 0;

  // Its private operations.
  void NoteAttempt(const std::string& step);
  // Error4("Error in " + the step begun last); reason is the platform's own, for ErrorReason.
  void RaiseError4(const std::string& reason = {});
  bool CreateDeviceForWindow(const std::string& d3dguid);
  void ReleaseDisplay();
  void ReleaseScene();
  void SaveRenderState();
  void RestoreRenderState();
  void SetDefaultQuality();
  bool CreateScene();
  plat::SurfacePtr CreateDDSFromDIB(const cDIBSection& dib, int32_t& width, int32_t& height,
                                    int32_t Memoryusage);
};

}  // namespace gm
