// The select screen's choosers: the map list (no wrap-around: an arrow that would lead past
// either end hides) and the wall and floor texture numbers, kept in 1..15.
#include "level/level_state.h"
#include "menu/Form1.h"
#include "menu/map_caption.h"
#include "platform/services/services.h"

namespace gm {

void Form1::ShowMapAt(int16_t index) {
  const std::string& file = MapNames.at(static_cast<size_t>(index));
  Label1.caption = MapCaption(file);
  // The path names the file itself, not the name shown plus ".mzr": "Big.Maze.mzr" shows as
  // "Big" and "CAVE.MZR" as "CAVE", and PLAY must still open the file the player chose.
  level_.MapPath = MapPaths.at(static_cast<size_t>(index));
  ShowMapDetails();
}

void Form1::Label2_Click() {
  const int n = static_cast<int>(MapNames.size());
  if (n == 0) return;  // no map to step to (the arrow is hidden then)
  if (MapIndex > 0) MapIndex = static_cast<int16_t>(MapIndex - 1);
  if (MapIndex < n - 1) Label3.visible = true;
  if (MapIndex == 0) Label2.visible = false;
  ShowMapAt(MapIndex);
}

void Form1::Label3_Click() {
  const int n = static_cast<int>(MapNames.size());
  if (n == 0) return;
  if (MapIndex < n - 1) MapIndex = static_cast<int16_t>(MapIndex + 1);
  if (MapIndex > 0) Label2.visible = true;
  if (MapIndex + 1 == n) Label3.visible = false;
  ShowMapAt(MapIndex);
}

void Form1::StepTexture(int16_t& texture, int step, forms::PictureBox& box) {
  int next = texture + step;
  if (next < 1) next = 1;
  if (next > kTextureCount) next = kTextureCount;
  texture = static_cast<int16_t>(next);
  box.picture = FramedThumbnail(texture);
}

void Form1::Label10_Click() {
  StepTexture(level_.WallTexture, -1, Picture3);
}
void Form1::Label11_Click() {
  StepTexture(level_.WallTexture, +1, Picture3);
}
void Form1::Label9_Click() {
  StepTexture(level_.FloorTexture, -1, Picture1);
}
void Form1::Label8_Click() {
  StepTexture(level_.FloorTexture, +1, Picture1);
}

}  // namespace gm
