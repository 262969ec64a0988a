// The client against the real game server on an ephemeral loopback port, through the curl backend.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/game_object.h"
#include "engine/platform/curl/curl_http.h"
#include "engine/platform/picture_decoder.h"
#include "engine/platform/sdl/sdl_image_loader.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/game_manager.h"
#include "online/online_test_support.h"
#include "persistence/data_folder.h"
#include "engine/platform/application.h"
#include "server/game_server.h"
#include "server/player_store.h"
#include "protocol/protocol.h"

namespace lg::test {
namespace {

class RealServerTest : public FakeServerTest {
protected:
    static constexpr long kWaitSeconds = 60;

    RealServerTest() {
        server::ServerSettings settings;
        settings.database = data.File("server.sqlite");
        settings.threads = 4;
        settings.readers = 1;
        settings.version = "1003";
        settings.imagesDir = std::string(LUMIGRID_CONTENT_DIR) + "/images";
        settings.log = [](server::ServerLogLevel, const std::string&) {};
        std::string error;
        if (!server.Start(settings, &error)) ADD_FAILURE() << error;
        // A loaded machine (a sanitizer build, a parallel test run on two cores) can keep a loopback
        // transfer of a notice picture waiting for seconds; curl's own bounds are as generous as
        // StepUntil's, so a slow transfer is waited for rather than failed.
        Http::SetBackend(std::make_unique<CurlHttp>(kWaitSeconds, kWaitSeconds));
        // These tests step frames as fast as they go while real transfers take real time, so
        // frame time would run out long before a real wait did.
        Http::SetTimeout(0);
        Http::SetBaseUrl(server.BaseUrl());
        http = nullptr;
    }
    ~RealServerTest() override {
        Http::SetTimeout(Http::kDefaultTimeoutSeconds);
        Http::ResetBackend();
        server.Stop();
    }

    /// Steps frames until done holds; false after a generous wall-clock bound.
    bool StepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kWaitSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step(kDt);
            std::this_thread::yield();
        }
        return true;
    }

    /// The warnings a failed step left, for its failure message.
    static std::string Warnings(const LogCapture& log) {
        std::string text;
        for (const LogLine& line : log.Lines())
            if (line.level != LogLevel::Info) text += "\n" + line.message;
        return text;
    }

    server::GameServer server;
};

TEST_F(RealServerTest, ProgressMovesToAnotherDeviceWithATransferCodeAndTheOldSecretStopsWorking) {
    // Device A: registers, wins levels, asks for a code.
    common->USER_NAME = "Kit";
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    const std::string oldDevice = common->DEVICE_UUID;
    const std::string oldSecret = common->DEVICE_SECRET;
    ASSERT_EQ(oldSecret.size(), 64u);
    EXPECT_EQ(data.Read("device_secret"), oldSecret + "\n") << "kept beside the device id";
    common->Category(1) = 2;
    common->Category(3) = 1;
    runner->StartRoutine(dataMgr->Save_QZ_Point(25));
    ASSERT_TRUE(StepUntil([&] { return common->server_credits == 25; }));
    runner->StartRoutine(dataMgr->MakeTransferCode(4, "art,birds"));
    ASSERT_TRUE(StepUntil([&] { return common->transfer_code_ready || common->transfer_failed; }));
    ASSERT_TRUE(common->transfer_code_ready) << common->transfer_message;
    const std::string code = common->TRANSFER_CODE;
    ASSERT_EQ(code.size(), 14u) << code;

    // Device B: another data folder, so another id; it starts as a new player.
    DataFolder other;
    common->DEVICE_UUID = Application::deviceUniqueIdentifier();
    common->DEVICE_SECRET = Application::deviceSecret();
    ASSERT_NE(common->DEVICE_UUID, oldDevice);
    EXPECT_EQ(common->DEVICE_SECRET, "");
    common->internet_connect = false;
    common->USER_NAME = "PLAYER";
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    EXPECT_EQ(common->Category(1), 0);
    // Typed as a player would: small letters, without the dashes.
    std::string typed;
    for (const char c : code) {
        if (c != '-') typed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    runner->StartRoutine(dataMgr->UseTransferCode(typed));
    ASSERT_TRUE(StepUntil([&] { return common->transfer_done || common->transfer_failed; }));
    ASSERT_TRUE(common->transfer_done) << common->transfer_message;
    EXPECT_EQ(common->USER_NAME, "Kit");
    EXPECT_EQ(common->Credits(), 25);
    EXPECT_EQ(common->Category(1), 2);
    EXPECT_EQ(common->Category(3), 1);
    EXPECT_EQ(common->transfer_keys, 4);
    EXPECT_EQ(common->transfer_unlocked, "art,birds");
    EXPECT_EQ(other.Read("device_secret"), common->DEVICE_SECRET + "\n");
    EXPECT_NE(common->DEVICE_SECRET, oldSecret);

    // B saves with its own secret; A's old id and secret open nothing; the code is used up.
    runner->StartRoutine(dataMgr->Save_QZ_Point(30));
    ASSERT_TRUE(StepUntil([&] { return common->server_credits == 30; }));
    const auto players = server.Store()->AllPlayers();
    ASSERT_TRUE(players.ok());
    EXPECT_EQ(players->size(), 1u) << "B's fresh record gave way to the moved one";
    common->DEVICE_UUID = oldDevice;
    common->DEVICE_SECRET = oldSecret;
    common->unsent_progress = false;
    runner->StartRoutine(dataMgr->Save_QZ_Point(99));
    ASSERT_TRUE(StepUntil([&] { return common->unsent_progress; }));
    EXPECT_EQ((*server.Store()->AllPlayers())[0].point, 30);
    common->transfer_failed = false;
    common->transfer_done = false;
    runner->StartRoutine(dataMgr->UseTransferCode(code));
    ASSERT_TRUE(StepUntil([&] { return common->transfer_done || common->transfer_failed; }));
    EXPECT_TRUE(common->transfer_failed) << "a code works once";
    EXPECT_EQ(common->transfer_message, "That code is not known, was used already or has expired.");
}

TEST_F(RealServerTest, StartUpChainRegistersAndFetchesTheRecord) {
    common->USER_NAME = "Kit";
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    EXPECT_TRUE(common->reflash_cash);
    EXPECT_EQ(common->USER_NAME, "Kit");
    EXPECT_EQ(common->CATEGORY_1, 0);

    runner->StartRoutine(dataMgr->Get_QZ_SystemInfo());
    ASSERT_TRUE(StepUntil([&] { return common->check_version == 1; }));
    EXPECT_EQ(common->APP_VERSION_DB, "1003");
}

TEST_F(RealServerTest, SavedProgressComesBackInTheRecord) {
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    common->CATEGORY_1 = 2;
    common->CATEGORY_38 = 5;
    LogCapture log;
    runner->StartRoutine(dataMgr->Save_QZ_Point(340));
    ASSERT_TRUE(StepUntil([&] { return log.Contains(R"("result":"ok")"); }));

    common->CATEGORY_1 = 0;
    common->CATEGORY_38 = 0;
    common->SetCredits(0);
    common->internet_connect = false;
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    EXPECT_EQ(common->Credits(), 340);
    EXPECT_EQ(common->CATEGORY_1, 2);
    EXPECT_EQ(common->CATEGORY_38, 5);
}

TEST_F(RealServerTest, RankListHoldsTheRegisteredPlayer) {
    common->USER_NAME = "Rae";
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    runner->StartRoutine(dataMgr->Get_QZ_RankNoWeb());
    ASSERT_TRUE(StepUntil([&] { return common->reflash_rankdb; }));
    EXPECT_EQ(common->RankName[0], "Rae");
}

// The notice's whole way: the server's picture addresses, a real transfer, SDL_image, the panel.
TEST_F(RealServerTest, TheUpdateNoticeShowsTheServersPictureWhole) {
    PictureDecoder::SetBackend(std::make_unique<SdlPictureDecoder>());
    // The run is already synchronised: the game manager's own start-up opens no notice of its own.
    common->internet_connect = true;
    GameObject& panel = engine.CreateObject("WebNoticePanel");
    panel.SetActive(false);
    GameObject& pictureObject = engine.CreateObject("ImageWebNotice");
    GameObject& captionObject = engine.CreateObject("caption");
    GameManager& gm = engine.CreateObject("game_manager").AddComponent<GameManager>();
    gm.m_WebNoticePanel = &panel;
    gm.m_ImageWebNotice = &pictureObject.AddComponent<Image>();
    gm.m_TextWebNoticeGo = &captionObject.AddComponent<Text>();
    engine.Step(kDt);
    LogCapture log;
    for (int type = 0; type < 4; ++type) {
        SCOPED_TRACE("notice type " + std::to_string(type));
        log.Clear();
        panel.SetActive(false);
        gm.StartRoutine(gm.StartWebUpdateOrNotice(type));
        ASSERT_TRUE(StepUntil([&] { return panel.activeSelf(); }));
        EXPECT_EQ(gm.m_TextWebNoticeGo->text(), WebNotice::kNoticeCaptions[static_cast<std::size_t>(type)]);
        const SpriteRef& shown = gm.m_ImageWebNotice->overrideSprite();
        ASSERT_TRUE(shown) << "the server's JPEG decodes" << Warnings(log);
        EXPECT_EQ(shown->width(), 640);
        EXPECT_EQ(shown->height(), 480);
    }
    PictureDecoder::ResetBackend();
}

TEST_F(RealServerTest, ANameOutsideTheRuleReachesTheServerCutToIt) {
    // 28 accented letters (56 bytes) with a zero-width space and a tab in them: the server would
    // refuse them as they are.
    std::string stored = "\t";
    for (int i = 0; i < 28; ++i) stored += i == 3 ? "\xE2\x80\x8B\xC3\xA9" : "\xC3\xA9";
    std::string cut;
    for (int i = 0; i < 20; ++i) cut += "\xC3\xA9";
    common->USER_NAME = stored;
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    EXPECT_EQ(common->USER_NAME, cut) << "registered under the cut name, not the default";

    common->USER_NAME = "  Kit\x7F  ";  // a nickname report goes through the same rule
    LogCapture log;
    runner->StartRoutine(dataMgr->Save_QZ_Name());
    ASSERT_TRUE(StepUntil([&] { return log.Contains(R"("result":"ok")"); }));
    common->internet_connect = false;
    runner->StartRoutine(dataMgr->Get_QZ_Point());
    ASSERT_TRUE(StepUntil([&] { return common->internet_connect; }));
    EXPECT_EQ(common->USER_NAME, "Kit");
}

TEST_F(RealServerTest, AStoppedServerIsAnErrorAndNoRecordRequest) {
    server.Stop();
    LogCapture log;
    runner->StartRoutine(dataMgr->MakeDeviceId());
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error && line.message.starts_with("Error : ")) return true;
        return false;
    }));
    Steps(3);
    EXPECT_FALSE(common->internet_connect);
}

}  // namespace
}  // namespace lg::test
