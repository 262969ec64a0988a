// The game scene's start-up sync with the game server, headless, against a small fake server that
// keeps one player's record: the first frame registers the device, the record and the system info
// follow, then the server's credits become the coins and its counters the level progress; a
// completed level reports the raised counter, so a relaunch continues after it.
#include <gtest/gtest.h>

#include "play_scene/play_scene_fixture.h"
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/play_scene.h"
#include "engine/ui/input_field.h"
#include "src/screens/settings_popup.h"
#include "app/menu_popups.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "src/game/level_completed_popup.h"
#include "src/ui/popup_manager.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "protocol/protocol.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/server_sync.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/online/vesk_rank_mgr.h"
#include "src/ui/screen_manager.h"
#include "src/screens/main_screen.h"
#include "src/screens/top_bar.h"
#include "persistence/data_folder.h"

namespace lg {
namespace {


/// One player's record, answered the way the game server answers.
struct FakeGameServer {
    // The whole balance in coins. An applied report replaces it, and a test sets it before Launch
    // to decide what the first sync brings.
    std::int64_t point = 0;
    // Levels completed per category, not the index of the last one: 3 becomes the last completed
    // index 2 on the device, and 0 becomes -1. Slot 0 belongs to animals and travels as c1.
    std::array<int, 38> counters{};
    // Equal to the client's version in these tests, which lets the start-up end with check_version
    // at 2, the value they take as the sign of a finished sync.
    std::string version = "1002";
    bool failPoint = false;
    /// Nothing answers: every request fails as a closed port does.
    bool down = false;
    /// Point reports fail (the rest answers).
    bool failSave = false;
    /// Point reports are applied, but their answer is lost (as after the client's time-out).
    bool loseSaveAnswers = false;
    /// The last report number applied; reports at or below it are acknowledged, not applied.
    long long reportSeq = 0;
    /// The rank reply's body; an error status when empty.
    std::string rankBody = "[]";
    // Counts reports applied, not requests received: a refused report or a repeated number leaves
    // it alone, while one whose answer is lost still counts.
    int savePoints = 0;
    // What the last request for a transfer code carried, kept so that a test can compare it with
    // the device's own keys and categories.
    std::string transferKeys;
    std::string transferUnlocked;
    std::string lastGamePoint;

    // The checks run from top to bottom and the first match answers, so their order matters: down
    // wins over everything, and failSave over the normal handling of a report. A reply is made of
    // status, body and error text, and the status 0 is used where no answer arrives. Changes to
    // the record are made before the reply is built, so a request can take effect and still look
    // failed to the client.
    std::optional<HttpFakeReply> Answer(const HttpTransfer& t) {
        // A missing field reads as an empty string. The report number may be missing, but
        // game_point and the counters must be there, since std::stoll and std::stoi throw on an
        // empty string.
        auto field = [&t](std::string_view name) -> std::string {
            for (const auto& [k, v] : t.fields)
                if (k == name) return v;
            return "";
        };
        if (down) return HttpFakeReply{0, "", "Connection refused"};
        if (t.path == protocol::kRankPath)
            return rankBody.empty() ? HttpFakeReply{503, "", "HTTP 503"} : HttpFakeReply{200, rankBody, ""};
        // Leaves before anything is applied, so the balance, the counters and the report number
        // stay as they were. A lost answer looks the same to the client, yet there the record has
        // already changed.
        if (t.path == protocol::kSavePointPath && failSave) return HttpFakeReply{0, "", "Connection refused"};
        if (t.path == protocol::kMakeDeviceIdPath) return HttpFakeReply{200, R"([{"result":"ok"}])", ""};
        if (t.path == protocol::kGetPointPath) {
            if (failPoint) return HttpFakeReply{0, "", "Connection refused"};
            // Numbers travel as JSON strings, as in "point":"120". The report number tells the
            // client which of its reports was applied last, even if the answer to that report
            // never arrived.
            std::string r = R"([{"name":"PLAYER","level":"0","report_seq":")" + std::to_string(reportSeq) +
                            R"(","point":")" + std::to_string(point) + "\"";
            // The names count from 1 and the array from 0, so counters[0] = 3 goes out as
            // "c1":"3".
            for (int i = 0; i < 38; ++i) r += ",\"c" + std::to_string(i + 1) + "\":\"" + std::to_string(counters[i]) + "\"";
            return HttpFakeReply{200, r + "}]", ""};
        }
        if (t.path == protocol::kSavePointPath) {
            const std::string seq = field(protocol::kFieldReportSeq);
            // With reportSeq at 2, a second arrival of report 2 is acknowledged and changes
            // nothing, while report 3 is applied and becomes the new mark. This keeps a resent
            // report from overwriting newer values. A report without a number skips this check and
            // is applied.
            if (!seq.empty() && std::stoll(seq) <= reportSeq) return HttpFakeReply{200, R"([{"result":"ok"}])", ""};
            if (!seq.empty()) reportSeq = std::stoll(seq);
            ++savePoints;
            lastGamePoint = field("game_point");
            // Replaced, not added to: the report carries the device's total, so one report is
            // enough to make up for earlier ones that got lost.
            point = std::stoll(lastGamePoint);
            for (int i = 0; i < 38; ++i) counters[i] = std::stoi(field(protocol::kCounterFields[i]));
            // Comes after the record has been updated, which is the whole difference from
            // failSave: the server has the progress while the client must assume it has not.
            if (loseSaveAnswers) return HttpFakeReply{0, "", "Operation timed out"};
            return HttpFakeReply{200, R"([{"result":"ok"}])", ""};
        }
        if (t.path == protocol::kMakeTransferCodePath) {
            transferKeys = field("keys");
            transferUnlocked = field("unlocked");
            return HttpFakeReply{200, R"([{"result":"ok","code":"ABCD-EFGH-JKLM","valid_hours":24}])", ""};
        }
        if (t.path == protocol::kUseTransferCodePath) {
            // The comparison is exact: lower case and no dashes, unlike the form in which the code
            // is handed out above.
            if (field("transfer_code") != "abcdefghjklm") return HttpFakeReply{403, "", "HTTP 403"};
            // The moved record: another player's progress and coins.
            point = 700;
            // A counter of 5 makes the device's last completed index 4. The keys and unlocked
            // categories are not part of the record kept here, so they travel in the reply alone.
            counters[0] = 5;
            return HttpFakeReply{200, R"([{"result":"ok","secret":")" + std::string(64, 'e') +
                                          R"(","keys":7,"unlocked":"art"}])", ""};
        }
        if (t.path == protocol::kGetSystemInfoPath)
            return HttpFakeReply{200, R"([{"version":")" + version + R"(","notice":"0","event1":"0","fb_server":"0"}])", ""};
        return std::nullopt;
    }
};

class PlaySceneOnlineTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_online_");
    }
    // The scene quits while the fake server is still in place, and the data folder goes last
    // because the scene writes to it. The backend is set anew because a test may have installed
    // one that reports no network, which would otherwise carry over into the next test.
    void TearDown() override {
        Quit();
        LeaveFakeServer();
        Application::SetBackend(std::make_unique<HeadlessApplication>());
        RemoveDataFolder();
    }

    // Starts one run of the game. It may be called again after Quit: the server member and the
    // data folder outlive the run, so the next launch meets the record and the save the last one
    // left. The object pointers belong to one run and are looked up again each time.
    void Launch() {
        http = &UseFakeServer();
        // Tied in before StartScene because the first frame already sends a request. The lambda
        // goes through the fixture's own server member, so a flag that a test changes halfway
        // applies to the requests answered from then on.
        http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
        http->delayPolls = answerAfterFrames;
        StartScene();
        panel = engine->FindObjectOfType<LevelCompletedPopup>(true);
        mainScreen = engine->FindObjectOfType<MainScreen>(true);
        ASSERT_TRUE(gm && panel && mainScreen);
    }
    // Reads the fake transport's list of requests, so Launch has to come first.
    std::size_t Sent(std::string_view path) const { return http->RequestsTo(std::string(path)).size(); }

    FakeGameServer server;
    // Set by Launch and not owned here; null until then.
    HeadlessHttp* http = nullptr;
    /// Frames each request takes to be answered.
    int answerAfterFrames = 1;
    LevelCompletedPopup* panel = nullptr;
    bool PanelOpen() const { return PopupManager::Instance()->IsOpen(LevelCompletedPopupData::kId); }
    MainScreen* mainScreen = nullptr;
};

// Goes through the start-up one frame at a time. With answers taking one frame, each Step brings
// one reply, and the first two replies send the next request at once: registration, record, system
// info. The record arrives with the second reply but is applied with the third, so the checks in
// between expect the starting coins.
TEST_F(PlaySceneOnlineTest, TheFirstFrameRegistersAndEachReplyLeadsToTheNextRequest) {
    server.point = 120;
    server.counters[0] = 3;
    Launch();
    EXPECT_EQ(Sent(protocol::kMakeDeviceIdPath), 1u);
    EXPECT_EQ(Sent(protocol::kGetPointPath), 0u);
    Step();  // device id reply: the record is asked for
    EXPECT_EQ(Sent(protocol::kGetPointPath), 1u);
    // Taken before the record arrives, so that both later checks compare with the same count:
    // unchanged after the record, one higher once it is applied. A refresh at each reply would
    // fail here.
    const int refreshes = mainScreen->updateCount();
    Step();  // record reply: the system info is asked for at once
    EXPECT_TRUE(CommonMgr::Instance()->internet_connect);
    EXPECT_EQ(gm->Coins(), gm->startingCoins) << "the coins wait for the system info";
    EXPECT_EQ(Sent(protocol::kGetSystemInfoPath), 1u);
    EXPECT_EQ(mainScreen->updateCount(), refreshes);
    Step();  // its reply applies the record
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_EQ(gm->Coins(), 120);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 2);
    EXPECT_EQ(gm->LastCompletedLevels().at("winter"), -1);
    EXPECT_EQ(mainScreen->updateCount(), refreshes + 1);
    EXPECT_TRUE(log->Has(LogLevel::Info, "[GameManager] Synchronised with the game server"));
    Step(30);
    EXPECT_EQ(Sent(protocol::kGetSystemInfoPath), 1u) << "asked once per run";
    EXPECT_EQ(Sent(protocol::kMakeDeviceIdPath), 1u);
    // The counter 3 gives the last completed index 2, so play goes on at index 3, and the label
    // counts from 1: Level 4. The escaped bytes are the middle dot in UTF-8.
    EXPECT_EQ(mainScreen->continueText->text(), "Animals \xC2\xB7 Level 4");
}

// Two levels are needed: the first leaves the balance at 80 and shows the counter alone moving,
// the second also brings coins and shows that the report is made after the award has been added.
TEST_F(PlaySceneOnlineTest, ACompletedLevelReportsTheCreditsAndTheRaisedCounter) {
    server.point = 80;
    Launch();
    Step(5);
    ASSERT_EQ(gm->Coins(), 80);
    mainScreen->continueButton->Press();
    Step(30);
    ASSERT_EQ(gm->ActiveLevelIndex(), 0);
    FindAllWords();
    ASSERT_TRUE(PanelOpen());
    ASSERT_EQ(Sent(protocol::kSavePointPath), 1u);
    const HttpTransfer& save = *http->RequestsTo(std::string(protocol::kSavePointPath)).front();
    // The 41 fields and the report's number (no secret: this server handed out none).
    ASSERT_EQ(save.fields.size(), 42u);
    // Fields are compared by position, so their order is part of the check: the balance at 1, the
    // 38 counters from 3 to 40 and the report number at 41.
    EXPECT_EQ(save.fields[1], (HttpField{"game_point", "80"}));
    EXPECT_EQ(save.fields[3], (HttpField{"c1", "1"}));
    EXPECT_EQ(save.fields[41], (HttpField{"report_seq", "1"}));
    // The reply needs a frame to arrive, so the server's counter and the logged answer are looked
    // at after this step.
    Step();
    EXPECT_EQ(server.counters[0], 1);
    EXPECT_TRUE(log->Has(LogLevel::Info, R"([DataMgr] Save point reply: [{"result":"ok"}])"));

    panel->nextLevelButton->Press();
    Step(30);
    ASSERT_EQ(gm->ActiveLevelIndex(), 1);
    FindAllWords();
    EXPECT_GT(gm->Coins(), 80) << "the second level's award raises the coins";
    ASSERT_EQ(Sent(protocol::kSavePointPath), 2u);
    const HttpTransfer& second = *http->RequestsTo(std::string(protocol::kSavePointPath)).back();
    // The award is in the credits the report carries, so the server keeps it.
    EXPECT_EQ(second.fields[1], (HttpField{"game_point", std::to_string(gm->Coins())}));
    EXPECT_EQ(second.fields[3], (HttpField{"c1", "2"}));
}

// Completing index 0 raises the server's counter to 1. The second launch turns this into the last
// completed index 0, labels the next level "Level 2" and opens index 1.
TEST_F(PlaySceneOnlineTest, ARelaunchPlaysOnAfterTheLevelTheServerKept) {
    Launch();
    Step(5);
    mainScreen->continueButton->Press();
    Step(30);
    FindAllWords();
    Step(2);
    ASSERT_EQ(server.counters[0], 1);
    panel->backToCategoriesButton->Press();
    Step(30);
    // Ends the first run before the second Launch; what the server keeps is untouched by it.
    Quit();

    Launch();
    Step(5);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
    EXPECT_EQ(mainScreen->continueText->text(), "Animals \xC2\xB7 Level 2");
    mainScreen->continueButton->Press();
    Step(30);
    EXPECT_TRUE(log->Has(LogLevel::Info, "[MainScreen] Continue animals"));
    EXPECT_EQ(gm->ActiveLevelIndex(), 1);
}

TEST_F(PlaySceneOnlineTest, AFailedRecordRequestStopsTheChainAndKeepsTheLocalCounts) {
    // Registration still works, so the chain breaks at its second link and the system info is not
    // asked for. With 999 on the server, a record applied by mistake would show up at once in the
    // coins.
    server.failPoint = true;
    server.point = 999;
    Launch();
    Step(10);
    EXPECT_TRUE(log->Has(LogLevel::Error, "Error : Connection refused"));
    EXPECT_EQ(Sent(protocol::kGetSystemInfoPath), 0u);
    EXPECT_FALSE(CommonMgr::Instance()->internet_connect);
    EXPECT_EQ(gm->Coins(), gm->startingCoins);
    EXPECT_TRUE(gm->LastCompletedLevels().empty());
    EXPECT_FALSE(log->Has(LogLevel::Info, "[GameManager] Synchronised with the game server"));
}

/// The message popup's manager of the newest copy on screen, or nullptr.
VeskPopupMgr* OpenMessage(Engine& engine) {
    // The loop does not stop at a match, so the last copy among the loaded scenes wins. The result
    // is good only while that message is open; tests ask again after closing one.
    VeskPopupMgr* found = nullptr;
    for (Scene* s : engine.scenes().LoadedScenes())
        if (s->name() == VeskPopupMgr::kSceneName)
            if (GameObject* g = s->FindRoot(VeskPopupMgr::kManagerObjectName)) found = g->GetComponent<VeskPopupMgr>();
    return found;
}

TEST_F(PlaySceneOnlineTest, ASilentServerTimesOutThePlayerPlaysOnAndTheRetryReportsWhatWasWon) {
    server.point = 500;
    server.counters[0] = 3;  // three Animals levels done on another day
    Launch();
    // Set after Launch, when the registration has already been sent, so the silence hits the first
    // link of the chain. Unlike down, which fails a request, this leaves it pending until it times
    // out.
    http->hold = true;  // takes the request and never answers
    // Sixty frames make a second: 170 are 2.83 s, and 20 more reach 3.17 s, just past the 3 s
    // wait. With the 2 and 450 frames further down the total is 642, or 10.7 s, which is past the
    // request's time-out.
    Step(170);
    EXPECT_TRUE(gm->m_LoadingPanel->activeSelf()) << "still waiting at 2.8 s";
    Step(20);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "the start-up wait ends after its 3 s, before the time-out";
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), ServerSync::kServerNotAnsweringText);
    EXPECT_TRUE(message->m_btnCenterOk->gameObject().activeInHierarchy()) << "a close button, not quit";
    EXPECT_FALSE(message->m_btnCenterError->gameObject().activeInHierarchy());
    message->m_btnCenterOk->Press();
    Step(2);
    EXPECT_FALSE(OpenMessage(*engine));
    EXPECT_FALSE(engine->quitRequested());
    // The request goes on behind and times out at 10 s; the player is not told twice.
    Step(60 * 7 + 30);
    EXPECT_FALSE(OpenMessage(*engine));
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());

    // Playable on the local save: a level is won while the server is silent; its report waits.
    const int coinsBefore = gm->Coins();
    mainScreen->continueButton->Press();
    Step(30);
    ASSERT_EQ(gm->ActiveLevelIndex(), 0);
    FindAllWords();
    // Measured as a difference, so the test holds whatever the level awards, even nothing.
    const int won = gm->Coins() - coinsBefore;
    // No report is even tried before the start-up sync is through; the progress waits in the save
    // until then.
    EXPECT_TRUE(http->RequestsTo(std::string(protocol::kSavePointPath)).empty());
    panel->backToCategoriesButton->Press();
    Step(30);

    // The server answers again; the chain runs again, quietly, at the latest a minute after the
    // last try (the waits grow while the server stays silent).
    http->hold = false;
    // The silence may have caused retries of its own, so the next check compares with the count at
    // this point and not with a fixed number.
    const std::size_t registrations = Sent(protocol::kMakeDeviceIdPath);
    // 62 s: the longest wait of a minute, and two seconds for the three replies and the report
    // that follow.
    Step(60 * 62);
    EXPECT_EQ(Sent(protocol::kMakeDeviceIdPath), registrations + 1);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
    EXPECT_FALSE(OpenMessage(*engine)) << "the player was told once";
    // The server's counters and balance, with what was won offline kept and reported.
    EXPECT_EQ(server.counters[0], 3) << "the offline level was below the server's progress";
    // Coins and progress are merged differently. What was won is added to the server's balance,
    // while for the levels the higher count stands: 3 on the server against 1 on the device leaves
    // 3, so the last completed index is 2.
    EXPECT_EQ(server.point, 500 + won);
    EXPECT_EQ(gm->Coins(), 500 + won);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 2);
}

TEST_F(PlaySceneOnlineTest, ASlowServerLetsThePlayerInAfterTheStartUpWaitAndSyncsWhenItAnswers) {
    server.point = 300;
    server.counters[0] = 2;
    // 240 frames for each reply put the three answers at about 4, 8 and 12 s. None has arrived by
    // frame 190, when the message is checked; after 2 and 600 more, at 13.2 s, all three have.
    // Each request alone stays under the 10 s time-out, so nothing is retried.
    answerAfterFrames = 60 * 4;  // each request takes four seconds
    Launch();
    Step(60 * 3 + 10);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "the player plays after the 3 s wait";
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), ServerSync::kServerNotAnsweringText);
    message->m_btnCenterOk->Press();
    Step(2);
    EXPECT_EQ(gm->Coins(), gm->startingCoins) << "the device's coins until the server answers";
    EXPECT_TRUE(log->Has(LogLevel::Info,
                         "[GameManager] The game server has not answered yet; playing on while the start-up goes on"));
    // The chain goes on: the record, then the system info, each four seconds later.
    Step(60 * 10);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_TRUE(log->Has(LogLevel::Info, "[GameManager] Synchronised with the game server"));
    EXPECT_EQ(gm->Coins(), 300);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
    EXPECT_FALSE(OpenMessage(*engine)) << "told once";
}

TEST_F(PlaySceneOnlineTest, ReturningToTheForegroundRetriesAtOnceAndOfflineProgressAheadOfTheServerIsKept) {
    server.point = 40;
    Launch();
    http->hold = true;
    // 620 frames are 10.3 s, so the held request has timed out and the game is waiting for its
    // next retry.
    Step(620);
    ASSERT_FALSE(gm->m_LoadingPanel->activeSelf());
    mainScreen->continueButton->Press();
    Step(30);
    FindAllWords();
    panel->backToCategoriesButton->Press();
    Step(30);
    http->hold = false;
    // The pause and resume stand for the player switching away and back. Without them the next try
    // could be up to a minute off; with them ten frames are enough for the three replies and the
    // report of the offline level.
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    Step(10);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_EQ(server.counters[0], 1) << "the level won offline reached the server";
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
}

/// The record this test's data folder holds for the game manager.
JsonNode SavedRecord(const std::filesystem::path& dataDir) {
    // A file that is missing or does not parse gives an empty node and no failure here. Callers
    // quit the game first, so that they read what the run left behind and not a state from the
    // middle of it.
    auto text = ReadTextFile((dataDir / "save.json").string());
    if (!text.ok()) return JsonNode();
    auto json = JsonNode::Parse(*text);
    return json.ok() ? (*json)["game_manager"] : JsonNode();
}

TEST_F(PlaySceneOnlineTest, ProgressMadeWithoutTheServerReachesItAtTheFirstSyncOfALaterLaunch) {
    // Two launches without the server, a level won in each; the third launch finds it up.
    server.point = 50;  // what the server gives the new player when it first hears of them
    server.down = true;
    // Summed over both launches, because the first sync has to bring in the coins of each run and
    // not just those of the last.
    int won = 0;
    // The launch number doubles as the level index: run 0 plays level 0, and run 1 must go on at
    // level 1 from the local save alone.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        Launch();
        // Five frames are enough for the message here, because a refused connection fails at once
        // and there is no wait to sit out.
        Step(5);
        VeskPopupMgr* message = OpenMessage(*engine);
        ASSERT_TRUE(message) << "the server is not answering";
        message->m_btnCenterOk->Press();
        Step(2);
        const int before = gm->Coins();
        EXPECT_EQ(before, launch == 0 ? gm->startingCoins : gm->startingCoins + won) << "the device's coins";
        mainScreen->continueButton->Press();
        Step(30);
        ASSERT_EQ(gm->ActiveLevelIndex(), launch) << "the level after the one won offline before";
        FindAllWords();
        won += gm->Coins() - before;
        panel->backToCategoriesButton->Press();
        Step(30);
        EXPECT_EQ(gm->LastCompletedLevels().at("animals"), launch);
        Quit();
        const JsonNode record = SavedRecord(dataDir);
        // The base stays at 50 after the second run although the coins have grown. Were it moved
        // up to the current coins at each launch, the winnings of the earlier run would drop out
        // of the difference.
        EXPECT_EQ(record["unreported_progress"]["coins_base"].AsInt(-1), 50);
    }
    EXPECT_GT(won, 0) << "the second level awards coins";
    // The reports were not applied in any run so far, so all that the server learns below comes
    // from the sync at the next launch.
    EXPECT_EQ(server.savePoints, 0);

    server.down = false;
    Launch();
    Step(10);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_TRUE(log->Has(LogLevel::Info, "[GameManager] Progress made offline kept and reported"));
    // The server's counter was 0 and the device's 2, so the device is ahead and its count is the
    // one that stands.
    EXPECT_EQ(server.counters[0], 2) << "both levels won offline";
    EXPECT_EQ(server.point, 50 + won);
    EXPECT_EQ(gm->Coins(), 50 + won);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
    Quit();
    EXPECT_FALSE(SavedRecord(dataDir).Has("unreported_progress")) << "nothing left to report";

    // Later launches take everything from the server again.
    Launch();
    Step(10);
    EXPECT_FALSE(log->Has(LogLevel::Info, "[GameManager] Progress made offline kept and reported"));
    EXPECT_EQ(gm->Coins(), 50 + won);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 1);
}

TEST_F(PlaySceneOnlineTest, AReportThatFailedBeforeAQuitIsMadeGoodAtTheNextLaunch) {
    server.point = 80;
    Launch();
    Step(5);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    // Turned on after the sync, so registration, record and system info have gone through and the
    // report is the only request that fails.
    server.failSave = true;
    mainScreen->continueButton->Press();
    Step(30);
    FindAllWords();
    Step(2);
    EXPECT_EQ(server.counters[0], 0) << "the report did not arrive";
    panel->backToCategoriesButton->Press();
    Step(30);
    Quit();
    EXPECT_EQ(SavedRecord(dataDir)["unreported_progress"]["coins_base"].AsInt(-1), 80)
        << "counted from the balance the server confirmed";

    server.failSave = false;
    Launch();
    Step(10);
    EXPECT_EQ(server.counters[0], 1);
    // The first level awards nothing, so the balance stays at 80 and the counter is the only thing
    // the next launch has to make good.
    EXPECT_EQ(server.point, 80);
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 0);
}

TEST_F(PlaySceneOnlineTest, AReportTheServerKeptButAnsweredTooLateCountsItsCoinsOnceAfterAQuit) {
    server.point = 80;
    Launch();
    Step(5);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    // The first level awards nothing; the second awards coins, and its report lands on the
    // server while its answer is lost. Then the player quits before any retry.
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // The first report is confirmed as usual. From here the server applies the second one but
        // the device hears only a failure, so both sides hold the award while the device still
        // counts it as unreported.
        if (level == 1) server.loseSaveAnswers = true;
        mainScreen->continueButton->Press();
        Step(30);
        ASSERT_EQ(gm->ActiveLevelIndex(), level);
        FindAllWords();
        Step(2);
        panel->backToCategoriesButton->Press();
        Step(30);
    }
    const int coins = gm->Coins();
    ASSERT_GT(coins, 80) << "the second level awards coins";
    EXPECT_EQ(server.point, coins) << "the server kept the report";
    EXPECT_EQ(server.counters[0], 2);
    Quit();
    ASSERT_TRUE(SavedRecord(dataDir)["unreported_progress"].IsObject()) << "the device thinks it unreported";

    server.loseSaveAnswers = false;
    Launch();
    Step(10);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    // For an award of 5 the server already has 85. Adding the device's unreported 5 once more
    // would give 90; the report number in the record shows that the report was applied, so the
    // total has to stay 85.
    EXPECT_EQ(gm->Coins(), coins) << "the coins of the late report count once";
    EXPECT_EQ(server.point, coins);
    EXPECT_EQ(server.counters[0], 2);
    Quit();
    EXPECT_FALSE(SavedRecord(dataDir).Has("unreported_progress"));
}

// One device plays both parts in turn. It first hands its progress out under a code and then takes
// over another record with one, so every value set for the first half must be replaced or joined
// by those of the second.
TEST_F(PlaySceneOnlineTest, TheSettingsMoveProgressAwayWithACodeAndTakeItOverWithOne) {
    server.point = 80;
    Launch();
    Step(5);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    PopupManager::Instance()->Show(MenuPopups::kSettingsId);
    Step(30);
    SettingsPopup* settings = engine->FindObjectOfType<SettingsPopup>(true);
    ASSERT_TRUE(settings && settings->moveProgressButton && settings->haveCodeButton);

    // The old device: the code is shown, and the keys and unlocked categories went with it.
    gm->SetKeys(2);
    // Goes straight into the game manager's own set, without the steps a player would take to
    // unlock a category. With the 2 keys it gives the request for a code something recognisable to
    // carry.
    gm->UnlockedCategories().insert("birds");
    settings->moveProgressButton->Press();
    Step(10);
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    EXPECT_NE(message->m_ContentsText->text().find("ABCD-EFGH-JKLM"), std::string::npos)
        << message->m_ContentsText->text();
    EXPECT_EQ(server.transferKeys, "2");
    EXPECT_EQ(server.transferUnlocked, "birds");
    message->m_btnCenterOk->Press();
    Step(30);

    // The new device: the code typed in the entry brings the record over.
    settings->haveCodeButton->Press();
    Step(30);
    // Looked up by object name, since a scene can hold several fields. That it exists proves
    // little, so the check after it asks whether the entry is really on screen.
    InputField* field = nullptr;
    for (InputField* f : engine->FindObjectsOfType<InputField>(true))
        if (f->gameObject().name() == "transfer_code_field") field = f;
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->gameObject().activeInHierarchy());
    field->SetTextWithoutNotify("abcdefghjklm");
    Button* moveHere = nullptr;
    for (Button* b : engine->FindObjectsOfType<Button>(true))
        if (b->gameObject().name() == "move_here_button") moveHere = b;
    ASSERT_TRUE(moveHere);
    moveHere->Press();
    Step(10);
    // Fetched again: the pointer from before belongs to the message that was closed.
    message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), ServerSync::kTransferDoneText);
    EXPECT_EQ(gm->Coins(), 700);
    EXPECT_EQ(gm->Keys(), 7);
    EXPECT_TRUE(gm->UnlockedCategories().count("art"));
    EXPECT_EQ(gm->LastCompletedLevels().at("animals"), 4);
    // The secret that comes with the moved record has to replace the old one in memory and also in
    // the data folder, where it is stored with a newline at the end.
    EXPECT_EQ(CommonMgr::Instance()->DEVICE_SECRET, std::string(64, 'e'));
    EXPECT_EQ(ReadTextFile((dataDir / "device_secret").string()).value(), std::string(64, 'e') + "\n");
}

// The server stops while a level is played: its report gets no reply, the player is told once
// that progress is kept, and the report goes out a few seconds after the server answers again,
// or at once when the browser says the network is back.
TEST_F(PlaySceneOnlineTest, AReportWithNoReplyIsToldOnceAndSentSoonAfterTheServerAnswersAgain) {
    server.point = 80;
    Launch();
    Step(5);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    // The start-up has already gone through, so what is tested from here is the retry of a single
    // report and not that of the whole chain.
    server.down = true;
    mainScreen->continueButton->Press();
    Step(30);
    FindAllWords();
    Step(2);
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message) << "the player hears the server is not answering";
    EXPECT_EQ(message->m_ContentsText->text(), ServerSync::kServerNotAnsweringText);
    EXPECT_FALSE(log->Has(LogLevel::Error, "Error : Not Found"));
    message->m_btnCenterOk->Press();
    Step(2);

    server.down = false;
    // The failed report is not in this count, because the server counts what it applies.
    const int savesBefore = server.savePoints;
    // After 240 frames nothing has been sent again and after 360 one report has arrived, so the
    // first retry falls between 4 and 6 s.
    Step(60 * 4);
    EXPECT_EQ(server.savePoints, savesBefore) << "the first retry waits a few seconds";
    Step(60 * 2);
    EXPECT_EQ(server.savePoints, savesBefore + 1);
    EXPECT_EQ(server.counters[0], 1) << "the level played while the server was down reached it";
    // Cleared only by an answered report; while it is set, the device still owes the server
    // something.
    EXPECT_FALSE(CommonMgr::Instance()->unsent_progress);

    // Down again on the next level: the player was told already; the network's return sends it now.
    server.down = true;
    panel->nextLevelButton->Press();
    Step(30);
    FindAllWords();
    Step(2);
    EXPECT_FALSE(OpenMessage(*engine)) << "told once";
    server.down = false;
    Application::SignalNetworkReturned();
    // Two frames cover the request and its reply. The timed retry alone would take more than four
    // seconds, so the report can only have been sent by the signal.
    Step(2);
    EXPECT_EQ(server.savePoints, savesBefore + 2);
    EXPECT_EQ(server.counters[0], 2);
}

TEST_F(PlaySceneOnlineTest, TheRankButtonWaitsBehindTheLoadingPanelAndOpensTheLeaderboard) {
    server.rankBody = R"([{"name":"Ann","level_sum":"9","date":"2026-12-20"},{"name":"PLAYER","level_sum":"4","date":"d"}])";
    Launch();
    Step(5);
    ASSERT_FALSE(gm->m_LoadingPanel->activeSelf());
    // Holds the reply back so that the state between the press and the answer can be seen: loading
    // panel up, main screen still current.
    http->hold = true;
    Button* rankButton = GameObject::Find("rank_button")->GetComponent<Button>();
    ASSERT_TRUE(rankButton);
    rankButton->Press();
    Step(30);
    EXPECT_TRUE(gm->m_LoadingPanel->activeSelf()) << "the mark turns while the list is on its way";
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "main");
    http->hold = false;
    Step(3);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "rankscreen");
    VeskRankMgr* rank = GameObject::Find(VeskRankMgr::kObjectName)->GetComponent<VeskRankMgr>();
    EXPECT_EQ(rank->RowsShown(), 2);
    // Rows count from 1 in the order of the reply, and the player's own is the second.
    EXPECT_EQ(rank->OwnRank(), 2);
    // Two records fill rows 1 and 2. Row 3 exists in the scene and is switched off, so a shorter
    // list hides rows instead of removing them.
    GameObject* content = rank->LeaderboardContent.get();
    EXPECT_TRUE(content->FindChild("LB_Element (2)")->activeSelf());
    EXPECT_FALSE(content->FindChild("LB_Element (3)")->activeSelf()) << "rows without a record are hidden";
    // The score shown is one above the level_sum in the reply: 9 becomes 10 here, and the player's
    // 4 becomes 5 in the log line below.
    EXPECT_EQ(content->FindChild("LB_Element (1)/Score")->GetComponent<Text>()->text(), "10");
    EXPECT_TRUE(log->Has(LogLevel::Info, "[VeskRankMgr] 2 rows; the player's own at rank 2: 1 Ann 10 | 2 PLAYER 5"));
    // The top bar names the screen, and back is the screen manager's back.
    GameObject* title = GameObject::Find("top_bar")->FindChild("category_container/category_name");
    EXPECT_EQ(title->GetComponent<Text>()->text(), "Leaderboard");
    ScreenManager::Instance()->Back();
    Step(30);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "main");
}

TEST_F(PlaySceneOnlineTest, AfterTheSceneIsLoadedAgainTheNewGameManagerHearsTheServer) {
    Launch();
    Step(5);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    // The common manager lives on; the listeners of the game manager that goes must go with it.
    engine->scenes().LoadScene(PlayScene::kName);
    Step(2);
    // Loading the scene makes a new game manager, so the fixture's pointer has to be renewed. The
    // panel and mainScreen pointers still belong to the old scene and are not used after this.
    gm = GameManager::Instance();
    ASSERT_TRUE(gm);
    EXPECT_EQ(Sent(protocol::kGetSystemInfoPath), 1u) << "the run's record stands; nothing is asked again";
    // The reply comes in through the common manager that stayed. Opening the screen and closing
    // the new game manager's panel both need the new listeners, so this shows that they are in
    // place.
    gm->ClickedRank();
    Step(3);
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "rankscreen");
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
}

// Takes the three ways a request can go wrong in turn: an error status, a good status with a body
// that does not parse, and no answer at all. Each message is closed before the next try, so that
// the next one found is new.
TEST_F(PlaySceneOnlineTest, ARankRequestThatFailsOrNeverAnswersEndsTheWaitWithAMessage) {
    Launch();
    Step(5);
    server.rankBody = "";  // an error status
    gm->ClickedRank();
    Step(3);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "main") << "nothing to open";
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), ServerSync::kRankFailedText);
    EXPECT_TRUE(message->m_btnCenterOk->gameObject().activeInHierarchy()) << "it closes, it does not quit";
    message->m_btnCenterOk->Press();
    Step(2);

    server.rankBody = "not json";
    gm->ClickedRank();
    Step(3);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "an unreadable reply ends the wait too";
    ASSERT_TRUE(OpenMessage(*engine));
    OpenMessage(*engine)->m_btnCenterOk->Press();
    Step(2);

    http->hold = true;
    gm->ClickedRank();
    // 590 frames are 9.83 s and 610 are 10.17 s, one on each side of the 10 s time-out.
    Step(590);
    EXPECT_TRUE(gm->m_LoadingPanel->activeSelf()) << "still waiting at 9.8 s";
    Step(20);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "the request's time-out ends it";
    EXPECT_TRUE(OpenMessage(*engine));
    EXPECT_EQ(ScreenManager::Instance()->CurrentScreenId(), "main");
}

TEST_F(PlaySceneOnlineTest, NoNetworkSendsNothing) {
    auto app = std::make_unique<HeadlessApplication>();
    // Set while the backend is still held here, since ownership moves away on the next line, and
    // before Launch, because the first frame already decides whether to send anything.
    app->reachability = NetworkReachability::NotReachable;
    Application::SetBackend(std::move(app));
    Launch();
    Step(5);
    EXPECT_TRUE(http->requests().empty());
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "the loading panel goes at once";
    EXPECT_FALSE(CommonMgr::Instance()->internet_connect);
    // The error message, whose only button quits.
    GameObject* popupObject = nullptr;
    for (Scene* s : engine->scenes().LoadedScenes())
        if (s->name() == VeskPopupMgr::kSceneName) popupObject = s->FindRoot(VeskPopupMgr::kManagerObjectName);
    ASSERT_TRUE(popupObject);
    VeskPopupMgr* popup = popupObject->GetComponent<VeskPopupMgr>();
    EXPECT_EQ(popup->m_ContentsText->text(), "Internet connection failed.\nPlease, check internet and try again.");
    EXPECT_TRUE(popup->m_btnCenterError->gameObject().activeInHierarchy());
    EXPECT_FALSE(popup->m_btnCenterOk->gameObject().activeInHierarchy());
    // With no network at all the player can only leave, whereas the message about a silent server
    // closes and lets play go on. The press just raises the request to quit; the engine is still
    // there to be asked.
    popup->m_btnCenterError->Press();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(PlaySceneOnlineTest, TheLoadingMarkTurnsTenDegreesEveryTenthOfASecondUntilTheSync) {
    Launch();
    // The registration is already on its way, so holding it keeps the panel up for as long as the
    // test measures.
    http->hold = true;  // a slow server: the chain waits
    const RectTransform& mark = gm->m_ImageLoadingMark->gameObject().rect();
    ASSERT_TRUE(gm->m_LoadingPanel->activeInHierarchy());
    const float start = mark.localRotation();
    EXPECT_FLOAT_EQ(start, 10.0f) << "one step at once";
    // The half step beyond ten keeps the check away from the moment a step falls due, where
    // rounding of the frame times could tip the count. The first 10 degrees are in the start value
    // already.
    Step(63);  // 1.05 s of frames: ten steps
    EXPECT_NEAR(mark.localRotation() - start, 100.0f, 0.01f);
    const float before = mark.localRotation();
    // 69 frames since the start value are 1.15 s, again in the middle between two steps.
    Step(6);
    EXPECT_NEAR(mark.localRotation() - before, 10.0f, 0.01f) << "0.1 s of frames is one step";
    http->hold = false;
    Step(5);
    EXPECT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf());
    // Taken after the panel has gone; 30 more frames would add five steps if the mark were still
    // turning behind it.
    const float stopped = mark.localRotation();
    Step(30);
    EXPECT_FLOAT_EQ(mark.localRotation(), stopped) << "stopped where it was";
}

/// Remembers what reaches the analytics service.
class RecordingAnalytics : public AnalyticsProvider {
public:
    // Kept apart from the provider and shared with the test: Analytics takes ownership of the
    // provider, so the test reads the record through its own pointer.
    struct Log {
        bool logEnabled = false;
        std::vector<std::string> sessions;  // the keys
        std::vector<std::pair<std::string, AnalyticsParameters>> events;
    };
    explicit RecordingAnalytics(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    void SetLogEnabled(bool enabled) override { log_->logEnabled = enabled; }
    void StartSession(const std::string& apiKey) override { log_->sessions.push_back(apiKey); }
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        log_->events.emplace_back(name, parameters);
    }

private:
    std::shared_ptr<Log> log_;
};

TEST_F(PlaySceneOnlineTest, TheFirstFrameStartsTheAnalyticsSessionWithTheContentKeyAndABackgroundSendsPause) {
    auto record = std::make_shared<RecordingAnalytics::Log>();
    // Installed before Launch, because the session starts with the first frame and would otherwise
    // reach another provider.
    Analytics::SetProvider(std::make_unique<RecordingAnalytics>(record));
    Launch();
    EXPECT_TRUE(record->logEnabled);
    // The key is a content setting (game.json), not a constant of the code.
    EXPECT_EQ(gm->analyticsApiKeyAndroid, "LUMIGRIDANDROIDKEY01");
    EXPECT_EQ(record->sessions, (std::vector<std::string>{"LUMIGRIDANDROIDKEY01"}));
    Step(5);
    EXPECT_EQ(record->sessions.size(), 1u) << "one session a launch";
    EXPECT_TRUE(record->events.empty());
    engine->SendApplicationPause(true);
    ASSERT_EQ(record->events.size(), 1u);
    EXPECT_EQ(record->events[0].first, "Pause");
    EXPECT_EQ(record->events[0].second, (AnalyticsParameters{{"PLAYER", "App Pause SpinTime : Index(True)"}}));
    engine->SendApplicationPause(false);
    EXPECT_EQ(record->events.size(), 1u) << "coming back sends nothing";
    // The provider is set for the whole program and not for one scene, so it is taken away again
    // before the next test.
    Analytics::SetProvider(nullptr);
}

TEST_F(PlaySceneOnlineTest, TheLocalAnalyticsFileGetsTheSessionStartAndPauseOfEachLaunch) {
    Analytics::SetProvider(nullptr);  // the local provider: a JSON-lines file in the data folder
    for (int launch = 0; launch < 2; ++launch) {
        Launch();
        Step(5);
        // The resume adds no line of its own, so each launch leaves two: the session start and the
        // pause.
        engine->SendApplicationPause(true);
        engine->SendApplicationPause(false);
        Quit();
    }
    auto text = ReadTextFile((dataDir / "analytics.jsonl").string());
    ASSERT_TRUE(text.ok()) << text.error();
    std::vector<std::string> events;
    std::size_t start = 0;
    // Takes the file line by line up to each newline, one JSON object a line. Text after the last
    // newline would not be looked at.
    for (std::size_t nl; (nl = text->find('\n', start)) != std::string::npos; start = nl + 1) {
        auto line = JsonNode::Parse(text->substr(start, nl - start));
        ASSERT_TRUE(line.ok()) << line.error();
        events.push_back((*line)["event"].AsString());
        if (events.back() == "Pause") {
            EXPECT_EQ((*line)["params"]["PLAYER"].AsString(), "App Pause SpinTime : Index(True)");
        }
    }
    // Four entries from two launches: the second run adds to the file and does not start it over.
    EXPECT_EQ(events, (std::vector<std::string>{"session_start", "Pause", "session_start", "Pause"}));
    EXPECT_EQ(text->find("LUMIGRIDANDROIDKEY01"), std::string::npos) << "the key stays out of the local file";
}

// The result is a number: 0 when the server's version is higher, 1 for the notice, 2 for the
// bonus, 3 for the other game and -1 for none. The version is looked at first, and a server
// version that is lower, empty or not a number gives -1 even with a notice set.
TEST(ChooseNoticeTest, AtMostOneNoticeInOrderOfPrecedence) {
    struct Case {
        std::string client, server;
        int notice, bonus, moreGame;
        int expected;
    };
    // With equal versions, notice 1, bonus 5 and game 1 give 1; without the notice the result is
    // 2, and without the bonus as well it is 3. The last value counts at 1 and 2 but not at 3.
    const std::vector<Case> cases = {
        {"1002", "1003", 0, 0, 0, 0}, {"1002", "1001", 1, 5, 1, -1}, {"1002", "", 1, 0, 0, -1},
        {"1002", "abc", 1, 0, 0, -1}, {"1002", "1002", 1, 5, 1, 1},  {"1002", "1002", 0, 5, 1, 2},
        {"1002", "1002", 0, 0, 1, 3}, {"1002", "1002", 0, 0, 2, 3},  {"1002", "1002", 0, 0, 3, -1},
    };
    // The component needs an object to sit on, and a bare engine with no scene loaded is enough
    // for that. It owns the component and outlives the loop.
    Engine engine;
    CommonMgr& c = engine.CreateObject("c").AddComponent<CommonMgr>();
    for (const Case& k : cases) {
        // One component serves all rows, so each of the five inputs is set every time; one left
        // out would keep the value of the row before.
        c.APP_VERSION_CLIENT = k.client;
        c.APP_VERSION_DB = k.server;
        c.APP_NOICE_DB = k.notice;
        c.APP_BONUS_DB = k.bonus;
        c.APP_MOREAPP_DB = k.moreGame;
        EXPECT_EQ(WebNotice::ChooseNotice(c), k.expected) << k.server << " " << k.notice << k.bonus << k.moreGame;
    }
}

// The program meant to start a server of its own and could not (a data folder that takes no
// writes, most often): the player sees the coins the device last saved, not the 0 of a build with
// no server, and hears once why nothing is kept or synced.
struct ServerThatCouldNotStartCase {
    const char* name;
    bool readOnlyFolder;
    // The full text of the message, compared as a whole.
    const char* told;
};

class ServerThatCouldNotStart : public test::PlaySceneFixture,
                                public ::testing::WithParamInterface<ServerThatCouldNotStartCase> {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_no_server_");
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                  std::filesystem::perms::others_exec);
        // Holds no unreported progress, so any found at the end was put there by the run. The mode
        // leaves the file readable for the other user that the read-only case switches to.
        ASSERT_TRUE(WriteFileAtomic((dataDir / "save.json").string(),
                                    R"({"game_manager":{"saved_boards":[],"coins":50,"keys":2}})", 0644)
                        .ok());
        // No address together with an expected server is what marks a failed start; both are set
        // before the scene runs and inherited by the child.
        Http::SetBaseUrl("");
        Http::SetServerExpected(true);
    }
    // The child changed the folder's mode on disk, which outlives it, so write access has to come
    // back before the folder can be emptied. There is no scene to quit here, as it ran in the
    // child.
    void TearDown() override {
        Http::SetServerExpected(false);
        std::filesystem::permissions(dataDir, std::filesystem::perms::owner_all);
        RemoveDataFolder();
    }
};

TEST_P(ServerThatCouldNotStart, ShowsTheCoinsLastSavedAndTellsThePlayerOnce) {
    const ServerThatCouldNotStartCase& c = GetParam();
    // In a child, so that the dropped privileges stay there (root writes into any folder).
    const int rc = test::RunInChild([&] {
        if (c.readOnlyFolder) {
            if (::chmod(dataDir.c_str(), 0555) != 0) return 10;
            // The group is changed first, because a process that has given up root may no longer
            // change it. An ordinary user skips both calls, since the folder's mode already binds
            // them.
            if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
                return 10;
        }
        StartScene();
        Step(30);
        auto* topBar = engine->FindObjectOfType<TopBar>(true);
        // Failed expectations inside the child would not reach the parent's results, so each step
        // returns its own code: 10 for the preparation, 11 for the scene, 12 for the coins, 13 for
        // the message, 14 for a second message and 15 for the log line.
        if (!gm || !topBar) return 11;
        if (topBar->coinAmountText->text() != "50" || gm->Coins() != 50) return 12;
        VeskPopupMgr* message = OpenMessage(*engine);
        if (!message || message->m_ContentsText->text() != c.told) return 13;
        message->m_btnCenterOk->Press();
        Step(2);
        // Saves are tried again every 30 s meanwhile; the player is not told again.
        Step(60 * 65);
        // The 65 s before this cover at least two further attempts to save, each a chance to tell
        // the player again.
        if (OpenMessage(*engine)) return 14;
        if (!log->Has(LogLevel::Warning,
                      "[GameManager] The game server could not be started; playing on what this device saved"))
            return 15;
        Quit();
        return 0;
    });
    EXPECT_EQ(rc, 0);
    // A folder that takes no writes still holds the save from SetUp, so there is nothing new to
    // read.
    if (c.readOnlyFolder) return;
    // Kept as progress the server has not got, for the first sync of a later launch.
    auto text = ReadTextFile((dataDir / "save.json").string());
    ASSERT_TRUE(text.ok()) << text.error();
    auto save = JsonNode::Parse(*text);
    ASSERT_TRUE(save.ok());
    EXPECT_EQ((*save)["game_manager"]["coins"].AsInt64(), 50);
    // Coins and base are equal, so nothing counts as won yet, but the entry is there for a later
    // run to build on.
    EXPECT_EQ((*save)["game_manager"]["unreported_progress"]["coins_base"].AsInt64(), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ServerThatCouldNotStart,
    ::testing::Values(ServerThatCouldNotStartCase{"ReadOnlyFolder", true,
                                                  "Progress cannot be saved:\nthe data folder is read-only."},
                      ServerThatCouldNotStartCase{"WritableFolder", false, ServerSync::kServerNotAnsweringText}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
