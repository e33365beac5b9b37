#include "menu/menu_layout.h"

#include <string>

#include "game/key_bindings.h"
#include "menu/Form1.h"
#include "platform/core/error.h"

namespace gm {

namespace {

using forms::Alignment;
using forms::Color;
using forms::Font;

enum class Screen { Main, Select, Options, Keys };

// The idle colour is the desktop's, so it is looked up when the controls are made.
enum class Ink { Idle, White, ButtonText };

struct LabelDesign {
  const char* name;
  Screen screen;
  int left, top, width, height;  // twips
  const char* caption;
  Font font;
  Ink ink;
  Alignment alignment = Alignment::Center;
};

const Font kCommandFont{"MS Sans Serif", 24, true};
const Font kCaptionFont{"Comic Sans MS", 9.75, true};
const Font kBigArrowFont{"Marlett", 72, true};
const Font kSmallArrowFont{"Marlett", 36, true};

Color InkColor(Ink ink) {
  switch (ink) {
    case Ink::Idle:
      return Form1::IdleColor();
    case Ink::White:
      return Form1::kWhite;
    case Ink::ButtonText:
      break;
  }
  return forms::SystemButtonText();
}

forms::Label& AddDesignedLabel(forms::Window& window, const LabelDesign& d) {
  forms::Label& label = window.AddLabel(d.name);
  label.SetBoundsTwips(d.left, d.top, d.width, d.height);
  label.caption = d.caption;
  label.font = d.font;
  label.foreColor = InkColor(d.ink);
  label.backColor = Form1::kBackColor;
  label.alignment = d.alignment;
  label.visible = d.screen == Screen::Main;
  return label;
}

forms::PictureBox& AddDesignedPictureBox(forms::Window& window, const std::string& name, int left,
                                         int top, int width, int height, bool visible) {
  forms::PictureBox& box = window.AddPictureBox(name);
  box.SetBoundsTwips(left, top, width, height);
  box.backColor = forms::Rgb(192, 192, 192);  // the desktop's button face, behind the picture
  box.visible = visible;
  return box;
}

// The options screen and the keys screen, in the map screen's look: command rows in the idle
// colour, headings in the button text's, Back where the map screen has its own. Their captions
// are set when the screen is shown.
void AddOptionsControls(forms::Window& window) {
  const Screen O = Screen::Options;
  AddDesignedLabel(
      window, {"OptionsTitle", O, 1080, 360, 4935, 375, "Options", kCaptionFont, Ink::ButtonText});
  const char* const rows[] = {"FullScreenRow",  "VsyncRow",     "MouseLookRow",
                              "SensitivityRow", "VolumeRow",    "PauseOnFocusLossRow",
                              "SkipSplashRow",  "ShowTimesRow", "KeysRow"};
  int top = 840;
  for (const char* name : rows) {
    AddDesignedLabel(window,
                     {name, O, 600, top, 3600, 300, "", kCaptionFont, Ink::Idle, Alignment::Left});
    top += 330;
  }
  // The steps of the two numbers, right of their rows.
  const int sensitivityTop = 840 + 3 * 330, volumeTop = 840 + 4 * 330;
  const LabelDesign steps[] = {
      {"SensitivityDown", O, 4320, sensitivityTop, 540, 300, "<", kCaptionFont, Ink::Idle},
      {"SensitivityUp", O, 4860, sensitivityTop, 540, 300, ">", kCaptionFont, Ink::Idle},
      {"VolumeDown", O, 4320, volumeTop, 540, 300, "<", kCaptionFont, Ink::Idle},
      {"VolumeUp", O, 4860, volumeTop, 540, 300, ">", kCaptionFont, Ink::Idle},
  };
  for (const LabelDesign& d : steps) AddDesignedLabel(window, d);
  AddDesignedLabel(
      window,
      {"OptionsBack", O, 3120, 4200, 1095, 375, "Back", {"MS Sans Serif", 18, true}, Ink::Idle});

  // The keys: one row an action, in two columns of nine and eight.
  const Screen K = Screen::Keys;
  AddDesignedLabel(window, {"KeysTitle", K, 240, 240, 6600, 375,
                            "Click an action, then press its key (Esc: no change)", kCaptionFont,
                            Ink::ButtonText});
  for (size_t i = 0; i < kActionCount; ++i) {
    const std::string name = std::string("Key_") + InfoOf(static_cast<Action>(i)).name;
    const int column = static_cast<int>(i / 9), row = static_cast<int>(i % 9);
    AddDesignedLabel(window, {name.c_str(), K, 360 + column * 3420, 720 + row * 330, 3300, 300, "",
                              kCaptionFont, Ink::Idle, Alignment::Left});
  }
  AddDesignedLabel(
      window,
      {"KeysBack", K, 3120, 4200, 1095, 375, "Back", {"MS Sans Serif", 18, true}, Ink::Idle});
}

}  // namespace

void AddMenuControls(forms::Window& window) {
  // The frame strips, 5 pixels thick.
  AddDesignedPictureBox(window, "Picture2(0)", 0, 0, 75, 4965, true);     // left
  AddDesignedPictureBox(window, "Picture2(1)", 0, 4920, 7110, 75, true);  // bottom
  AddDesignedPictureBox(window, "Picture2(2)", 7080, 0, 75, 4965, true);  // right
  AddDesignedPictureBox(window, "Picture2(3)", 0, 0, 7110, 75, true);     // top

  // The select screen. Neighbours overlap by a few pixels: the arrows go first so that the map
  // name, the headings and the thumbnails are drawn whole over their backgrounds.
  const Screen S = Screen::Select;
  const LabelDesign mapChooser[] = {
      {"Label2", S, 840, 600, 1815, 1095, "5", kBigArrowFont, Ink::Idle},
      {"Label3", S, 840, 2040, 1815, 1095, "6", kBigArrowFont, Ink::White},
      // The map's name: centred where the design has it (600 + 2295 / 2), but as wide as the
      // space between the frame and the wall picker, so that a long name is not clipped.
      {"Label1", S, 75, 1680, 3345, 735, "", {"Courier New", 21.75, true}, Ink::White},
      {"Label14", S, 1080, 360, 1335, 375, "Choose  Map", kCaptionFont, Ink::ButtonText},
  };
  for (const LabelDesign& d : mapChooser) AddDesignedLabel(window, d);

  const LabelDesign wallPicker[] = {
      {"Label10", S, 3960, 960, 615, 495, "5", kSmallArrowFont, Ink::White},
      {"Label12", S, 3600, 360, 1335, 615, "    Choose    Walls texture", kCaptionFont,
       Ink::ButtonText, Alignment::Left},
      {"Label11", S, 3960, 2445, 615, 615, "6", kSmallArrowFont, Ink::White},
  };
  for (const LabelDesign& d : wallPicker) AddDesignedLabel(window, d);
  AddDesignedPictureBox(window, "Picture3", 3720, 1560, 1020, 1020, false);

  const LabelDesign floorPicker[] = {
      {"Label9", S, 5760, 960, 615, 495, "5", kSmallArrowFont, Ink::White},
      {"Label13", S, 5400, 360, 1335, 615, "    Choose Floor texture", kCaptionFont,
       Ink::ButtonText, Alignment::Left},
      {"Label8", S, 5760, 2445, 615, 615, "6", kSmallArrowFont, Ink::White},
  };
  for (const LabelDesign& d : floorPicker) AddDesignedLabel(window, d);
  AddDesignedPictureBox(window, "Picture1", 5520, 1560, 1020, 1020, false);

  forms::CheckBox& check = window.AddCheckBox("Check1");
  check.SetBoundsTwips(2640, 3480, 2295, 255);
  check.caption = "Transparent Ghosts";
  check.font = kCaptionFont;
  check.foreColor = forms::SystemButtonText();
  check.backColor = Form1::kBackColor;
  check.value = 1;
  check.visible = false;

  AddDesignedLabel(
      window, {"Label7", S, 3120, 4200, 1095, 375, "Back", {"MS Sans Serif", 18, true}, Ink::Idle});

  // Under the map chooser, where the window has room: RANDOM MAZE's size (a command) and seed,
  // and the chosen map's best time. Each shows only when it has something to say.
  const LabelDesign mapDetails[] = {
      {"MazeSize", S, 240, 3240, 2280, 300, "", kCaptionFont, Ink::Idle},
      {"MazeSeed", S, 240, 3540, 2280, 300, "", kCaptionFont, Ink::ButtonText},
      {"BestTime", S, 240, 3840, 2280, 300, "", kCaptionFont, Ink::ButtonText},
  };
  for (const LabelDesign& d : mapDetails) AddDesignedLabel(window, d);

  AddOptionsControls(window);

  // The main screen.
  const Screen M = Screen::Main;
  const LabelDesign mainScreen[] = {
      {"Label6", M, 1560, 1560, 4455, 495, "SELECT THE MAP", kCommandFont, Ink::Idle},
      {"Label4", M, 1560, 2280, 4335, 735, "PLAY ", kCommandFont, Ink::White},
      {"Label5", M, 1560, 3120, 4215, 495, "QUIT THE GAME", kCommandFont, Ink::Idle},
      // Below the old three, where the window had nothing: none of them moves.
      {"OptionsCommand", M, 1560, 3840, 4215, 495, "OPTIONS", kCommandFont, Ink::Idle},
  };
  for (const LabelDesign& d : mainScreen) AddDesignedLabel(window, d);
  // Names come from files: one line each, an ellipsis where one does not fit.
  for (const char* name : {"Label1", "Label4"}) MenuLabel(window, name).oneLine = true;
}

namespace {

template <typename T>
T& Named(forms::Window& window, const char* name) {
  if (auto* c = dynamic_cast<T*>(window.Find(name))) return *c;
  throw Error(std::string("menu window: no control ") + name + " of the expected kind");
}

}  // namespace

forms::Label& MenuLabel(forms::Window& window, const char* name) {
  return Named<forms::Label>(window, name);
}
forms::PictureBox& MenuPictureBox(forms::Window& window, const char* name) {
  return Named<forms::PictureBox>(window, name);
}
forms::CheckBox& MenuCheckBox(forms::Window& window, const char* name) {
  return Named<forms::CheckBox>(window, name);
}

}  // namespace gm
