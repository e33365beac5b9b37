// Run with SDL_VIDEODRIVER=offscreen for a headless machine.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/field_reader.h"
#include "platform/forms/forms.h"

namespace {

using namespace gm::forms;

// One turn of event processing with a ghost timer and the game window presenting its own frames:
// the main loop's cost per frame.
void BM_ProcessEventsDuringPlay(benchmark::State& state) {
  Window game("frmMain", "Ghost Maze", 640, 480, true);
  game.AddPictureBox("Pic").bounds = {0, 0, 640, 480};
  game.Show();
  game.SwapBuffers();  // the engine presents from here on
  Timer enemytimer;
  enemytimer.interval = 50;
  int ticks = 0;
  enemytimer.onTimer = [&] { ++ticks; };
  enemytimer.SetEnabled(true);
  for (auto _ : state) Application::Instance().ProcessEvents();
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_ProcessEventsDuringPlay);

// Painting the menu's select screen: a dozen labels in four faces, a check box, two pictures.
void BM_PaintMenu(benchmark::State& state) {
  Window menu("Form1", "Menu", 477, 332);
  menu.backColor = Rgb(128, 128, 255);
  const char* faces[] = {"Comic Sans MS", "Marlett", "Courier New", "MS Sans Serif"};
  for (int i = 0; i < 12; ++i) {
    Label& l = menu.AddLabel("Label" + std::to_string(i));
    l.bounds = {(i % 4) * 110 + 10, (i / 4) * 100 + 10, 100, 40};
    l.caption = i % 4 == 1 ? "5" : "Choose Walls texture";
    l.font = Font{faces[i % 4], 9.75 + i, true};
    l.backColor = menu.backColor;
  }
  CheckBox& check = menu.AddCheckBox("Check1");
  check.bounds = {176, 232, 153, 17};
  check.caption = "Transparent Ghosts";
  menu.Show();
  for (auto _ : state) menu.Paint();
}
BENCHMARK(BM_PaintMenu);

// Reading a 64 x 64 map: the header numbers and one text per cell.
void BM_ReadMapFields(benchmark::State& state) {
  std::string map = "64,64,1,1,0,0,0,0,0,0,0,0,0\r\n";
  for (int z = 0; z < 64; ++z) {
    for (int x = 0; x < 64; ++x) map += std::string(x ? "," : "") + ((x + z) % 3 ? "O" : "X");
    map += "\r\n";
  }
  for (auto _ : state) {
    gm::plat::FieldReader r(map, "bench.mzr");
    for (int i = 0; i < 13; ++i) benchmark::DoNotOptimize(r.ReadInt16());
    while (!r.AtEnd()) benchmark::DoNotOptimize(r.ReadString());
  }
}
BENCHMARK(BM_ReadMapFields);

}  // namespace
