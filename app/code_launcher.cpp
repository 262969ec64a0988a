#include "app/code_launcher.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "src/game/game_manager.h"
#include "src/common/common_mgr.h"

namespace lg {

void CodeLauncher::Update() {
    if (done_ || !gameManager) return;
    // The home screen must be in place first, so that the way back from the board leads there.
    if (++frames_ < 3) return;
    if (gameManager->m_LoadingPanel && gameManager->m_LoadingPanel->activeInHierarchy()) return;
    done_ = true;
    const Status played = gameManager->Codes().PlayCode(code);
    if (played) return;
    Log::Error("[CodeLauncher] The board code is refused: " + played.error());
    StartRoutine(CommonMgr::ShowVeskPopup(played.error(), "NOTICE"));
}

}  // namespace lg
