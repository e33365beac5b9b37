// The real services, backed by SDL. Installed by InstallDefaultServices().
#pragma once

#include <cstdint>

#include "platform/services/services.h"

namespace gm::plat {

// SDL_GetTicks for the tick count; the performance counter for seconds, clamped so that it
// never goes back.
class SdlClock : public Clock {
 public:
  SdlClock();
  uint32_t TickCount() override;
  double Seconds() override;

 private:
  uint64_t start_;
  double last_ = 0;
};

// GetKeyState over the key events SDL has queued up to the moment of the call (key_state.h).
class SdlKeyboardState : public KeyboardState {
 public:
  int16_t GetKeyState(int vk) override;

 private:
  uint32_t lastPumpTicks_ = 0;
};

// Whether an SDL video driver, by name, shows no window on any display (offscreen, dummy: the
// tests' and the replay's). False for null.
bool IsHeadlessVideoDriver(const char* driver);

// SDL's simple message box; none with the offscreen or dummy video driver, so nothing blocks
// (the text is on stderr already).
class SdlMessageBox : public MessageBoxService {
 protected:
  void Present(const std::string& text, const std::string& caption, MessageIcon icon) override;
};

// Win32's display count over SDL_ShowCursor: the pointer shows while the count is >= 0.
class SdlCursor : public CursorService {
 public:
  int ShowCursor(bool show) override;

 private:
  int count_ = 0;
};

// The application folder when $GHOSTMAZE_APP_DIR is not set: the executable's folder when it
// holds Maps/ (a build tree), else the installed data folder that the install prefix puts
// beside the binary (whether it exists or not). No trailing separator.
struct ApplicationFolder {
  std::string path;
  std::string chosenBy;  // "the build tree" or "the install prefix"
};
ApplicationFolder FindApplicationFolder();

}  // namespace gm::plat
