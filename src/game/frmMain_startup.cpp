// Start-up: the splash, the engine, the scene's tuning, the sounds and the defaults.
#include <filesystem>
#include <initializer_list>

#include "game/frmMain.h"
#include "game/game_state.h"
#include "game/key_bindings.h"
#include "level/level_state.h"
#include "level/scene_setup.h"
#include "platform/core/report.h"
#include "platform/services/services.h"

namespace gm {

namespace {

void CentreOn(forms::Control& c, int clientW, int clientH) {
  c.bounds.left = NearestInt32((clientW - c.bounds.width) / 2.0);
  c.bounds.top = NearestInt32((clientH - c.bounds.height) / 2.0);
}

// The 600 x 500 title picture: ours from the application folder, or plain black.
std::shared_ptr<plat::Image> TitlePicture() {
  const std::string path = plat::AppPath("\\Graphics\\ui\\title.bmp");
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    try {
      return forms::LoadPicture(path);
    } catch (const std::exception& e) {
      // A damaged title picture is no reason not to start: black it is.
      ReportLine(std::string(e.what()) + " (the title shows black)");
    }
  }
  auto black = std::make_shared<plat::Image>();
  black->width = 600;
  black->height = 500;
  black->argb.assign(600 * 500, 0xFF000000u);
  return black;
}

// Our icon for the window, or none (the desktop's default) when it cannot be read.
std::shared_ptr<plat::Image> WindowIcon() {
  try {
    return forms::LoadPicture(plat::AppPath("\\Graphics\\ui\\icon.bmp"));
  } catch (const std::exception& e) {
    ReportLine(std::string(e.what()) + " (the window keeps the desktop's icon)");
    return nullptr;
  }
}

forms::Label& SplashLabel(forms::Window& w, const char* name, const char* caption, const char* face,
                          int width) {
  forms::Label& l = w.AddLabel(name);
  l.caption = caption;
  l.font = {face, 24, true};
  l.foreColor = forms::Rgb(255, 255, 255);
  l.backColor = forms::Rgb(0, 0, 0);
  l.bounds = {0, 0, width, 48};
  return l;
}

}  // namespace

frmMain::frmMain(GameSession& state)
    : window_("frmMain", kTitle, kClientWidth, kClientHeight, true),
      state_(state),
      Pic(window_.AddPictureBox("Pic")),
      Picture1(window_.AddPictureBox("Picture1")),
      Label2(SplashLabel(window_, "Label2", "Tevrandi presents", "Microsoft Sans Serif", 420)),
      Label1(SplashLabel(window_, "Label1", "LOADING...", "MS Sans Serif", 300)) {
  Pic.backColor = forms::Rgb(0, 0, 0);
  Pic.bounds = {0, 0, kClientWidth, kClientHeight};
  Label1.visible = false;
  Picture1.picture = TitlePicture();
  Picture1.bounds = {0, 0, 600, 500};
  Picture1.visible = false;
  enemytimer.interval = 50;
  enemytimer.onTimer = [this] { enemytimer_Timer(); };
  forms::Application::Instance().RegisterTimer(&enemytimer);

  // Alt+Enter and F11 (or the player's full-screen keys) switch full screen around the game's own
  // key handlers; the switch resizes the window, and the resize handler rescales the engine as
  // for any other resize.
  window_.fullScreenKeys = true;
  window_.isFullScreenKey = [](int vk) { return Bindings().ActionOf(vk) == Action::FullScreen; };
  window_.SetIcon(WindowIcon());
  window_.onLoad = [this] { Form_Load(); };
  window_.onResize = [this] { Form_Resize(); };
  window_.onQueryUnload = [this](bool& cancel) { Form_QueryUnload(cancel, 0); };
  window_.onKeyDown = [this](int key, int shift) { Pic_KeyDown(key, shift); };
  window_.onKeyUp = [this](int key, int shift) { Pic_KeyUp(key, shift); };
  // A click anywhere on the splash leaves it (its labels and the title lie over the box).
  for (forms::Control* c :
       std::initializer_list<forms::Control*>{&Pic, &Picture1, &Label1, &Label2})
    c->onClick = [this] { AnswerSplash(SplashAnswer::Skip); };
  window_.onDropFile = [this](const std::string& path) { Form_DropFile(path); };
  window_.onFocusLost = [this] { Form_LostFocus(); };
}

frmMain::~frmMain() {
  forms::Application::Instance().UnregisterTimer(&enemytimer);
  if (engine_) engine_->SetEvents(nullptr);
}

BDirectx& frmMain::Engine() {
  if (!engine_) {
    engine_ = std::make_unique<BDirectx>(this);
    // The level builds below the engine's scene root with the engine's factory.
    state_.level.D3DRM = engine_->D3DRM();
    state_.level.SceneFrame = engine_->SceneFrame();
  }
  return *engine_;
}

void frmMain::Form_Load() {
  plat::ShowCursor(false);
  window_.Show();
  LayOutSplash();
  window_.Paint();

  if (skipSplash) {
    Engine();  // created here, as the first wait would have
    Label2.visible = false;
    Label1.visible = true;
    window_.Paint();
  } else {
    splashShowing_ = true;
    const bool waited = WaitOnSplash(5);  // the engine's tick count: the first use creates it
    Label2.visible = false;
    Label1.visible = true;
    Picture1.visible = waited;
    window_.Paint();
    if (waited) WaitOnSplash(5);
    splashShowing_ = false;
    Picture1.visible = false;
    window_.Paint();
    if (splashAnswer_ == SplashAnswer::Quit) Cleanup();
  }
  forms::DoEvents();

  state_.level.CellSize = 60;
  StartEngine();
  LevelState& level = state_.level;
  BDirectx& dx = Engine();
  InitScene({dx.Viewport(), dx.SceneFrame(), dx.Device(), dx.AmbientLight(), dx.DirLight(),
             dx.DirLightFrame()},
            level.CellSize);
  LoadSounds();

  level.WallTexture = 2;
  level.FloorTexture = 3;
  level.TransparentGhosts = true;
  level.TextureTiling = 1;
  level.MapPath = plat::AppPath("\\Maps\\Map1.mzr");
  if (LoadMenu) LoadMenu();
}

void frmMain::LayOutSplash() {
  const int cw = window_.ClientWidth(), ch = window_.ClientHeight();
  Pic.scaleWidth = cw;
  Pic.scaleHeight = ch;
  CentreOn(Label2, cw, ch);
  CentreOn(Label1, cw, ch);
  CentreOn(Picture1, cw, ch);
}

void frmMain::StartEngine() {
  BDirectx& dx = Engine();
  dx.hWnd(Pic.hWnd());
  dx.UseBackBuffer(true);
  dx.Use3DHardware(true);
  bool started = WithError4Held([&dx] { return dx.StartWindowed(); });
  const int w = window_.ClientWidth(), h = window_.ClientHeight();
  if (!started && !window_.IsFullScreen() && (w != kClientWidth || h != kClientHeight)) {
    // The render surfaces may not be possible at a remembered size: the game's own size is.
    ReportLine("the render surfaces cannot be made at " + std::to_string(w) + " x " +
               std::to_string(h) + " (" + heldError4_ + "); the window falls back to " +
               std::to_string(kClientWidth) + " x " + std::to_string(kClientHeight));
    window_.SetClientSize(kClientWidth, kClientHeight);
    LayOutSplash();
    started = WithError4Held([&dx] { return dx.StartWindowed(); });
  }
  if (!started)
    Fail(heldError4_.empty() ? "Error in StartWindowed" : heldError4_, "Error",
         heldError4_.empty() ? std::string() : Engine().ErrorReason());
}

bool frmMain::WithError4Held(const std::function<bool()>& setUp) {
  // Without a hardware renderer the hardware attempt reports its failure before the software
  // device is tried: hold what the set-up reports and show it only if no device works.
  struct Hold {
    bool& on;
    explicit Hold(bool& flag) : on(flag) { on = true; }
    ~Hold() { on = false; }
  };
  heldError4_.clear();
  Hold hold(holdingError4_);
  return setUp();
}

bool frmMain::WaitOnSplash(int32_t seconds) {
  const uint32_t start = static_cast<uint32_t>(Engine().dX()->TickCount());
  const uint32_t span = static_cast<uint32_t>(seconds) * 1000u;
  for (;;) {
    if (splashAnswer_ != SplashAnswer::None) return false;
    const uint32_t now = static_cast<uint32_t>(Engine().dX()->TickCount());
    if (now - start > span) return true;
    forms::Application::Instance().WaitForEvents(static_cast<int>(span - (now - start)) + 1);
    forms::DoEvents();
  }
}

void frmMain::AnswerSplash(SplashAnswer answer) {
  if (splashShowing_ && splashAnswer_ == SplashAnswer::None) splashAnswer_ = answer;
}

void frmMain::Wait(int32_t TimeToWait) {
  const uint32_t start = static_cast<uint32_t>(Engine().dX()->TickCount());
  const uint32_t span = static_cast<uint32_t>(TimeToWait) * 1000u;
  for (;;) {
    // Elapsed milliseconds, so a wrap of the tick counter changes nothing.
    const uint32_t now = static_cast<uint32_t>(Engine().dX()->TickCount());
    if (now - start > span) return;
    // Sleep until the wait is over or an event comes; the events are processed as before.
    forms::Application::Instance().WaitForEvents(static_cast<int>(span - (now - start)) + 1);
    forms::DoEvents();
  }
}

void frmMain::LoadSounds() {
  BDirectx& dx = Engine();
  GameState& game = state_.game;
  dx.InitDsound70();
  struct Effect {
    const char* path;
    plat::SoundBufferPtr* sound;
    plat::Sound3DBufferPtr* sound3D;
  };
  const Effect effects[] = {
      {"\\Audio\\Intro.wav", &game.IntroSound, &game.IntroSound3D},
      {"\\Audio\\Ding.wav", &game.DingSound, &game.DingSound3D},
      {"\\Audio\\Eaten.wav", &game.EatenSound, &game.EatenSound3D},
      {"\\Audio\\Complete.wav", &game.CompleteSound, &game.CompleteSound3D},
  };
  for (const Effect& e : effects) {
    *e.sound = dx.Create2DsBuffromfile70(plat::AppPath(e.path));
    *e.sound3D = dx.Create3DSBUFfrom2Dbuf70(*e.sound);
  }
}

void frmMain::RM_E_DirecXNotInstalled() {
  Fail("DirectX7 is not installed", kTitle);
}

void frmMain::RM_E_Error4(const std::string& Errstr) {
  if (holdingError4_) {
    heldError4_ = Errstr;
    return;
  }
  // The box keeps the engine's step text; what the reader found goes to stderr after it.
  Fail(Errstr, "Error", Engine().ErrorReason());
}

void frmMain::Fail(const std::string& text, const std::string& caption, const std::string& reason) {
  plat::services().messages->Show(text, caption, plat::MessageIcon::Error);
  if (!reason.empty()) ReportLine(reason);
  forms::Application::Instance().End(1);
}

}  // namespace gm
