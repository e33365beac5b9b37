// The one seam through which the game touches the real world: clocks, the keyboard state, the
// random source, message boxes, the mouse cursor and the application folder. The real services
// (SDL) are installed by default; tests and the replay driver install a virtual clock, scripted
// keys, a seeded source and a recording message box instead (see fakes.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace gm::plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start, wrapping at 2^32 (the engine's TickCount).
  virtual uint32_t TickCount() = 0;
  // Seconds as a double that never goes back (the main loop's step clock).
  virtual double Seconds() = 0;
  // Called once at the end of every pass of an event loop: by each turn of event processing, and
  // by a round loop's pass that a restart cuts short before its event processing. A virtual clock
  // advances here, so its time moves on even in a run of restarts that processes no events.
  virtual void EndOfPass() {}
  // A virtual clock's time moves only with the passes: nothing may sleep for real on it, and
  // frames are not paced (every pass takes its fixed time).
  virtual bool IsVirtual() const { return false; }
};

class KeyboardState {
 public:
  virtual ~KeyboardState() = default;
  // Windows semantics of GetKeyState: a key is down when the 16-bit result is below -1
  // (the down bit 0x8000 set, so the result is negative and not -1... e.g. -127 or -128).
  // Up keys return 0 or 1 (the toggle bit). vk is a Windows virtual-key code (37 = Left, ...).
  virtual int16_t GetKeyState(int vk) = 0;
};

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Uniform in [0, 1).
  virtual float Rnd() = 0;
  // Stirs the clock's time into the source (the old runtime's Randomize). The sequence continues:
  // draws after two stirs at the same time are not copies of each other.
  virtual void Randomize(double seconds) = 0;
};

enum class MessageIcon { None, Error, Information };

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Modal: returns when the player has pressed OK. Every box is first printed on stderr as
  // "ghostmaze: <caption>: <text>", so a game started from a terminal or a launcher that keeps
  // a log tells why it ended even where no box can be shown.
  void Show(const std::string& text, const std::string& caption, MessageIcon icon);

 protected:
  // Shows the box itself.
  virtual void Present(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
};

class CursorService {
 public:
  virtual ~CursorService() = default;
  // Win32 ShowCursor: raises (true) or lowers (false) the display count; the cursor shows while
  // the count is >= 0. Returns the new count.
  virtual int ShowCursor(bool show) = 0;
};

// The installed services. Never null: the first call installs the real services, and
// InstallDefaultServices() or a test's FakeServices replace them.
struct Services {
  Clock* clock = nullptr;
  KeyboardState* keys = nullptr;
  RandomSource* random = nullptr;
  MessageBoxService* messages = nullptr;
  CursorService* cursor = nullptr;
  // The game's data folder without a trailing separator (holds Maps/, Graphics/, Audio/, ...),
  // and how it was chosen, for the message when it is unusable.
  std::string appFolder;
  std::string appFolderChosenBy = "the program";
};

Services& services();
// Installs the real SDL-backed services (owned by the platform) and the application folder:
// $GHOSTMAZE_APP_DIR if set, else the executable's folder when it holds Maps/ (a build tree),
// else the installed data folder.
void InstallDefaultServices();
// Makes folder the application folder (the command line's choice, as $GHOSTMAZE_APP_DIR);
// chosenBy says how, e.g. "--app-dir".
void UseAppFolder(const std::string& folder, const std::string& chosenBy);

// Joins the application folder with a path written with backslashes as the old game wrote them
// ("\Maps\Map1.mzr"): the separators become the platform's.
std::string AppPath(const std::string& backslashPath);

// Convenience wrappers used by game code.
inline uint32_t TickCount() {
  return services().clock->TickCount();
}
inline double Timer() {
  return services().clock->Seconds();
}
inline int16_t GetKeyState(int vk) {
  return services().keys->GetKeyState(vk);
}
inline int ShowCursor(bool show) {
  return services().cursor->ShowCursor(show);
}
inline const std::string& AppFolder() {
  return services().appFolder;
}

// Windows virtual-key codes used by the game.
namespace vk {
inline constexpr int Space = 32, PageUp = 33, PageDown = 34, Left = 37, Up = 38, Right = 39,
                     Down = 40, Escape = 27, A = 65, Q = 81, S = 83, W = 87, X = 88, Z = 90,
                     F11 = 122;
inline constexpr int M = 77, P = 80;                      // mute, pause
inline constexpr int Tab = 9, Return = 13;                // the menu's keys
inline constexpr int Shift = 16, Control = 17, Alt = 18;  // either side's
// A game controller's Start (menu) and B buttons: the menu clicks with Start and goes back with
// B; in play Start is Esc.
inline constexpr int PadStart = 0xCF, PadB = 0xC4;
}  // namespace vk

}  // namespace gm::plat
