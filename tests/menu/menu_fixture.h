// The menu window on its own: an application folder of our own (the maps a test writes, the
// menu's art copied from the built application folder), a fresh game state with the game's
// default options, fake services, and PLAY and QUIT recorded instead of handed to a game window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/game_session.h"
#include "menu/Form1.h"
#include "platform/forms/forms.h"
#include "platform/services/fakes.h"
#include "support/app_fixture.h"

namespace gm::testing {

// Copies Graphics/ui (strips, pointer, thumbnails) of the built application folder into app.
inline void CopyMenuArt(const AppFolder& app) {
  namespace fs = std::filesystem;
  const char* built = std::getenv("GHOSTMAZE_APP_DIR");
  ASSERT_NE(built, nullptr) << "GHOSTMAZE_APP_DIR is not set";
  const fs::path from = fs::path(built) / "Graphics" / "ui";
  ASSERT_TRUE(fs::is_directory(from)) << from << " is missing: build gm_data first";
  const fs::path to = fs::path(app.Path()) / "Graphics" / "ui";
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::overwrite_existing | fs::copy_options::recursive);
}

// The controls each screen shows (the strips show on both).
inline std::vector<forms::Control*> MainScreenControls(Form1& f) {
  return {&f.Label4,     &f.Label5,     &f.Label6,     &f.OptionsCommand,
          f.Picture2[0], f.Picture2[1], f.Picture2[2], f.Picture2[3]};
}
inline std::vector<forms::Control*> SelectScreenControls(Form1& f) {
  return {&f.Label1,  &f.Label2,  &f.Label3,  &f.Label7,  &f.Label8,   &f.Label9,   &f.Label10,
          &f.Label11, &f.Label12, &f.Label13, &f.Label14, &f.Picture1, &f.Picture3, &f.Check1};
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : fakes(app.Path()) {
    LevelState& level = state.level;
    level.WallTexture = 2;
    level.FloorTexture = 3;
    level.TransparentGhosts = true;
    level.TextureTiling = 1;
    level.MapPath = app.Path() + "/Maps/Map1.mzr";
  }
  void SetUp() override { CopyMenuArt(app); }
  ~MenuTest() override { menu.reset(); }

  // Writes the example map under each name into Maps/.
  void WriteMaps(std::initializer_list<const char*> names) {
    for (const char* name : names) app.WriteMap(name, kExampleMap);
  }

  // Makes the menu window and loads it (which shows it), as the game's start-up does; owner
  // stands for the game window.
  Form1& Open(forms::Window* owner = nullptr) {
    menu = std::make_unique<Form1>(
        state.level, [this](const std::string& path) { opened.push_back(path); },
        [this] { ++cleanups; });
    menu->Window().owner = owner;
    menu->Window().Load();
    return *menu;
  }

  // The pointer moves onto the middle of c, as the player would move it.
  void Hover(forms::Control& c) {
    const int x = c.bounds.left + c.bounds.width / 2, y = c.bounds.top + c.bounds.height / 2;
    ASSERT_EQ(menu->Window().ControlAt(x, y), &c) << c.Name() << " is covered there";
    menu->Window().InjectMouseMove(x, y);
    forms::DoEvents();
  }
  // The pointer moves onto c and clicks it, times times.
  void Click(forms::Control& c, int times = 1) {
    Hover(c);
    const int x = c.bounds.left + c.bounds.width / 2, y = c.bounds.top + c.bounds.height / 2;
    for (int i = 0; i < times; ++i) menu->Window().InjectClick(x, y);
    forms::DoEvents();
  }

  AppFolder app;
  plat::FakeServices fakes;
  GameSession state;  // fresh for each test; outlives the menu
  std::unique_ptr<Form1> menu;
  std::vector<std::string> opened;  // PLAY's paths
  int cleanups = 0;                 // QUIT's calls
};

}  // namespace gm::testing
