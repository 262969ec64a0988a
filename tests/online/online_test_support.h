#pragma once
// Shared set-up of the server client tests: a fresh data folder and engine, the headless HTTP
// backend with a fake server address, and a component to run the request routines on.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "persistence/data_folder.h"
#include "src/common/common_mgr.h"
#include "src/online/data_mgr.h"

namespace lg::test {

/// Runs routines; stands for the game manager.
class RoutineRunner : public Component {};

class FakeServerTest : public ::testing::Test {
protected:
    FakeServerTest() {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        Http::SetBackend(std::move(backend));
        Http::SetBaseUrl("http://127.0.0.1:9");
        common = CommonMgr::Instance();
        GameObject& go = engine.CreateObject("DataMgr");
        dataMgr = &go.AddComponent<DataMgr>();
        runner = &engine.CreateObject("Runner").AddComponent<RoutineRunner>();
        engine.Step(kDt);
    }
    ~FakeServerTest() override {
        Http::SetTimeout(Http::kDefaultTimeoutSeconds);
        engine.DestroyAll();
        Http::ResetBackend();
        Http::SetBaseUrl("");
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }

    static constexpr float kDt = 1.0f / 60.0f;
    DataFolder data;
    Engine engine;
    HeadlessHttp* http = nullptr;
    CommonMgr* common = nullptr;
    DataMgr* dataMgr = nullptr;
    RoutineRunner* runner = nullptr;
};

}  // namespace lg::test
