// The menu window: a main screen (SELECT THE MAP, PLAY <map>, QUIT THE GAME, OPTIONS), a select
// screen (map chooser, wall and floor texture pickers, "Transparent Ghosts", Back), an options
// screen (the player's options, Back) and a keys screen (one row an action, Back) in one
// 477 x 332 window. Every command is a label that turns red under the pointer. The menu writes the
// options the level builder reads (MapPath, WallTexture, FloorTexture, TransparentGhosts) and hands
// over to the game window through two calls: OpenMap (PLAY) and Cleanup (QUIT).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/key_bindings.h"
#include "platform/forms/forms.h"

namespace gm {

struct LevelState;

class Form1 {
  // First members: the controls below live in the window, added in their drawing order.
  forms::Window window_;
  bool controlsAdded_;

 public:
  static constexpr const char* kTitle = "Ghost Maze";
  static constexpr int kClientWidth = 477, kClientHeight = 332;
  static constexpr forms::Color kBackColor = forms::Rgb(128, 128, 255);
  static constexpr forms::Color kHoverColor = forms::Rgb(255, 0, 0);
  static constexpr forms::Color kWhite = forms::Rgb(255, 255, 255);
  static constexpr int kTextureCount = 15;

  // level is the game's level state, whose options the menu shows and writes; openMap and cleanup
  // are the game window's OpenMap and Cleanup. Builds every control; the window is not loaded.
  // Loading it reads the menu's pictures from the application folder's Graphics/ui (a missing or
  // damaged picture gives a plain stand-in: the menu still works), then runs Form_Load.
  Form1(LevelState& level, std::function<void(const std::string&)> openMap,
        std::function<void()> cleanup);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  forms::Window& Window() { return window_; }

  // Handlers (the forms runtime calls them; tests may call them directly).
  // Shows the pointer and the window, lists the maps and sets the map captions.
  void Form_Load();
  void Label4_Click();          // PLAY: OpenMap(MapPath); returns only if the game does
  void Label5_Click();          // QUIT: Cleanup, which ends the game
  void Label6_Click();          // SELECT THE MAP: enter the select screen
  void Label7_Click();          // Back: the main screen, PLAY naming the chosen map
  void Check1_Click();          // TransparentGhosts follows the check box
  void Label2_Click();          // previous map
  void Label3_Click();          // next map
  void Label10_Click();         // previous wall texture
  void Label11_Click();         // next wall texture
  void Label9_Click();          // previous floor texture
  void Label8_Click();          // next floor texture
  void MazeSize_Click();        // RANDOM MAZE's next size, SMALL, MEDIUM, LARGE and round again
  void OptionsCommand_Click();  // OPTIONS: enter the options screen
  void OptionsBack_Click();     // the options screen's Back: the main screen
  void KeysRow_Click();         // the options screen's KEYS: enter the keys screen
  void KeysBack_Click();        // the keys screen's Back: the options screen
  // An option row: full screen (the game window's, at once), vsync and skip splash (from the
  // next start), mouse look, pause on focus loss and show times flip; the steps move the mouse
  // sensitivity by 5 and the volume by 10 (heard at once), within their limits.
  void OptionRow_Click(forms::Label& row);
  void OptionStep_Click(forms::Label& step);
  // A keys-screen row: the next key pressed becomes the action's only key (taken from any
  // other action that had it); Esc, or a pad's B, leaves the action as it was.
  void KeyRow_Click(Action action);
  // The hover highlight: label turns red, the other command labels of its screen go idle.
  void CommandLabel_MouseMove(forms::Label& label);
  // The same for the check box: its caption turns red, the select screen's labels go idle.
  void Check1_MouseMove();
  // The menu without a mouse (a pad's d-pad, A and Start/Back arrive as these keys): the arrows
  // and Tab / Shift+Tab move the pointer to the next or previous command of the shown screen,
  // Enter and Space click under the pointer, Esc is QUIT on the main screen and Back on the
  // select screen. On the options screen Esc is Back, on the keys screen Back to the options;
  // while a key row waits for its key, every key but Esc is that key.
  void Form_KeyDown(int KeyCode, int Shift);
  // The action whose row waits for its key, if any.
  std::optional<Action> KeyCapture() const { return capturing_; }

  // The idle colour of a command label: the desktop's highlight-text colour.
  static forms::Color IdleColor() { return forms::SystemHighlightText(); }
  // The check box caption's own colour: the desktop's button text.
  static forms::Color CheckBoxInk() { return forms::SystemButtonText(); }

  // Menu state.
  std::vector<std::string> MapNames;  // the map files listed at load, in the list's order
  std::vector<std::string> MapPaths;  // the file each of MapNames stands for
  int16_t MapIndex = 0;               // the map the chooser shows

  // Set before the window loads. The player's own maps folder joins the installed one in the
  // chooser (a name in both is the player's); OpenedMap, a map file from anywhere (the command
  // line), is chosen at load and joins the list when it is in neither folder; PlayAtOnce clicks
  // PLAY as soon as the menu is up.
  std::string PlayerMapsFolder;
  std::string OpenedMap;
  bool PlayAtOnce = false;
  // RANDOM MAZE is chosen at load (--seed), and listed even when the option is off.
  bool ChooseRandomMaze = false;
  // The best time of a map (its MapPath), for the select screen; empty when none.
  std::function<std::string(const std::string& mapPath)> bestTimeOf;
  static constexpr const char* kRandomMazeName = "RANDOM MAZE";
  // A map file from outside (dropped on a window): joins the chooser if it is not there yet and
  // is chosen, so the select screen shows it and PLAY names it. A file not named .mzr is refused
  // with a line on stderr.
  void ChooseMapFile(const std::string& path);

  // Controls, named as the window's designer named them.
  forms::Label& Label1;                        // the chosen map's name (select screen)
  forms::Label& Label2;                        // previous map arrow
  forms::Label& Label3;                        // next map arrow
  forms::Label& Label4;                        // "PLAY " + map name
  forms::Label& Label5;                        // "QUIT THE GAME"
  forms::Label& Label6;                        // "SELECT THE MAP"
  forms::Label& Label7;                        // "Back"
  forms::Label& Label8;                        // next floor texture
  forms::Label& Label9;                        // previous floor texture
  forms::Label& Label10;                       // previous wall texture
  forms::Label& Label11;                       // next wall texture
  forms::Label& Label12;                       // "Choose Walls texture"
  forms::Label& Label13;                       // "Choose Floor texture"
  forms::Label& Label14;                       // "Choose  Map"
  forms::PictureBox& Picture1;                 // floor texture thumbnail
  forms::PictureBox& Picture3;                 // wall texture thumbnail
  std::array<forms::PictureBox*, 4> Picture2;  // frame strips: left, bottom, right, top
  forms::Label& MazeSize;                      // RANDOM MAZE's size: "SIZE: SMALL" (a command)
  forms::Label& MazeSeed;                      // RANDOM MAZE's next seed: "SEED 12345"
  forms::Label& BestTime;                      // the chosen map's best time (show_times)
  forms::CheckBox& Check1;                     // "Transparent Ghosts"
  forms::Label& OptionsCommand;                // "OPTIONS" (main screen)
  // The options screen: its rows (commands), the number steps "<" and ">", and Back.
  forms::Label &FullScreenRow, &VsyncRow, &MouseLookRow, &SensitivityRow, &VolumeRow,
      &PauseOnFocusLossRow, &SkipSplashRow, &ShowTimesRow, &KeysRow;
  forms::Label &SensitivityDown, &SensitivityUp, &VolumeDown, &VolumeUp;
  forms::Label& OptionsBack;
  // The keys screen: a row each action ("Key_forward"), in the actions' order, and Back.
  std::array<forms::Label*, kActionCount> KeyRows;
  forms::Label& KeysBack;
  forms::FileListBox File1;     // the maps folder, never shown
  forms::ImageList ImageList1;  // thumbnails 1..15, 64 x 64

  // The 68 x 68 picture a thumbnail box shows for texture k (1..15, after the window has
  // loaded): thumbnail k inside the box's sunken two-pixel border. Throws gm::Error for another
  // number.
  std::shared_ptr<plat::Image> FramedThumbnail(int k) const;

 private:
  void LoadPictures();
  void ListMaps();                              // MapNames and MapPaths from both folders
  int16_t AddMapFile(const std::string& path);  // its index, added at the end if new
  void ShowMapAt(int16_t index);                // the chooser's steps 4 and 5
  void ShowMapDetails();        // the size, seed and best time lines under the chooser
  int RandomMazeIndex() const;  // RANDOM MAZE's place in the list, -1 when not listed
  void StepTexture(int16_t& texture, int step, forms::PictureBox& box);
  std::vector<forms::Label*> HoverGroupOf(const forms::Label& label);
  bool MainScreenShown() const { return Label6.visible; }
  bool SelectScreenShown() const { return Label7.visible; }
  bool OptionsScreenShown() const { return OptionsBack.visible; }
  bool KeysScreenShown() const { return KeysBack.visible; }
  // Each screen's command labels, the check box aside.
  std::vector<forms::Label*> MainScreenLabels();
  std::vector<forms::Label*> SelectScreenLabels();
  std::vector<forms::Label*> OptionsScreenLabels();
  std::vector<forms::Label*> KeysScreenLabels();
  // Shows the main, options or keys screen's labels and hides those of the other two (the select
  // screen is never shown beside them). The options and keys screens' commands start idle; the
  // main screen keeps its colours, as after the select screen's Back.
  void ShowOnly(const std::vector<forms::Label*>& screen);
  void ShowOptionCaptions();
  void ShowKeyCaptions();
  // A key pressed while a key row waits: binds it or, for Esc, leaves the row as it was.
  void CaptureKey(int KeyCode);
  void MovePointerToCommand(int direction);  // +1 next, -1 previous
  void GoBack();                             // Back of the shown screen (not the main one)
  // The shown screen's commands in reading order, hidden ones included.
  std::vector<forms::Control*> ShownScreenCommands();
  // Where the keys and the pad are among commands: the one shown red, else the one under the
  // pointer; null when neither.
  forms::Control* CommandHere(const std::vector<forms::Control*>& commands);
  // Enter, Space, a pad's A and Start: click the command here (PLAY when nothing is, on the
  // main screen).
  void ClickCommandHere();

  LevelState& level_;
  std::function<void(const std::string&)> openMap_;
  std::function<void()> cleanup_;
  std::vector<std::shared_ptr<plat::Image>> framed_;
  std::optional<Action> capturing_;  // the keys-screen row waiting for its key
  // The key whose press started the wait, until it is let go: its repeats are no choice.
  int captureStartKey_ = 0;
  forms::Timer playAtOnce_;  // PlayAtOnce: PLAY at the first event processing after the load
};

}  // namespace gm
