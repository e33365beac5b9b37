// The menu without a mouse: the keys move the menu's pointer from command to command, so the
// hover highlight is the mouse's own, and click where the pointer is.
#include <algorithm>
#include <optional>

#include "menu/Form1.h"
#include "platform/services/services.h"

namespace gm {

namespace {

constexpr int kShiftBit = 1;

struct ReadingPlace {
  int top, left;
  auto operator<=>(const ReadingPlace&) const = default;
};

ReadingPlace PlaceOf(const forms::Control& c) {
  return {c.bounds.top, c.bounds.left};
}

}  // namespace

void Form1::Form_KeyDown(int KeyCode, int Shift) {
  if (capturing_) {
    CaptureKey(KeyCode);
    return;
  }
  switch (KeyCode) {
    case plat::vk::Down:
    case plat::vk::Right:
      MovePointerToCommand(+1);
      break;
    case plat::vk::Up:
    case plat::vk::Left:
      MovePointerToCommand(-1);
      break;
    case plat::vk::Tab:
      MovePointerToCommand((Shift & kShiftBit) ? -1 : +1);
      break;
    case plat::vk::Return:
    case plat::vk::Space:
    case plat::vk::PadStart:  // a pad's Start clicks as Enter does: PLAY as the menu opens
      ClickCommandHere();
      if (capturing_) captureStartKey_ = KeyCode;
      break;
    case plat::vk::PadB:  // a pad's B goes back; the first screen has nothing to go back to
      if (!MainScreenShown()) GoBack();
      break;
    case plat::vk::Escape:
      if (MainScreenShown())
        Label5_Click();
      else
        GoBack();
      break;
    default:
      break;
  }
}

std::vector<forms::Control*> Form1::ShownScreenCommands() {
  // Hidden ones included: a hidden arrow that was last red still marks where the player is.
  std::vector<forms::Control*> commands;
  if (MainScreenShown()) {
    for (forms::Label* l : MainScreenLabels()) commands.push_back(l);
  } else if (OptionsScreenShown()) {
    for (forms::Label* l : OptionsScreenLabels()) commands.push_back(l);
  } else if (KeysScreenShown()) {
    for (forms::Label* l : KeysScreenLabels()) commands.push_back(l);
  } else {
    for (forms::Label* l : SelectScreenLabels()) commands.push_back(l);
    commands.push_back(&Check1);
  }
  std::stable_sort(commands.begin(), commands.end(),
                   [](const auto* a, const auto* b) { return PlaceOf(*a) < PlaceOf(*b); });
  return commands;
}

void Form1::GoBack() {
  if (OptionsScreenShown())
    OptionsBack_Click();
  else if (KeysScreenShown())
    KeysBack_Click();
  else
    Label7_Click();
}

forms::Control* Form1::CommandHere(const std::vector<forms::Control*>& commands) {
  // What the player sees first: the command shown red (the check box's caption turns red too).
  // Only then the pointer's place: after a screen change the pointer may lie over a command of
  // the new screen that nothing has highlighted.
  for (forms::Control* c : commands) {
    const auto* label = dynamic_cast<forms::Label*>(c);
    const auto* check = dynamic_cast<forms::CheckBox*>(c);
    if ((label && label->foreColor == kHoverColor) || (check && check->foreColor == kHoverColor))
      return c;
  }
  int x = 0, y = 0;
  if (window_.PointerPosition(x, y)) {
    forms::Control* under = window_.ControlAt(x, y);
    if (std::find(commands.begin(), commands.end(), under) != commands.end()) return under;
  }
  return nullptr;
}

void Form1::ClickCommandHere() {
  // Nothing highlighted on the main screen (as it opens): PLAY.
  forms::Control* here = CommandHere(ShownScreenCommands());
  if (!here && MainScreenShown()) here = &Label4;
  if (!here || !here->visible) return;
  window_.MovePointerTo(here->bounds.left + here->bounds.width / 2,
                        here->bounds.top + here->bounds.height / 2);
  window_.ClickAtPointer();
}

void Form1::MovePointerToCommand(int direction) {
  const std::vector<forms::Control*> commands = ShownScreenCommands();
  std::optional<ReadingPlace> here;
  if (forms::Control* c = CommandHere(commands)) here = PlaceOf(*c);

  std::vector<forms::Control*> shown;
  std::copy_if(commands.begin(), commands.end(), std::back_inserter(shown),
               [](const forms::Control* c) { return c->visible; });
  if (shown.empty()) return;
  forms::Control* target = direction > 0 ? shown.front() : shown.back();  // wraps around
  if (here && direction > 0) {
    auto after = std::find_if(shown.begin(), shown.end(),
                              [&](const forms::Control* c) { return *here < PlaceOf(*c); });
    if (after != shown.end()) target = *after;
  } else if (here) {
    auto before = std::find_if(shown.rbegin(), shown.rend(),
                               [&](const forms::Control* c) { return PlaceOf(*c) < *here; });
    if (before != shown.rend()) target = *before;
  }
  window_.MovePointerTo(target->bounds.left + target->bounds.width / 2,
                        target->bounds.top + target->bounds.height / 2);
}

}  // namespace gm
