/*
 * Exercises Window and its controls through real SDL windows: loading and showing, painting, mouse
 * and key input, full screen, closing and the application's run loop. Input is injected or pushed
 * as SDL events and takes effect only when Process runs the event loop, so tests queue first,
 * process next and check last. Painting is checked by reading the window's pixels back and
 * counting those near an expected colour. The fake clock stands still unless a test gives it a
 * step.
 */
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/forms/forms.h"
#include "platform/services/fakes.h"
#include "platform/services/services.h"

namespace gm::forms {
namespace {

int Channel(uint32_t rgb, int shift) {
  return int((rgb >> shift) & 255);
}

// Compares the three colour channels one by one and ignores the top byte, so pixels with and
// without alpha can be compared. The tolerance absorbs small rounding differences from drawing.
bool Near(uint32_t a, uint32_t b, int tolerance = 8) {
  for (int s : {0, 8, 16}) {
    if (std::abs(Channel(a, s) - Channel(b, s)) > tolerance) return false;
  }
  return true;
}

// How many pixels of a rectangle are near a colour.
int CountNear(const std::vector<uint32_t>& px, int stride, const Bounds& r, uint32_t color) {
  // Nothing is clipped here: r must lie inside the image, and stride is the image's width in
  // pixels.
  int n = 0;
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x) n += Near(px[size_t(y) * stride + x], color);
  return n;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { fakes.clock.SetStep(0); }
  void Process() { Application::Instance().ProcessEvents(); }
  plat::FakeServices fakes;
};

TEST_F(WindowTest, LoadRunsTheLoadHandlerOnceAndShowRaisesResize) {
  Window w("frmTest", "Test", 200, 100);
  int loads = 0, resizes = 0;
  w.onLoad = [&] { ++loads; };
  w.onResize = [&] { ++resizes; };
  w.Load();
  // The second call finds the window loaded and must not run the handler again.
  w.Load();
  EXPECT_TRUE(w.Loaded());
  EXPECT_FALSE(w.Visible());
  EXPECT_EQ(loads, 1);
  w.Show();
  EXPECT_TRUE(w.Visible());
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(w.ClientWidth(), 200);
  EXPECT_EQ(w.ClientHeight(), 100);
  w.SetClientSize(320, 240);
  Process();
  EXPECT_EQ(resizes, 2) << "one resize event, not a second one from SDL's echo";
  EXPECT_EQ(w.ClientWidth(), 320);
  w.Unload();
  EXPECT_FALSE(w.Loaded());
  // Unloading ends that state, so a new Load runs the handler a second time.
  w.Load();
  EXPECT_EQ(loads, 2);
}

TEST_F(WindowTest, LabelIsPaintedInsideItsBoundsAndReadBack) {
  Window w("frmTest", "Test", 120, 80);
  w.backColor = Rgb(128, 128, 255);
  Label& label = w.AddLabel("Label1");
  label.bounds = {20, 10, 60, 30};
  label.caption = "";
  label.backColor = Rgb(255, 0, 0);
  Label& text = w.AddLabel("Label2");
  // A pixel is 15 twips here: 900 / 15 = 60, 1800 / 15 = 120 and 450 / 15 = 30.
  text.SetBoundsTwips(0, 900, 1800, 450);  // 0, 60, 120 x 30 pixels
  text.caption = "WWWW";
  text.font = Font{"DejaVu Sans", 12, true};
  text.foreColor = Rgb(255, 255, 255);
  text.backTransparent = true;
  w.Show();
  w.Paint();
  const std::vector<uint32_t> px = w.ReadPixels();
  ASSERT_EQ(px.size(), 120u * 80u);
  // An exact count: the label's colour must fill its whole rectangle, edges included.
  EXPECT_EQ(CountNear(px, 120, label.bounds, Rgb(255, 0, 0)), 60 * 30);
  EXPECT_TRUE(Near(px[5 * 120 + 5], Rgb(128, 128, 255))) << "window background outside";
  const Bounds textArea{0, 60, 120, 20};
  EXPECT_GT(CountNear(px, 120, textArea, Rgb(255, 255, 255)), 30) << "white text drawn";
  // At least a quarter of the area's 2400 pixels must still show the window's colour between the
  // letters; an opaque label would cover them.
  EXPECT_GT(CountNear(px, 120, textArea, Rgb(128, 128, 255)), 600) << "transparent background";
  label.visible = false;
  w.Paint();
  EXPECT_EQ(CountNear(w.ReadPixels(), 120, label.bounds, Rgb(255, 0, 0)), 0);
}

TEST_F(WindowTest, EventProcessingRepaintsWhatHandlersChanged) {
  Window w("Form1", "Menu", 60, 40);
  Label& label = w.AddLabel("Label4");
  label.bounds = {10, 10, 20, 20};
  label.backColor = Rgb(255, 255, 255);
  w.Show();
  // There is no call to Paint before this, so Show has to have drawn the window by itself.
  EXPECT_EQ(CountNear(w.ReadPixels(), 60, label.bounds, Rgb(255, 255, 255)), 400);
  label.backColor = Rgb(255, 0, 0);  // as a hover handler would
  // This waits in real time, as the fake clock does not move in this test.
  SDL_Delay(40);                     // the window looks for changes about 30 times a second
  Process();
  EXPECT_EQ(CountNear(w.ReadPixels(), 60, label.bounds, Rgb(255, 0, 0)), 400);
}

TEST_F(WindowTest, MouseMovesAndClicksReachTheControlUnderThePointer) {
  Window w("Form1", "Menu", 200, 120);
  Label& back = w.AddLabel("Back");
  back.bounds = {0, 0, 200, 120};
  Label& play = w.AddLabel("Label4");
  play.bounds = {50, 40, 100, 20};
  // Lies exactly over Label4 and was added later, so it would take the pointer if hidden controls
  // were not passed over.
  Label& hidden = w.AddLabel("Hidden");
  hidden.bounds = {50, 40, 100, 20};
  hidden.visible = false;
  CheckBox& check = w.AddCheckBox("Check1");
  check.bounds = {10, 90, 100, 17};
  // Starts checked, so the first click must clear it before the handler runs and logs "check 0".
  check.value = 1;

  std::vector<std::string> log;
  play.onMouseMove = [&](int x, int y) {
    log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
  };
  play.onClick = [&] { log.push_back("click"); };
  hidden.onClick = [&] { log.push_back("hidden click"); };
  back.onMouseMove = [&](int, int) { log.push_back("back move"); };
  check.onClick = [&] { log.push_back("check " + std::to_string(check.value)); };
  w.Show();

  EXPECT_EQ(w.ControlAt(60, 45), &play);
  // Back spans the whole window but was added first, so it gets only what no later visible control
  // covers.
  EXPECT_EQ(w.ControlAt(5, 5), &back);
  EXPECT_EQ(w.ControlAt(250, 5), nullptr);
  // The handler gets positions relative to its control: 60 - 50 = 10 and 45 - 40 = 5.
  w.InjectMouseMove(60, 45);
  EXPECT_TRUE(log.empty()) << "injected input waits for event processing";
  Process();
  w.InjectMouseMove(5, 5);
  // The last pixel inside Label4, whose right and bottom edges, 150 and 60, are already outside.
  w.InjectClick(149, 59);
  w.InjectClick(20, 95);
  Process();
  w.InjectClick(20, 95);
  Process();
  EXPECT_EQ(log,
            (std::vector<std::string>{"move 10,5", "back move", "click", "check 0", "check 1"}));
}

TEST_F(WindowTest, KeysReachTheWindowWithVirtualKeyCodesAndSetTheKeyState) {
  plat::InstallDefaultServices();  // the real keyboard state, fed by the delivered events
  Window w("frmMain", "Game", 100, 100);
  std::vector<int> downs, ups;
  w.onKeyDown = [&](int vk, int) { downs.push_back(vk); };
  w.onKeyUp = [&](int vk, int) { ups.push_back(vk); };
  w.Show();
  w.SetFocus();
  EXPECT_TRUE(w.HasFocus());
  // A value below -1 means the key is held, as the state then has its sign bit set; a key that is
  // up reads 0 or 1.
  EXPECT_GE(plat::GetKeyState(plat::vk::Left), -1);
  w.InjectKey(plat::vk::Left, true);
  w.InjectKey(plat::vk::Escape, true);
  Process();
  EXPECT_LT(plat::GetKeyState(plat::vk::Left), -1);
  EXPECT_LT(plat::GetKeyState(plat::vk::Escape), -1);
  EXPECT_GE(plat::GetKeyState(plat::vk::Right), -1);
  // Escape stays down while Left is released, so the two keys must be tracked separately.
  w.InjectKey(plat::vk::Left, false);
  Process();
  EXPECT_GE(plat::GetKeyState(plat::vk::Left), -1);
  w.InjectKey(plat::vk::Escape, false);
  Process();
  EXPECT_EQ(downs, (std::vector<int>{plat::vk::Left, plat::vk::Escape}));
  EXPECT_EQ(ups, (std::vector<int>{plat::vk::Left, plat::vk::Escape}));
}

TEST_F(WindowTest, KeysGoBackToTheGameWindowWhenTheMenuUnloads) {
  Window game("frmMain", "Game", 100, 100, true), menu("Form1", "Menu", 100, 100);
  int gameKeys = 0, menuKeys = 0;
  game.onKeyDown = [&](int, int) { ++gameKeys; };
  menu.onKeyDown = [&](int, int) { ++menuKeys; };
  game.Show();
  menu.Show();
  // Showing a window gives it the keyboard, so the menu takes it from the game until it unloads.
  EXPECT_TRUE(menu.HasFocus());
  menu.Unload();
  EXPECT_TRUE(game.HasFocus());
  // A key event that names no window goes to the window with the keyboard.
  SDL_Event e{};
  // The event was zeroed and its windowID stays 0, which is no window's ID in SDL.
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  SDL_PushEvent(&e);
  // SDL copies an event when it is pushed, so the same variable can be turned into the release.
  e.type = SDL_KEYUP;
  SDL_PushEvent(&e);
  Process();
  EXPECT_EQ(gameKeys, 1);
  EXPECT_EQ(menuKeys, 0);
}

// Pushes a key event for the window with the given modifiers (Alt+Enter needs them).
void PushKey(Window& w, SDL_Scancode sc, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // The window must be loaded by now, because its native window supplies the ID that routes the
  // event.
  e.key.windowID = SDL_GetWindowID(w.NativeWindow());
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

TEST_F(WindowTest, AltEnterAndF11SwitchFullScreenBeforeTheKeyHandlers) {
  Window w("frmMain", "Game", 320, 240, true);
  std::vector<int> downs;
  int resizes = 0;
  w.onKeyDown = [&](int vk, int) { downs.push_back(vk); };
  w.onResize = [&] { ++resizes; };
  w.fullScreenKeys = true;
  w.Show();
  // Drops the resize that Show raised, so that only those caused by switching are counted.
  resizes = 0;
  struct Case {
    SDL_Scancode sc;
    Uint16 mod;
    bool switches;
  };
  // The switching rows come in pairs, one into full screen and one back, so the last three rows
  // start and must stay windowed. Ctrl or Shift held as well turns the combination into an
  // ordinary key.
  const Case cases[] = {
      {SDL_SCANCODE_F11, KMOD_NONE, true},
      {SDL_SCANCODE_F11, KMOD_NONE, true},
      {SDL_SCANCODE_RETURN, KMOD_LALT, true},
      {SDL_SCANCODE_RETURN, KMOD_LALT, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, true},
      {SDL_SCANCODE_RETURN, KMOD_NONE, false},
      {SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, false},
      {SDL_SCANCODE_F11, KMOD_LSHIFT, false},
  };
  bool full = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(c.sc)) + " mod " + std::to_string(c.mod));
    downs.clear();
    PushKey(w, c.sc, true, c.mod);
    PushKey(w, c.sc, false, c.mod);
    Process();
    // Tracks the expected mode, which has to change on the press alone; the release that follows
    // must not switch back.
    if (c.switches) full = !full;
    EXPECT_EQ(w.IsFullScreen(), full);
    EXPECT_EQ(downs.empty(), c.switches) << "a switch key never reaches the key handler";
    int ww = 0, wh = 0;
    // Asked in both modes: in full screen it must still give the size from before the switch.
    w.WindowedSize(ww, wh);
    EXPECT_EQ(ww, 320);  // the size to come back to
    EXPECT_EQ(wh, 240);
    if (!full) {
      EXPECT_EQ(w.ClientWidth(), 320);
      EXPECT_EQ(w.ClientHeight(), 240);
    }
  }
  EXPECT_GE(resizes, 6) << "each switch resizes the window through its resize handler";

  // A window it owns (the menu) switches it too, and Alt+Enter there is never an Enter (it once
  // clicked PLAY). Without the switch anywhere the keys are ordinary keys.
  Window menu("Form1", "Menu", 100, 100);
  // The menu has no fullScreenKeys of its own; the switch is found through its owner.
  menu.owner = &w;
  menu.onKeyDown = [&](int vk, int) { downs.push_back(vk); };
  menu.Show();
  // Two switches again, F11 into full screen and Alt+Enter out of it, so w ends windowed.
  for (auto [sc, mod] :
       {std::pair{SDL_SCANCODE_F11, KMOD_NONE}, {SDL_SCANCODE_RETURN, KMOD_LALT}}) {
    downs.clear();
    PushKey(menu, sc, true, mod);
    PushKey(menu, sc, false, mod);
    Process();
    full = !full;
    EXPECT_EQ(w.IsFullScreen(), full);
    EXPECT_FALSE(menu.IsFullScreen());
    EXPECT_TRUE(downs.empty());
  }
  // Has neither fullScreenKeys nor an owner, so F11 must arrive at its handler like any other key.
  Window lone("Other", "Other", 100, 100);
  lone.onKeyDown = [&](int vk, int) { downs.push_back(vk); };
  lone.Show();
  downs.clear();
  PushKey(lone, SDL_SCANCODE_F11, true);
  Process();
  EXPECT_FALSE(lone.IsFullScreen());
  EXPECT_EQ(downs, (std::vector<int>{plat::vk::F11}));
}

TEST_F(WindowTest, AnOwnedWindowHasNoTaskbarEntryOfItsOwn) {
  Window game("frmMain", "Game", 100, 100, true), menu("Form1", "Menu", 100, 100);
  // Must come before Show, because SDL2 takes the skip-taskbar flag only when a window is created.
  menu.owner = &game;
  game.Show();
  menu.Show();
  EXPECT_TRUE(SDL_GetWindowFlags(menu.NativeWindow()) & SDL_WINDOW_SKIP_TASKBAR);
  EXPECT_FALSE(SDL_GetWindowFlags(game.NativeWindow()) & SDL_WINDOW_SKIP_TASKBAR);
}

TEST_F(WindowTest, CloseAsksTheQueryUnloadHandler) {
  Window w("frmMain", "Game", 100, 100);
  bool cancel = true;
  int asked = 0;
  // The handler answers through its reference argument: true keeps the window loaded, false lets
  // the close go on.
  w.onQueryUnload = [&](bool& c) {
    ++asked;
    c = cancel;
  };
  w.Show();
  w.InjectClose();
  Process();
  EXPECT_TRUE(w.Loaded()) << "cancelled";
  cancel = false;
  w.InjectClose();
  Process();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(w.Loaded());
}

TEST_F(WindowTest, SystemResizeAndQuitEventsReachTheHandlers) {
  Window w("frmMain", "Game", 100, 100);
  int resizes = 0;
  w.onResize = [&] { ++resizes; };
  bool asked = false;
  w.onQueryUnload = [&](bool&) { asked = true; };
  w.Show();
  auto cursor = std::make_shared<plat::Image>();
  cursor->width = cursor->height = 32;
  // The array must hold width times height pixels, here 32 x 32, all opaque black.
  cursor->argb.assign(32 * 32, 0xFF000000u);
  w.SetCursorImage(cursor, 16, 16);  // no pointer under the offscreen driver: must not fail
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  e.window.windowID = SDL_GetWindowID(w.NativeWindow());
  // For a size change SDL puts the new width in data1 and the new height in data2.
  e.window.data1 = 300;
  e.window.data2 = 200;
  SDL_PushEvent(&e);
  SDL_PushEvent(&e);  // the same size again is no resize
  Process();
  EXPECT_EQ(resizes, 2);  // the first Show, then the user's resize
  EXPECT_EQ(w.ClientWidth(), 300);
  EXPECT_EQ(w.ClientHeight(), 200);
  SDL_Event quit{};
  // A request to quit the program goes through the same question as closing a window. The handler
  // leaves its argument alone, so the window unloads.
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Process();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(w.Loaded());
}

TEST_F(WindowTest, RunLoadsTheStartupWindowAndReturnsTheEndStatus) {
  Window w("frmMain", "Game", 100, 100);
  Timer t;
  t.interval = 5;
  bool visibleAtTick = false;
  t.onTimer = [&] {
    visibleAtTick = w.Visible();
    Application::Instance().End(7);
  };
  w.onLoad = [&] { t.SetEnabled(true); };
  // Each pass must take time here: with the clock standing still the 5 ms timer would never be due
  // and Run would not return.
  fakes.clock.SetStep(1);
  EXPECT_EQ(Application::Instance().Run(w), 7);
  // Nothing in this test calls Show for w, so Run has to have made it visible.
  EXPECT_TRUE(visibleAtTick);
  EXPECT_TRUE(w.Loaded()) << "ending the game at once unloads nothing";
  // The timer would otherwise fire during the second Run below and end it with 7 again.
  t.SetEnabled(false);
  // A window still loaded would keep the second Run going after the menu has closed.
  w.Unload();

  Window menu("Form1", "Menu", 100, 100);
  menu.onLoad = [&] { menu.Show(); };
  Timer close;
  close.interval = 2;
  close.onTimer = [&] { menu.Unload(); };
  close.SetEnabled(true);
  EXPECT_EQ(Application::Instance().Run(menu), 0) << "ends when no window is left";
}

TEST_F(WindowTest, PictureBoxHandlesResolveToTheirWindow) {
  Window w("frmMain", "Game", 100, 100);
  PictureBox& pic = w.AddPictureBox("Pic");
  PictureBox& other = w.AddPictureBox("Picture1");
  // Handles exist and differ before the window is loaded; only the native window behind them comes
  // with Load.
  EXPECT_NE(pic.hWnd(), 0);
  EXPECT_NE(pic.hWnd(), other.hWnd());
  EXPECT_EQ(NativeWindowOf(pic.hWnd()).form, &w);
  EXPECT_EQ(NativeWindowOf(pic.hWnd()).box, &pic);
  EXPECT_EQ(NativeWindowOf(pic.hWnd()).window, nullptr) << "not loaded yet";
  w.Load();
  EXPECT_EQ(NativeWindowOf(pic.hWnd()).window, w.NativeWindow());
  // A number that belongs to no picture box gives an empty result, not an error.
  EXPECT_EQ(NativeWindowOf(12345).form, nullptr);
  EXPECT_EQ(w.Find("Picture1"), &other);
}

TEST_F(WindowTest, PictureBoxShowsItsPictureAtItsTopLeft) {
  Window w("Form1", "Menu", 100, 100);
  PictureBox& box = w.AddPictureBox("Picture3");
  box.bounds = {10, 10, 40, 40};
  box.backColor = Rgb(0, 0, 0);
  auto pic = std::make_shared<plat::Image>();
  pic->width = 20;
  pic->height = 20;
  pic->argb.assign(400, 0xFF00FF00u);
  box.picture = pic;
  w.Show();
  w.Paint();
  const auto px = w.ReadPixels();
  EXPECT_EQ(CountNear(px, 100, {10, 10, 20, 20}, Rgb(0, 255, 0)), 400);
  // The picture is 20 x 20 in a box of 40 x 40 and is not stretched, so the lower right quarter,
  // from 30 to 50 both ways, keeps the box's colour.
  EXPECT_EQ(CountNear(px, 100, {30, 30, 20, 20}, Rgb(0, 0, 0)), 400);
}

TEST_F(WindowTest, OpenGLWindowClearsPaintsAndReadsBack) {
  Window w("frmMain", "Game", 64, 48, true);
  w.backColor = Rgb(0, 0, 0);
  Label& label = w.AddLabel("Label1");
  label.bounds = {8, 8, 16, 16};
  label.backColor = Rgb(0, 0, 255);
  w.Show();
  ASSERT_NE(w.GLContext(), nullptr);
  w.Paint();
  auto px = w.ReadPixels();
  ASSERT_EQ(px.size(), 64u * 48u);
  // OpenGL counts rows from the bottom. Without turning them over, the label's rows 8 to 23 would
  // come back as rows 24 to 39 of the 48.
  EXPECT_EQ(CountNear(px, 64, label.bounds, Rgb(0, 0, 255)), 256) << "label at the top left";
  EXPECT_TRUE(Near(px[40 * 64 + 40], Rgb(0, 0, 0)));

  // The display layer draws its own frames through the window's context.
  w.MakeCurrent();
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Read before the swap, since the back buffer's contents are undefined after it.
  px = w.ReadPixels();
  w.SwapBuffers();
  // 0.5 of full green is 127.5, so the channel may read 127 or 128; the tolerance takes either.
  EXPECT_EQ(CountNear(px, 64, {0, 0, 64, 48}, Rgb(255, 128, 0)), 64 * 48);
  // This window was neither asked for OpenGL nor loaded, so there is no context to make current.
  EXPECT_THROW(Window("sw", "sw", 10, 10).MakeCurrent(), Error);
}

}  // namespace
}  // namespace gm::forms
