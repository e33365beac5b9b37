// A game-like display for renderer tests: an OpenGL forms window with a picture box, a display
// object bound to it, the primary surface with a clipper, a system-memory back buffer, a device
// and a viewport on a camera under a scene root. Pixels are compared with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/dx/dx7.h"
#include "platform/forms/forms.h"
#include "platform/render/d3drm.h"

namespace gm::plat::test {

inline ::testing::AssertionResult Near(uint32_t pixel, uint32_t want, int tolerance = 10) {
  for (int shift : {16, 8, 0}) {
    int a = (pixel >> shift) & 0xFF, b = (want >> shift) & 0xFF;
    if (std::abs(a - b) > tolerance) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "pixel %06X, wanted %06X (tolerance %d)", pixel & 0xFFFFFF,
                    want & 0xFFFFFF, tolerance);
      return ::testing::AssertionFailure() << buf;
    }
  }
  return ::testing::AssertionSuccess();
}

struct Display {
  Display(int w, int h, int backW = 0, int backH = 0)
      : width(backW ? backW : w), height(backH ? backH : h) {
    forms::Application::Instance().Init();
    window = std::make_unique<forms::Window>("RenderTest", "render test", w, h, true);
    forms::PictureBox& pic = window->AddPictureBox("Pic");
    pic.bounds = {0, 0, w, h};
    window->Load();
    hwnd = pic.hWnd();
    dd = DirectDrawCreate("");
    dd->SetCooperativeLevel(hwnd, dd::SCL_NORMAL);
    primary = dd->CreateSurface({dd::SD_CAPS, dd::CAPS_PRIMARYSURFACE, 0, 0, 0});
    clipper = dd->CreateClipper(0);
    clipper->SetHWnd(hwnd);
    primary->SetClipper(clipper);
    back = dd->CreateSurface({dd::SD_CAPS | dd::SD_WIDTH | dd::SD_HEIGHT,
                              dd::CAPS_OFFSCREENPLAIN | dd::CAPS_3DDEVICE | dd::CAPS_SYSTEMMEMORY,
                              width, height, 0});
    d3drm = Direct3DRMCreate();
    device = d3drm->CreateDeviceFromSurface("IID_IDirect3DRGBDevice", dd, back, 0);
    device->SetQuality(rm::RENDER_GOURAUD);
    device->SetRenderMode(rm::RENDERMODE_BLENDEDTRANSPARENCY | rm::RENDERMODE_SORTEDTRANSPARENCY);
    scene = d3drm->CreateFrame(nullptr);
    camera = d3drm->CreateFrame(scene);
    viewport = d3drm->CreateViewport(device, camera, 0, 0, width, height);
    viewport->SetFront(1);
    viewport->SetBack(1000);
    ambient = d3drm->CreateLightRGB(LightType::Ambient, 1, 1, 1);
    scene->AddLight(ambient);
  }
  ~Display() {
    viewport.reset();
    device.reset();
    back.reset();
    primary.reset();
    dd.reset();
  }
  // One frame of root (the scene when null) into the back buffer; returns its pixels
  // (0x00RRGGBB, top row first).
  std::vector<uint32_t> Frame(const FramePtr& root = nullptr) {
    viewport->Clear(rm::CLEAR_TARGET | rm::CLEAR_ZBUFFER);
    viewport->Render(root ? root : scene);
    device->Update();
    return back->ReadPixels();
  }
  // The back buffer onto the window, as the engine presents a windowed frame.
  void Present() {
    Rect r;
    DirectX7().GetWindowRect(hwnd, r);
    primary->Blt(r, back, Rect{}, dd::BLT_WAIT);
  }
  uint32_t At(const std::vector<uint32_t>& px, int x, int y) const {
    return px[static_cast<size_t>(y) * width + x];
  }
  // A square face of the given colour in the plane z = z, x and y from lo to hi, its vertices
  // clockwise as seen from -z (so the camera at the origin sees its front).
  MeshPtr Square(float lo, float hi, float z, float r, float g, float b,
                 TexturePtr texture = nullptr) {
    MeshPtr mesh = d3drm->CreateMesh();
    FacePtr face = d3drm->CreateFace();
    face->AddVertex(lo, hi, z);
    face->AddVertex(hi, hi, z);
    face->AddVertex(hi, lo, z);
    face->AddVertex(lo, lo, z);
    face->SetColorRGB(r, g, b);
    if (texture) face->SetTexture(texture);
    mesh->AddFace(face);
    mesh->SetTextureCoordinates(0, 0, 0);
    mesh->SetTextureCoordinates(1, 1, 0);
    mesh->SetTextureCoordinates(2, 1, 1);
    mesh->SetTextureCoordinates(3, 0, 1);
    return mesh;
  }
  FramePtr AddFrameWith(MeshPtr mesh) {
    FramePtr f = d3drm->CreateFrame(scene);
    f->AddVisual(mesh);
    return f;
  }

  int width, height;
  std::unique_ptr<forms::Window> window;
  int32_t hwnd = 0;
  DirectDrawPtr dd;
  SurfacePtr primary, back;
  ClipperPtr clipper;
  Direct3DRMPtr d3drm;
  DevicePtr device;
  ViewportPtr viewport;
  FramePtr scene, camera;
  LightPtr ambient;
};

}  // namespace gm::plat::test
