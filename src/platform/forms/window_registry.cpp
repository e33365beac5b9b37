// Which windows are loaded, which has the keyboard, and the picture boxes' native handles.
#include <algorithm>
#include <map>

#include "platform/forms/window_impl.h"

namespace gm::forms {
namespace {

// Several entries may carry the same sdlId, where windows share one native window.
struct LoadedEntry {
  Window* window;
  uint32_t sdlId;
};

std::vector<LoadedEntry>& Loaded() {
  static auto* loaded = new std::vector<LoadedEntry>;  // outlives static windows
  return *loaded;
}

Window*& Focused() {
  static Window* focused = nullptr;
  return focused;
}

struct BoxEntry {
  Window* window;
  PictureBox* box;
};

std::map<int32_t, BoxEntry>& Boxes() {
  static auto* boxes = new std::map<int32_t, BoxEntry>;  // outlives static windows
  return *boxes;
}

}  // namespace

namespace detail {

void RegisterLoadedWindow(Window* w, uint32_t sdlId) {
  // Dropping the old entry first keeps one entry per window and moves a reloaded one to the end.
  // If it had the focus, that passes to the last other window.
  UnregisterLoadedWindow(w);
  Loaded().push_back({w, sdlId});
}

void UnregisterLoadedWindow(Window* w) {
  auto& l = Loaded();
  l.erase(std::remove_if(l.begin(), l.end(), [w](const LoadedEntry& e) { return e.window == w; }),
          l.end());
  // Runs after the erase, so back() is the last loaded window that remains, visible or not.
  if (Focused() == w) Focused() = l.empty() ? nullptr : l.back().window;
}

Window* WindowFromSdlId(uint32_t id) {
  Window* first = nullptr;
  Window* topVisible = nullptr;
  for (const LoadedEntry& e : Loaded()) {
    if (e.sdlId != id) continue;
    // The fallback when none is visible. With A and B visible and C hidden on one id, loaded in
    // that order, B is returned; with all three hidden, A.
    if (!first) first = e.window;
    if (e.window->Visible()) topVisible = e.window;
  }
  return topVisible ? topVisible : first;
}

std::vector<Window*> LoadedWindows() {
  std::vector<Window*> out;
  // A copy, so loading or unloading windows while walking it does not invalidate the caller's
  // iterators.
  for (const LoadedEntry& e : Loaded()) out.push_back(e.window);
  return out;
}

Window* FocusedWindow() {
  return Focused();
}
void SetFocusedWindow(Window* w) {
  Focused() = w;
}

int32_t RegisterPictureBox(Window* w, PictureBox* box) {
  // Handles look like the old ones: non-zero, 32-bit, never reused within a run.
  static int32_t next = 0x00010000;
  const int32_t handle = next;
  // Handles run 0x00010000, 0x00010004 and so on; unregistering does not rewind this.
  next += 4;
  Boxes()[handle] = {w, box};
  return handle;
}

void UnregisterPictureBoxesOf(Window* w) {
  auto& boxes = Boxes();
  for (auto it = boxes.begin(); it != boxes.end();) {
    // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
    it = it->second.window == w ? boxes.erase(it) : std::next(it);
  }
}

void ApplyCursor(SDL_Cursor* custom) {
  SDL_SetCursor(custom ? custom : SDL_GetDefaultCursor());
}

}  // namespace detail

NativeTarget NativeWindowOf(int32_t hwnd) {
  auto it = Boxes().find(hwnd);
  if (it == Boxes().end()) return {};
  // The native window is asked for at each lookup, not stored with the handle.
  return NativeTarget{it->second.window->NativeWindow(), it->second.window, it->second.box};
}

std::vector<Window*> LoadedWindows() {
  return detail::LoadedWindows();
}

}  // namespace gm::forms
