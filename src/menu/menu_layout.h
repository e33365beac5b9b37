// The menu window's controls as designed: positions in twips, captions, fonts and colours.
#pragma once

#include "platform/forms/forms.h"

namespace gm {

// Adds every control of the menu window to window, in drawing order (later controls are drawn
// over earlier ones and take the clicks where they overlap): the frame strips, the select
// screen's controls, the options and keys screens' labels, then the main screen's labels. The
// main screen's labels and the strips are visible, every other control hidden, the check box
// checked.
void AddMenuControls(forms::Window& window);

// The controls added by AddMenuControls, by name; throw gm::Error for a name of another kind.
forms::Label& MenuLabel(forms::Window& window, const char* name);
forms::PictureBox& MenuPictureBox(forms::Window& window, const char* name);
forms::CheckBox& MenuCheckBox(forms::Window& window, const char* name);

}  // namespace gm
