// The main and select screens of the menu window: switching between them, PLAY, QUIT, the ghosts
// option and the hover highlight of the command labels.
#include <algorithm>

#include "level/level_state.h"
#include "menu/Form1.h"

namespace gm {

void Form1::Label4_Click() {
  // Returns only if the game does: the round start closes this window.
  if (openMap_) openMap_(level_.MapPath);
}

void Form1::Label5_Click() {
  if (cleanup_) cleanup_();
}

void Form1::Label6_Click() {
  for (forms::Label* l : MainScreenLabels()) l->visible = false;
  for (forms::Label* l : {&Label1, &Label2, &Label3, &Label7, &Label8, &Label9, &Label10, &Label11,
                          &Label12, &Label13, &Label14})
    l->visible = true;
  Picture1.picture = FramedThumbnail(level_.FloorTexture);
  Picture1.visible = true;
  Picture3.picture = FramedThumbnail(level_.WallTexture);
  Picture3.visible = true;
  Check1.visible = true;
  // An arrow that leads past either end of the list is hidden; with no map at all both are.
  const std::string shown = Label1.caption + ".mzr";
  if (MapNames.empty() || MapNames.back() == shown) Label3.visible = false;
  if (MapNames.empty() || MapNames.front() == shown) Label2.visible = false;
  if (Label1.caption == kRandomMazeName && MapIndex == RandomMazeIndex()) Label3.visible = false;
  for (forms::Label* l : SelectScreenLabels()) l->foreColor = IdleColor();
  Check1.foreColor = CheckBoxInk();
  ShowMapDetails();
}

void Form1::Label7_Click() {
  Label4.caption = "PLAY " + Label1.caption;
  for (forms::Label* l : MainScreenLabels()) l->visible = true;
  for (forms::Label* l : {&Label1, &Label2, &Label3, &Label7, &Label8, &Label9, &Label10, &Label11,
                          &Label12, &Label13, &Label14})
    l->visible = false;
  Picture1.visible = false;
  Picture3.visible = false;
  Check1.visible = false;
  ShowMapDetails();  // hides them
}

void Form1::Check1_Click() {
  level_.TransparentGhosts = Check1.value != 0;
}

std::vector<forms::Label*> Form1::MainScreenLabels() {
  return {&Label4, &Label5, &Label6, &OptionsCommand};
}

std::vector<forms::Label*> Form1::SelectScreenLabels() {
  return {&Label2, &Label3, &Label7, &Label8, &Label9, &Label10, &Label11, &MazeSize};
}

std::vector<forms::Label*> Form1::HoverGroupOf(const forms::Label& label) {
  for (const auto& group : {MainScreenLabels(), OptionsScreenLabels(), KeysScreenLabels()})
    if (std::find(group.begin(), group.end(), &label) != group.end()) return group;
  return SelectScreenLabels();
}

void Form1::CommandLabel_MouseMove(forms::Label& label) {
  if (!label.visible) return;
  // Nothing undoes this when the pointer leaves: the last label hovered stays red.
  for (forms::Label* l : HoverGroupOf(label))
    l->foreColor = l == &label ? kHoverColor : IdleColor();
  if (SelectScreenShown()) Check1.foreColor = CheckBoxInk();
}

void Form1::Check1_MouseMove() {
  // The check box is a command of the select screen too: its caption shows where the player is
  // as a label's colour does.
  if (!Check1.visible) return;
  for (forms::Label* l : HoverGroupOf(Label7)) l->foreColor = IdleColor();
  Check1.foreColor = kHoverColor;
}

}  // namespace gm
