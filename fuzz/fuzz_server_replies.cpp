// The server client's three reply handlers (player record, system info, rank list), each given
// the same reply body, in the game's own scene; then what the game does with them: the
// synchronisation (coins, the counters applied to every category), the home screen's category
// list, the top bar's coins and keys, and the leaderboard's rows, each drawn for a frame.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/menu_settings.h"
#include "app/play_scene.h"
#include "app/vesk_popup_scene.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/ui/canvas.h"
#include "fuzz/fuzz_support.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/online/data_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/screens/main_screen.h"
#include "src/ui/screen_manager.h"

#ifndef LUMIGRID_CONTENT_DIR
#error "the fuzz target reads the game's content"
#endif

namespace {

struct Client {
    lg::Engine engine;
    Client() {
        lg::Application::SetPersistentDataPath(lg::fuzz::ScratchFolder());
        lg::Http::SetBackend(std::make_unique<lg::HeadlessHttp>());
        lg::Http::SetBaseUrl("http://127.0.0.1:9");
        lg::Canvas::SetScreenSize({540, 960});
        engine.scenes().Register(lg::PlayScene::kName,
                                 [](lg::Scene& s) { lg::PlayScene::Build(s, LUMIGRID_CONTENT_DIR, false); });
        lg::VeskPopupScene::Register(engine.scenes(), lg::MenuSettings::Load(LUMIGRID_CONTENT_DIR));
        engine.scenes().LoadScene(lg::PlayScene::kName);
        engine.Step(1.0f / 60.0f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Client* client = new Client();  // lives for the process, as the game's does
    const std::string text(reinterpret_cast<const char*>(data), size);
    lg::fuzz::InputClock clock;
    lg::DataMgr* dataMgr = lg::DataMgr::instance.get();
    lg::CommonMgr* common = lg::CommonMgr::Instance();
    if (!dataMgr || !common) return 0;
    dataMgr->DispGetQZPoint(text);
    dataMgr->DispGetQZSystemInfo(text);
    dataMgr->DispGetQZRankNoWeb(text);
    // Every reply is taken as the start-up synchronisation's, which the next frame applies.
    common->check_version = 1;
    common->internet_connect = true;
    client->engine.Step(1.0f / 60.0f);
    if (lg::GameManager* gm = lg::GameManager::Instance()) {
        gm->UpdateThemeAndLevelByServer();
        if (lg::ScreenManager* screens = lg::ScreenManager::Instance()) screens->Show("main");
        if (gm->m_screenMain) gm->m_screenMain->UpdateUI();
    }
    if (lg::GameObject* board = lg::GameObject::Find(lg::VeskRankMgr::kObjectName))
        if (auto* rank = board->GetComponent<lg::VeskRankMgr>()) rank->SetRank();
    client->engine.Step(1.0f / 60.0f);
    return 0;
}
