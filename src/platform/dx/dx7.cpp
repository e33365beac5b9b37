// The DirectX root object on our platform: the factories of the layers below, the tick counter
// of the services seam, window rectangles from the forms layer, and SDL's displays.
#include "platform/dx/dx7.h"

#include <SDL.h>

#include <string>

#include "platform/core/error.h"
#include "platform/core/failpoint.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"

namespace gm::plat {
namespace {

// SDL reports "undefined" positions for windows it has not placed (offscreen driver, some
// compositors); those count as the screen's origin, as the display layer counts them.
int ScreenCoordinate(int v) {
  if (v == static_cast<int>(SDL_WINDOWPOS_UNDEFINED) ||
      v == static_cast<int>(SDL_WINDOWPOS_CENTERED))
    return 0;
  return v;
}

}  // namespace

Direct3DRMPtr DirectX7::Direct3DRMCreate() {
  return plat::Direct3DRMCreate();
}

DirectDrawPtr DirectX7::DirectDrawCreate(const std::string& guid) {
  return plat::DirectDrawCreate(guid);
}

DirectDrawPtr DirectX7::DirectDraw4Create(const std::string& guid) {
  return plat::DirectDrawCreate(guid);
}

DirectSoundPtr DirectX7::DirectSoundCreate(const std::string& guid) {
  return plat::DirectSoundCreate(guid);
}

int32_t DirectX7::TickCount() {
  CheckFailPoint("TickCount");
  return static_cast<int32_t>(services().clock->TickCount());
}

void DirectX7::GetWindowRect(int32_t hwnd, Rect& r) {
  CheckFailPoint("GetWindowRect");
  forms::NativeTarget target = forms::NativeWindowOf(hwnd);
  if (target.window == nullptr)
    throw Error("GetWindowRect: window handle " + std::to_string(hwnd) + " names no window");
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(target.window, &x, &y);
  x = ScreenCoordinate(x);
  y = ScreenCoordinate(y);
  if (target.box != nullptr) {
    x += target.box->bounds.left;
    y += target.box->bounds.top;
    w = target.box->bounds.width;
    h = target.box->bounds.height;
  } else {
    SDL_GetWindowSize(target.window, &w, &h);
  }
  r = Rect{x, y, x + w, y + h};
}

void DirectX7::ClientToPixels(int32_t hwnd, int32_t& w, int32_t& h) {
  forms::NativeTarget target = forms::NativeWindowOf(hwnd);
  if (target.window == nullptr) return;
  int clientW = 0, clientH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(target.window, &clientW, &clientH);
  SDL_GL_GetDrawableSize(target.window, &drawW, &drawH);
  if (clientW <= 0 || clientH <= 0 || drawW <= 0 || drawH <= 0) return;
  if (drawW != clientW) w = static_cast<int32_t>(int64_t(w) * drawW / clientW);
  if (drawH != clientH) h = static_cast<int32_t>(int64_t(h) * drawH / clientH);
}

std::vector<DirectX7::Adapter> DirectX7::GetDDEnum() {
  CheckFailPoint("GetDDEnum");
  forms::Application::Instance().Init();
  int count = SDL_GetNumVideoDisplays();
  if (count < 0) throw Error(std::string("GetDDEnum: ") + SDL_GetError());
  std::vector<Adapter> adapters;
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetDisplayName(i);
    Adapter a;
    // The first display is the default one, whose identifier is empty.
    a.guid = i == 0 ? "" : std::to_string(i);
    a.description = i == 0 ? "Primary Display Driver" : "Display " + std::to_string(i + 1);
    a.name = name != nullptr ? name : "display" + std::to_string(i);
    adapters.push_back(a);
  }
  return adapters;
}

}  // namespace gm::plat
