// The DirectX root object: creates the retained-mode root, display and sound objects, and gives
// the millisecond tick counter and window rectangles, as the engine reads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/render/d3drm.h"
#include "platform/sound/dsound.h"

namespace gm::plat {

class DirectX7 {
 public:
  Direct3DRMPtr Direct3DRMCreate();
  DirectDrawPtr DirectDrawCreate(const std::string& guid);
  DirectDrawPtr DirectDraw4Create(const std::string& guid);  // the enumeration constructor
  DirectSoundPtr DirectSoundCreate(const std::string& guid);
  // Milliseconds from the platform seam's clock (virtual in tests).
  int32_t TickCount();
  // The window's client rectangle in screen coordinates.
  void GetWindowRect(int32_t hwnd, Rect& r);
  // A size in the window's client units as the window's drawable pixels: the same numbers
  // except on a scaled (high-DPI) display, where the drawable has more pixels than units.
  void ClientToPixels(int32_t hwnd, int32_t& w, int32_t& h);
  struct Adapter {
    std::string guid, description, name;
  };
  std::vector<Adapter> GetDDEnum();
};
using DirectX7Ptr = std::shared_ptr<DirectX7>;

}  // namespace gm::plat
