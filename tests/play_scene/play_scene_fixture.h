#pragma once
// What the game-scene tests share: a fresh data folder per test, the scene started and quit as the
// program does, frame steps, and finding every word of the board through the word check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/menu_settings.h"
#include "app/play_scene.h"
#include "app/vesk_popup_scene.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "src/board/board.h"
#include "protocol/protocol.h"
#include "src/game/game_manager.h"

namespace lg::test {

inline const std::string kPlayContent = LUMIGRID_CONTENT_DIR;
inline constexpr float kPlayFrame = 1.0f / 60;

class PlaySceneFixture : public ::testing::Test {
protected:
    /// A data folder of this test's own, a 540 x 960 window and a quiet log.
    void MakeDataFolder(const std::string& prefix) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = std::filesystem::temp_directory_path() /
                  (prefix + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir.string());
        Preferences::Reload();
        Log::SetStderrEnabled(false);
        Canvas::SetScreenSize({540, 960});
    }
    void RemoveDataFolder() {
        Canvas::SetScreenSize(Canvas::kDefaultReferenceResolution);
        Log::SetStderrEnabled(true);
        std::filesystem::remove_all(dataDir);
    }
    /// Builds the game scene as the program does and runs its first frame.
    /// With guide, the first-level guide is built as the game builds it for a player.
    void StartScene(bool autoplay = false, bool captureLog = true, bool guide = false) {
        engine = std::make_unique<Engine>();
        if (captureLog) log = std::make_unique<LogCapture>();
        engine->scenes().Register(PlayScene::kName,
                                  [autoplay, guide](Scene& s) { PlayScene::Build(s, kPlayContent, autoplay, guide); });
        VeskPopupScene::Register(engine->scenes(), MenuSettings::Load(kPlayContent));
        engine->scenes().LoadScene(PlayScene::kName);
        Step();
        gm = GameManager::Instance();
    }
    /// Quits as the program does: the quit notice, then every object goes.
    void Quit() {
        if (!engine) return;
        engine->SendApplicationQuit();
        engine->DestroyAll();
        log.reset();
        engine.reset();
        Preferences::Reload();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kPlayFrame);
    }
    /// Steps frames until `done` holds. What it waits for may be made on a worker thread (a casual
    /// board), whose wall-clock time no frame count bounds on a loaded machine: the wait ends after
    /// a generous wall-clock limit instead, and each frame leaves the worker a moment of the CPU.
    template <class Done>
    bool StepUntil(Done done, double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    /// The game server as a fake on loopback: requests go to a headless backend the test answers
    /// (by path with SetReply, or all at once with its responder). Taken down by LeaveFakeServer.
    HeadlessHttp& UseFakeServer() {
        auto backend = std::make_unique<HeadlessHttp>();
        fakeHttp = backend.get();
        Http::SetBackend(std::move(backend));
        Http::SetBaseUrl("http://127.0.0.1:9");
        return *fakeHttp;
    }
    /// The start-up chain goes through with a server that knows the player with these coins.
    void AnswerStartUp(int coins) {
        fakeHttp->SetReply(std::string(protocol::kMakeDeviceIdPath), {200, "[]", ""});
        fakeHttp->SetReply(std::string(protocol::kGetPointPath),
                           {200, R"([{"name":"PLAYER","point":")" + std::to_string(coins) + R"("}])", ""});
        fakeHttp->SetReply(std::string(protocol::kGetSystemInfoPath), {200, R"([{"version":"1002"}])", ""});
    }
    void LeaveFakeServer() {
        Http::ResetBackend();
        Http::SetBaseUrl("");
        fakeHttp = nullptr;
    }
    /// Active and not faded out (a hidden screen stays active at alpha 0; a hidden popup is inactive).
    bool Shown(const char* name) const {
        GameObject* g = GameObject::Find("Canvas")->FindChild(name);
        if (!g || !g->activeSelf()) return false;
        const CanvasGroup* group = g->GetComponent<CanvasGroup>();
        return !group || group->alpha() > 0;
    }
    /// Finds every word of the board through the word check, as the grid does on release.
    void FindAllWords() {
        const std::shared_ptr<Board> board = gm->ActiveBoard();
        ASSERT_TRUE(board);
        for (const std::string& word : board->words) ASSERT_EQ(gm->OnWordSelected(utf8::Encode(Board::LettersOf(word))), word);
        Step();
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<LogCapture> log;
    GameManager* gm = nullptr;
    HeadlessHttp* fakeHttp = nullptr;
};

}  // namespace lg::test
