// The menu window's construction, its pictures and its load handler.
#include "menu/Form1.h"

#include "level/level_state.h"
#include "level/random_maze.h"
#include "menu/map_caption.h"
#include "menu/menu_layout.h"
#include "menu/menu_pictures.h"
#include "platform/core/error.h"
#include "platform/core/vb.h"
#include "platform/services/services.h"

namespace gm {

namespace {

bool AddControls(forms::Window& window) {
  AddMenuControls(window);
  return true;
}

std::array<forms::Label*, kActionCount> KeyRowsOf(forms::Window& window) {
  std::array<forms::Label*, kActionCount> rows{};
  for (size_t i = 0; i < kActionCount; ++i)
    rows[i] =
        &MenuLabel(window, ("Key_" + std::string(InfoOf(static_cast<Action>(i)).name)).c_str());
  return rows;
}

}  // namespace

Form1::Form1(LevelState& level, std::function<void(const std::string&)> openMap,
             std::function<void()> cleanup)
    : window_("Form1", kTitle, kClientWidth, kClientHeight),
      controlsAdded_(AddControls(window_)),
      Label1(MenuLabel(window_, "Label1")),
      Label2(MenuLabel(window_, "Label2")),
      Label3(MenuLabel(window_, "Label3")),
      Label4(MenuLabel(window_, "Label4")),
      Label5(MenuLabel(window_, "Label5")),
      Label6(MenuLabel(window_, "Label6")),
      Label7(MenuLabel(window_, "Label7")),
      Label8(MenuLabel(window_, "Label8")),
      Label9(MenuLabel(window_, "Label9")),
      Label10(MenuLabel(window_, "Label10")),
      Label11(MenuLabel(window_, "Label11")),
      Label12(MenuLabel(window_, "Label12")),
      Label13(MenuLabel(window_, "Label13")),
      Label14(MenuLabel(window_, "Label14")),
      Picture1(MenuPictureBox(window_, "Picture1")),
      Picture3(MenuPictureBox(window_, "Picture3")),
      Picture2{&MenuPictureBox(window_, "Picture2(0)"), &MenuPictureBox(window_, "Picture2(1)"),
               &MenuPictureBox(window_, "Picture2(2)"), &MenuPictureBox(window_, "Picture2(3)")},
      MazeSize(MenuLabel(window_, "MazeSize")),
      MazeSeed(MenuLabel(window_, "MazeSeed")),
      BestTime(MenuLabel(window_, "BestTime")),
      Check1(MenuCheckBox(window_, "Check1")),
      OptionsCommand(MenuLabel(window_, "OptionsCommand")),
      FullScreenRow(MenuLabel(window_, "FullScreenRow")),
      VsyncRow(MenuLabel(window_, "VsyncRow")),
      MouseLookRow(MenuLabel(window_, "MouseLookRow")),
      SensitivityRow(MenuLabel(window_, "SensitivityRow")),
      VolumeRow(MenuLabel(window_, "VolumeRow")),
      PauseOnFocusLossRow(MenuLabel(window_, "PauseOnFocusLossRow")),
      SkipSplashRow(MenuLabel(window_, "SkipSplashRow")),
      ShowTimesRow(MenuLabel(window_, "ShowTimesRow")),
      KeysRow(MenuLabel(window_, "KeysRow")),
      SensitivityDown(MenuLabel(window_, "SensitivityDown")),
      SensitivityUp(MenuLabel(window_, "SensitivityUp")),
      VolumeDown(MenuLabel(window_, "VolumeDown")),
      VolumeUp(MenuLabel(window_, "VolumeUp")),
      OptionsBack(MenuLabel(window_, "OptionsBack")),
      KeyRows(KeyRowsOf(window_)),
      KeysBack(MenuLabel(window_, "KeysBack")),
      level_(level),
      openMap_(std::move(openMap)),
      cleanup_(std::move(cleanup)) {
  window_.backColor = kBackColor;
  window_.resizable = false;
  // The window's pictures come with it, before its load handler runs.
  window_.onLoad = [this] {
    if (ImageList1.Count() == 0) LoadPictures();
    Form_Load();
  };
  // Closing the menu before any round has started leaves nothing to play: the game ends as
  // with QUIT, rather than leaving the game window on its loading screen.
  window_.onQueryUnload = [this](bool&) { cleanup_(); };
  window_.onKeyDown = [this](int key, int shift) { Form_KeyDown(key, shift); };
  window_.onKeyUp = [this](int key, int) {
    if (key == captureStartKey_) captureStartKey_ = 0;
  };
  window_.onDropFile = [this](const std::string& path) { ChooseMapFile(path); };
  // F11 or Alt+Enter on the menu switches the game window: its row says so at once.
  window_.onOwnerFullScreenChange = [this] {
    if (OptionsScreenShown()) ShowOptionCaptions();
  };
  forms::Application::Instance().RegisterTimer(&playAtOnce_);
  playAtOnce_.interval = 1;
  playAtOnce_.onTimer = [this] {
    playAtOnce_.SetEnabled(false);
    Label4_Click();
  };
  Label4.onClick = [this] { Label4_Click(); };
  Label5.onClick = [this] { Label5_Click(); };
  Label6.onClick = [this] { Label6_Click(); };
  Label7.onClick = [this] { Label7_Click(); };
  Check1.onClick = [this] { Check1_Click(); };
  Label2.onClick = [this] { Label2_Click(); };
  Label3.onClick = [this] { Label3_Click(); };
  Label10.onClick = [this] { Label10_Click(); };
  Label11.onClick = [this] { Label11_Click(); };
  Label9.onClick = [this] { Label9_Click(); };
  Label8.onClick = [this] { Label8_Click(); };
  MazeSize.onClick = [this] { MazeSize_Click(); };
  OptionsCommand.onClick = [this] { OptionsCommand_Click(); };
  OptionsBack.onClick = [this] { OptionsBack_Click(); };
  KeysRow.onClick = [this] { KeysRow_Click(); };
  KeysBack.onClick = [this] { KeysBack_Click(); };
  for (forms::Label* row : {&FullScreenRow, &VsyncRow, &MouseLookRow, &PauseOnFocusLossRow,
                            &SkipSplashRow, &ShowTimesRow})
    row->onClick = [this, row] { OptionRow_Click(*row); };
  for (forms::Label* step : {&SensitivityDown, &SensitivityUp, &VolumeDown, &VolumeUp})
    step->onClick = [this, step] { OptionStep_Click(*step); };
  for (size_t i = 0; i < kActionCount; ++i)
    KeyRows[i]->onClick = [this, i] { KeyRow_Click(static_cast<Action>(i)); };
  for (const auto& screen :
       {MainScreenLabels(), SelectScreenLabels(), OptionsScreenLabels(), KeysScreenLabels()})
    for (forms::Label* l : screen)
      l->onMouseMove = [this, l](int, int) { CommandLabel_MouseMove(*l); };
  Check1.onMouseMove = [this](int, int) { Check1_MouseMove(); };
}

Form1::~Form1() {
  forms::Application::Instance().UnregisterTimer(&playAtOnce_);
}

void Form1::LoadPictures() {
  const forms::Color strip = forms::Rgb(64, 64, 160);
  const char* const stripFiles[4] = {"strip_left", "strip_bottom", "strip_right", "strip_top"};
  for (int i = 0; i < 4; ++i) {
    const bool upright = i % 2 == 0;
    Picture2[i]->picture =
        MenuPictureOr(plat::AppPath("\\Graphics\\ui\\" + std::string(stripFiles[i]) + ".bmp"),
                      upright ? 5 : 474, upright ? 331 : 5, strip);
  }
  // The pointer's tip is its top left pixel; without our pointer the system arrow stays.
  window_.SetCursorImage(MenuPictureOrNull(plat::AppPath("\\Graphics\\ui\\pointer.bmp")), 0, 0);

  framed_.clear();
  for (int k = 1; k <= kTextureCount; ++k) {
    ImageList1.Add(
        MenuPictureOr(plat::AppPath("\\Graphics\\ui\\thumb" + std::to_string(k) + ".bmp"), 64, 64,
                      forms::Rgb(96, 96, 96)));
    framed_.push_back(SunkenFrame(*ImageList1.ListImage(k), Picture3.bounds.width));
  }
}

std::shared_ptr<plat::Image> Form1::FramedThumbnail(int k) const {
  if (k < 1 || k > static_cast<int>(framed_.size()))
    throw Error("menu window: no thumbnail for texture number " + std::to_string(k));
  return framed_[static_cast<size_t>(k - 1)];
}

void Form1::Form_Load() {
  plat::ShowCursor(true);  // the game window hid it at start-up
  window_.Show();

  File1.SetPath(plat::AppPath("\\Maps\\"));
  File1.SetPattern("*.mzr");
  ListMaps();
  MapIndex = 0;
  for (size_t i = 0; i < MapNames.size(); ++i)
    if (MapNames[i] == "Map1.mzr") MapIndex = CheckedInt16(i, "map index");

  // A map opened from outside is the one chosen.
  if (!OpenedMap.empty()) level_.MapPath = MapPaths.at(size_t(AddMapFile(OpenedMap)));
  if (ChooseRandomMaze && RandomMazeIndex() >= 0)
    level_.MapPath = MapPaths.at(size_t(RandomMazeIndex()));
  // A map remembered from an earlier run: the chooser starts at it. (With the default MapPath
  // this is Map1.mzr again.)
  const std::string& mapPath = level_.MapPath;
  for (size_t i = 0; i < MapPaths.size(); ++i)
    if (mapPath == MapPaths[i]) MapIndex = CheckedInt16(i, "map index");
  // The check box shows the option as it stands (checked by default).
  Check1.value = level_.TransparentGhosts ? 1 : 0;

  // The map's name: MapPath after the maps folder and its separator (a map from elsewhere: its
  // file name), cut before its first ".".
  const std::string folder = File1.Path() + "/";
  const size_t nameStart =
      mapPath.starts_with(folder) ? folder.size() : mapPath.find_last_of("/\\") + 1;
  std::string name = nameStart < mapPath.size() ? mapPath.substr(nameStart) : std::string();
  if (RandomMazeSizeOf(mapPath)) name = kRandomMazeName;
  Label1.caption = MapCaption(name);
  Label4.caption = "PLAY " + Label1.caption;
  if (PlayAtOnce) playAtOnce_.SetEnabled(true);
}

}  // namespace gm
