#include "platform/services/sdl_services.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/text_wrap.h"
#include "platform/services/key_state.h"

#ifndef GHOSTMAZE_DATA_FROM_BIN
#define GHOSTMAZE_DATA_FROM_BIN "../share/ghostmaze"
#endif

namespace gm::plat {

SdlClock::SdlClock() : start_(SDL_GetPerformanceCounter()) {}

uint32_t SdlClock::TickCount() {
  return SDL_GetTicks();
}

double SdlClock::Seconds() {
  const double now =
      static_cast<double>(SDL_GetPerformanceCounter() - start_) / SDL_GetPerformanceFrequency();
  if (now > last_) last_ = now;
  return last_;
}

int16_t SdlKeyboardState::GetKeyState(int vk) {
  // SDL learns of key presses and releases only when its events are pumped: pump now, so the
  // answer is the keyboard at this moment even in a loop that processes no events.
  // A step polls a dozen keys within microseconds: one pump a millisecond is the same moment.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetTicks() != lastPumpTicks_) {
    lastPumpTicks_ = SDL_GetTicks();
    SDL_PumpEvents();
  }
  return KeyStateOf(vk);
}

bool IsHeadlessVideoDriver(const char* driver) {
  return driver &&
         (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

namespace {

[[maybe_unused]] bool NoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return IsHeadlessVideoDriver(driver ? driver : SDL_getenv("SDL_VIDEODRIVER"));
}

}  // namespace

namespace {

// SDL's box is as wide as its longest line: a line of this many characters stays within the
// first display's usable width. 12 pixels a character is wider than the average of the box's
// fonts; 60 characters keep a line easy to read on a large screen.
[[maybe_unused]] int MessageColumns() {
  constexpr int kPixelsPerCharacter = 12, kMostColumns = 60, kFewestColumns = 20;
  SDL_Rect usable{};
  if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0)
    return kMostColumns;
  return std::clamp(usable.w / kPixelsPerCharacter, kFewestColumns, kMostColumns);
}

}  // namespace

void SdlMessageBox::Present(const std::string& text, const std::string& caption, MessageIcon icon) {
  Uint32 flags = icon == MessageIcon::Error         ? SDL_MESSAGEBOX_ERROR
                 : icon == MessageIcon::Information ? SDL_MESSAGEBOX_INFORMATION
                                                    : 0;
#ifdef __EMSCRIPTEN__
  // The page shows the box over the canvas (a browser's own alert would stop the page's script
  // and could not be read back by the page's tests).
  (void)flags;
  EM_ASM(
      {
        if (Module.showMessageBox) Module.showMessageBox(UTF8ToString($0), UTF8ToString($1), $2);
      },
      caption.c_str(), text.c_str(), icon == MessageIcon::Error ? 1 : 0);
#else
  if (NoDisplay()) return;
  const std::string lines = WrapToColumns(text, MessageColumns());
  SDL_ShowSimpleMessageBox(flags, caption.c_str(), lines.c_str(), nullptr);
#endif
}

int SdlCursor::ShowCursor(bool show) {
  count_ += show ? 1 : -1;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(count_ >= 0 ? SDL_ENABLE : SDL_DISABLE);
  return count_;
}

ApplicationFolder FindApplicationFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec)
    return {fs::current_path(ec).string(), "the current folder (the executable's is unknown)"};
  const fs::path bin = exe.parent_path();
  if (fs::is_directory(bin / "Maps", ec)) return {bin.string(), "the build tree"};
  std::string data = (bin / GHOSTMAZE_DATA_FROM_BIN).lexically_normal().string();
  while (data.size() > 1 && data.back() == '/') data.pop_back();
  return {data, "the install prefix"};
}

}  // namespace gm::plat
