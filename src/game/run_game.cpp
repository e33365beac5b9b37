#include "game/run_game.h"

#include "game/app_folder_check.h"
#include "game/frmMain.h"
#include "platform/core/error.h"
#include "platform/forms/forms.h"
#include "platform/services/services.h"

namespace gm {

int RunGame(const std::function<void(frmMain&)>& attachMenu,
            const std::function<void(frmMain&)>& atEnd) {
  // Outside the try: a failure's message box shows with the state still there, as it was when
  // the failure came; the state goes once the game has ended.
  GameSession state;
  try {
    forms::Application& app = forms::Application::Instance();
    app.Init();
    CheckApplicationFolder();
    frmMain form(state);
    if (attachMenu) attachMenu(form);
    const int status = app.Run(form.Window());
    if (atEnd) atEnd(form);
    return status;
  } catch (const EndGame& end) {
    return end.status;
  } catch (const std::exception& e) {
    // The old game ended such failures with the runtime's error report: say what went wrong.
    plat::services().messages->Show(e.what(), frmMain::kTitle, plat::MessageIcon::Error);
    return 1;
  }
}

}  // namespace gm
