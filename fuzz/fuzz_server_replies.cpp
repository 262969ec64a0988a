// The server client's three reply handlers (player record, system info, rank list), each given
// the same reply body, on a client set up as the game sets it up.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "fuzz/fuzz_support.h"
#include "src/common/common_mgr.h"
#include "src/online/data_mgr.h"

namespace {

struct Client {
    lg::Engine engine;
    lg::DataMgr* dataMgr = nullptr;
    Client() {
        lg::Application::SetPersistentDataPath(lg::fuzz::ScratchFolder());
        lg::Http::SetBackend(std::make_unique<lg::HeadlessHttp>());
        lg::Http::SetBaseUrl("http://127.0.0.1:9");
        lg::CommonMgr::Instance();
        dataMgr = &engine.CreateObject("DataMgr").AddComponent<lg::DataMgr>();
        engine.Step(1.0f / 60.0f);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Client* client = new Client();  // lives for the process, as the game's does
    const std::string text(reinterpret_cast<const char*>(data), size);
    lg::fuzz::InputClock clock;
    client->dataMgr->DispGetQZPoint(text);
    client->dataMgr->DispGetQZSystemInfo(text);
    client->dataMgr->DispGetQZRankNoWeb(text);
    client->engine.Step(1.0f / 60.0f);
    return 0;
}
