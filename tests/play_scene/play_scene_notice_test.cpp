// The notice panel of the game scene, headless, against a small fake server: which notice the
// start-up sync opens (at most one), its picture (downloaded from the server's picture address
// and shown whole, or the placeholder when it cannot be had, the panel opening either way) and
// what its one button does), what the back key does while it shows, and that a notice that
// arrives late waits for the home screen.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/notice_panel.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/headless/headless_picture_decoder.h"
#include "engine/platform/http.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "protocol/protocol.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/screens/main_screen.h"
#include "src/ui/popup_manager.h"
#include "src/ui/screen_manager.h"

namespace lg {
namespace {

// A 64 x 48 picture the headless decoder reads.
std::string ServedPicture() {
    // The gradient stays within a byte: red peaks at 63 * 4 = 252 and green at 47 * 5 = 235, so
    // the casts never wrap. Alpha is 255 throughout.
    RgbaPixels p(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* px = p.At(x, y);
            px[0] = static_cast<std::uint8_t>(x * 4), px[1] = static_cast<std::uint8_t>(y * 5), px[2] = 200, px[3] = 255;
        }
    // Two other helpers rest on this being a PNG: HugePictureHeader() patches its header in place,
    // and the CutOff case keeps just its first 200 bytes, far short of the 12288 bytes of raw
    // pixels.
    return HeadlessPictureDecoder::EncodeUncompressedPng(p);
}

/// The server's side of the notice: its version and notice flags, and what its picture addresses
/// answer.
struct NoticeServer {
    // The defaults describe a server with nothing to announce: in the tables below "1002" counts
    // as the same version as the game's, and the three flags are zero. A test changes the fields
    // it cares about before it starts the scene.
    std::string version = "1002";
    int notice = 0, bonus = 0, moreGame = 0;
    std::string moreUrl = "https://games.example.com/more";
    // One reply serves all the picture addresses, so a test tells which picture was wanted from
    // the recorded request path and not from the bytes that come back.
    HttpFakeReply picture{200, ServedPicture(), ""};

    // Matches on the path alone and reads the fields at the moment of the request. A path that
    // none of the branches knows yields nullopt instead of a made-up reply.
    std::optional<HttpFakeReply> Answer(const HttpTransfer& t) const {
        if (t.path == protocol::kMakeDeviceIdPath || t.path == protocol::kSaveMoreGameTypePath)
            return HttpFakeReply{200, R"([{"result":"ok"}])", ""};
        if (t.path == protocol::kGetPointPath) {
            // Each raw string ends at the first )" so the quotes around the numbers belong to the
            // JSON. With bonus 5 and moreGame 1 this gives "get_bonus":"5","moregame":"1". The
            // link goes in unescaped, so a test value must not hold a quote or a backslash.
            std::string r = R"([{"name":"PLAYER","level":"0","point":"100","get_bonus":")" + std::to_string(bonus) +
                            R"(","moregame":")" + std::to_string(moreGame) + R"(","moreurl":")" + moreUrl + "\"";
            // Adds "c1" to "c38", all "0". Each brings its own leading comma because the text so
            // far ends right after the link's closing quote; the object and the array are closed
            // in the return below.
            for (int i = 0; i < 38; ++i) r += ",\"c" + std::to_string(i + 1) + "\":\"0\"";
            return HttpFakeReply{200, r + "}]", ""};
        }
        if (t.path == protocol::kGetSystemInfoPath)
            return HttpFakeReply{200, R"([{"version":")" + version + R"(","notice":")" + std::to_string(notice) +
                                          R"(","event1":"0","fb_server":"0"}])",
                                 ""};
        // rfind with position 0 can match only at the start of the string, which makes this a
        // "starts with" check.
        if (t.path.rfind(protocol::kImagePathPrefix, 0) == 0) return picture;
        return std::nullopt;
    }
};

// Shared base of the tests here. The server's fields must be set before the scene starts, since
// the sync asks for them during start-up. The http and application pointers are only borrowed: the
// objects belong to the backends they were handed to.
class NoticeSceneTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_play_notice_");
        Http::SetBaseUrl("http://127.0.0.1:9");
        auto app = std::make_unique<HeadlessApplication>();
        // The raw pointer has to be taken before the move, which leaves app empty. Tests read the
        // opened addresses through it.
        application = app.get();
        Application::SetBackend(std::move(app));
    }
    // The backends and the key state are static and would leak into the next test. The scene quits
    // first, while the fake server it talks to is still in place; the application backend is then
    // replaced by a fresh one, so the application pointer must not be used after this.
    void TearDown() override {
        Application::SetBackKeyDown(false);
        Quit();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        Application::SetBackend(std::make_unique<HeadlessApplication>());
        RemoveDataFolder();
    }
    /// Starts the scene and steps until the sync has been applied (and a notice picture answered).
    void LaunchAndSync() {
        // The fake server is installed before StartScene() so that the first start-up request
        // already reaches it.
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        // Captures the fixture, not a copy of the server, so a field changed after the launch
        // still affects later replies.
        http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
        Http::SetBackend(std::move(backend));
        StartScene();
        ASSERT_TRUE(gm);
        Step(10);
        // The value 2 means that the sync was applied, not that the versions agree: the older,
        // newer and unreadable version cases all pass through here as well.
        ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    }
    // False as well when the panel object does not exist. activeInHierarchy() also needs the
    // parents to be active, so a panel under a hidden parent does not count as shown.
    bool PanelShown() const { return gm->m_WebNoticePanel && gm->m_WebNoticePanel->activeInHierarchy(); }
    // Keeps the order and any repeats, so comparing the result with a one-element list also proves
    // that the picture was asked for just once. A request counts from when it is made, even if its
    // answer is still held back.
    std::vector<std::string> PicturesAsked() const {
        std::vector<std::string> paths;
        for (const auto& t : http->requests())
            if (t->path.rfind(protocol::kImagePathPrefix, 0) == 0) paths.push_back(t->path);
        return paths;
    }
    // The panel must exist before this is called, because the objects on the way to the button are
    // followed without a check. The two frames afterwards let the press take effect before the
    // test looks at the result.
    void PressNoticeButton() {
        GameObject* button = gm->m_WebNoticePanel->FindChild("panel")->FindChild("card")->FindChild(NoticePanel::kButtonName);
        ASSERT_TRUE(button);
        button->GetComponent<Button>()->Press();
        Step(2);
    }

    /// One press of the back key (Escape on a desktop), as the platform reports it for a frame.
    void PressBack() {
        // The key is down for one frame and up for the next, so two calls in a row are two
        // separate presses and not one long one.
        Application::SetBackKeyDown(true);
        Step();
        Application::SetBackKeyDown(false);
        Step();
    }
    std::string CurrentScreen() const { return ScreenManager::Instance()->CurrentScreenId(); }

    NoticeServer server;
    HeadlessHttp* http = nullptr;
    HeadlessApplication* application = nullptr;
};

// ---- Which notice opens ----

struct ChoiceCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* serverVersion;
    int notice, bonus, moreGame;
    int expectedType;  // -1: no panel
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class NoticeChoiceTest : public NoticeSceneTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(NoticeChoiceTest, TheSyncOpensAtMostOneNoticeWithItsCaptionAndPicture) {
    const ChoiceCase& c = GetParam();
    server.version = c.serverVersion;
    server.notice = c.notice;
    server.bonus = c.bonus;
    server.moreGame = c.moreGame;
    LaunchAndSync();
    Step(5);
    // The case without a panel has to leave here, since -1 must not be used as an index below. It
    // also checks that no picture was downloaded for nothing.
    if (c.expectedType < 0) {
        EXPECT_FALSE(PanelShown());
        EXPECT_TRUE(PicturesAsked().empty());
        return;
    }
    // The order is the notice type's number: 0 update, 1 notice, 2 bonus, 3 more games. The same
    // number picks the expected caption, so both lists must keep this order.
    const std::string pictures[4] = {std::string(protocol::kImageUpdatePath), std::string(protocol::kImageNoticePath),
                                     std::string(protocol::kImageBonusPath), std::string(protocol::kImageMoreGamePath)};
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(gm->m_TextWebNoticeGo->text(), WebNotice::kNoticeCaptions[static_cast<std::size_t>(c.expectedType)]);
    EXPECT_EQ(PicturesAsked(), (std::vector<std::string>{pictures[c.expectedType]}));
    EXPECT_FALSE(gm->m_LoadingPanel->activeSelf()) << "the loading panel is gone under the notice";
}

// The rows pin the order of precedence. The version decides first: a newer one gives the update
// whatever else is set, and an older, missing or non-decimal one gives nothing. Only at the same
// version do notice, bonus and more games count, in that order: {"1002", 0, 5, 1} skips the
// notice, finds the bonus and expects type 2, although more games is set too.
INSTANTIATE_TEST_SUITE_P(
    Table, NoticeChoiceTest,
    ::testing::Values(ChoiceCase{"NewerServerVersionIsAnUpdate", "1003", 0, 0, 0, 0},
                      ChoiceCase{"UpdateWinsOverEveryOtherNotice", "1003", 1, 5, 1, 0},
                      ChoiceCase{"OlderServerVersionOpensNothing", "1001", 1, 5, 1, -1},
                      ChoiceCase{"MissingServerVersionOpensNothing", "", 1, 5, 1, -1},
                      ChoiceCase{"NonDecimalServerVersionOpensNothing", "10.3", 1, 0, 0, -1},
                      ChoiceCase{"SameVersionWithANotice", "1002", 1, 5, 1, 1},
                      ChoiceCase{"SameVersionWithABonus", "1002", 0, 5, 1, 2},
                      ChoiceCase{"MoreGamesOne", "1002", 0, 0, 1, 3},
                      ChoiceCase{"MoreGamesTwo", "1002", 0, 0, 2, 3},
                      ChoiceCase{"MoreGamesThreeIsNone", "1002", 0, 0, 3, -1},
                      ChoiceCase{"NothingDue", "1002", 0, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The picture ----

TEST_F(NoticeSceneTest, ThePanelOpensOnlyOnceItsPictureHasLoadedAndShowsItWhole) {
    // The start is written out here because LaunchAndSync() steps ten frames at once, which would
    // let the picture arrive before it could be held back.
    server.notice = 1;
    auto backend = std::make_unique<HeadlessHttp>();
    http = backend.get();
    http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
    Http::SetBackend(std::move(backend));
    StartScene();
    // Hold the picture back once it has been asked for.
    for (int i = 0; i < 30 && PicturesAsked().empty(); ++i) Step();
    // The loop above gives up after 30 frames, so a picture that is never asked for fails here
    // instead of hanging the test.
    ASSERT_EQ(PicturesAsked().size(), 1u);
    // Set only after the request is seen: the sync replies that lead to the picture must get
    // through first, and holding earlier would stop them too.
    http->hold = true;
    Step(20);
    EXPECT_FALSE(PanelShown()) << "the panel waits for its picture";
    EXPECT_EQ(gm->m_TextWebNoticeGo->text(), "Okay") << "the caption is set before the download";
    http->hold = false;
    Step(2);
    ASSERT_TRUE(PanelShown());
    const SpriteRef& shown = gm->m_ImageWebNotice->overrideSprite();
    ASSERT_TRUE(shown);
    // The whole picture, its reference point at the top-right corner.
    EXPECT_EQ(shown->width(), 64);
    EXPECT_EQ(shown->height(), 48);
    // Four bytes for each pixel, 12288 in all, so the picture was neither cropped nor scaled.
    EXPECT_EQ(shown->pixels().size(), 64u * 48u * 4u);
    EXPECT_FLOAT_EQ(shown->pivot().x, 1.0f);
    EXPECT_FLOAT_EQ(shown->pivot().y, 1.0f);
    // The override is what the image really draws, not merely a value stored beside the
    // placeholder.
    EXPECT_EQ(gm->m_ImageWebNotice->activeSprite(), shown);
}

struct PictureFailure {
    const char* name;
    HttpFakeReply reply;
    // Looked for as a part of the log, so a case may give a whole line or just the telling words,
    // such as "cut off".
    const char* logged;
};

class NoticePictureFailureTest : public NoticeSceneTest, public ::testing::WithParamInterface<PictureFailure> {};

TEST_P(NoticePictureFailureTest, APictureThatCannotBeHadStillOpensThePanelOnItsPlaceholder) {
    server.notice = 1;
    server.picture = GetParam().reply;
    LaunchAndSync();
    Step(3);
    ASSERT_TRUE(PanelShown());
    // With no override set, the image stays on its own sprite, the placeholder.
    EXPECT_FALSE(gm->m_ImageWebNotice->overrideSprite());
    EXPECT_TRUE(log->Contains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(log->Has(LogLevel::Info, "[GameManager] Notice 1 shown"));
    // The button still works.
    PressNoticeButton();
    EXPECT_FALSE(PanelShown());
}

std::string HugePictureHeader() {
    // In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, high byte first: 0x27 *
    // 256 + 0x10 = 10000. The rest of the file, its checksum included, stays as it was, and the
    // expected log line is still the one about the size.
    std::string s = ServedPicture();
    const unsigned char size[8] = {0, 0, 0x27, 0x10, 0, 0, 0x27, 0x10};  // 10000 x 10000
    for (int i = 0; i < 8; ++i) s[16 + static_cast<std::size_t>(i)] = static_cast<char>(size[i]);
    return s;
}

// The first two cases fail in the download, by status or by transport error. The others arrive
// with status 200 and fail on their bytes, which is why their messages come from reading the
// picture.
INSTANTIATE_TEST_SUITE_P(
    Failures, NoticePictureFailureTest,
    ::testing::Values(
        PictureFailure{"NotFound", {404, "Not Found", ""}, "[GameManager] The notice picture did not download: HTTP status 404"},
        PictureFailure{"TransportError", {0, "", "Connection refused"}, "[GameManager] The notice picture did not download: Connection refused"},
        PictureFailure{"NotAPicture", {200, "<html>busy</html>", ""}, "[GameManager] The notice picture is not shown: not a PNG or JPEG picture"},
        PictureFailure{"CutOff", {200, ServedPicture().substr(0, 200), ""}, "cut off"},
        PictureFailure{"OverTheSizeCap", {200, HugePictureHeader(), ""}, "10000x10000 pixels is over the limit of 2048x2048"},
        PictureFailure{"Empty", {200, "", ""}, "[GameManager] The notice picture is not shown: no picture bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The button ----

struct ButtonCase {
    const char* name;
    const char* serverVersion;
    int notice, bonus, moreGame;
    const char* moreUrl;
    bool panelStays;
    // The exact addresses in the order they were opened; an empty list means that nothing may be
    // opened.
    std::vector<std::string> opened;
    int moreGameReports;
    // The bonus held after the press. It drops to 0 only when the notice was the bonus itself; a
    // bonus of 5 behind an update or a plain notice stays 5.
    int bonusAfter;
};

class NoticeButtonTest : public NoticeSceneTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(NoticeButtonTest, TheButtonDoesWhatTheNoticeIsFor) {
    const ButtonCase& c = GetParam();
    server.version = c.serverVersion;
    server.notice = c.notice;
    server.bonus = c.bonus;
    server.moreGame = c.moreGame;
    server.moreUrl = c.moreUrl;
    LaunchAndSync();
    Step(3);
    ASSERT_TRUE(PanelShown());
    PressNoticeButton();
    EXPECT_EQ(PanelShown(), c.panelStays);
    EXPECT_EQ(application->openedUrls, c.opened);
    // Counts requests rather than checking for one, so a report sent twice for a single press
    // would fail.
    EXPECT_EQ(http->RequestsTo(std::string(protocol::kSaveMoreGameTypePath)).size(), static_cast<std::size_t>(c.moreGameReports));
    EXPECT_EQ(CommonMgr::Instance()->APP_BONUS_DB, c.bonusAfter);
}

const char* const kStore = "https://play.google.com/store/apps/details?id=com.lumigrid.wordsearch";

// The two kinds of more games both send one report and close, but kind 1 opens the server's link
// and kind 2 does not, even when a link is given. A link that is not a web page changes only the
// opening: the report is still sent and the panel still closes.
INSTANTIATE_TEST_SUITE_P(
    Rules, NoticeButtonTest,
    ::testing::Values(
        ButtonCase{"UpdateOpensTheStoreAndStays", "1003", 0, 0, 0, "", true, {kStore}, 0, 0},
        ButtonCase{"UpdateStaysOverABonus", "1003", 0, 5, 0, "", true, {kStore}, 0, 5},
        ButtonCase{"NoticeCloses", "1002", 1, 5, 1, "https://games.example.com/more", false, {}, 0, 5},
        ButtonCase{"BonusIsClearedAndCloses", "1002", 0, 5, 0, "", false, {}, 0, 0},
        ButtonCase{"MoreGamesOneReportsClosesAndOpensTheLink", "1002", 0, 0, 1, "https://games.example.com/more", false,
                   {"https://games.example.com/more"}, 1, 0},
        ButtonCase{"MoreGamesTwoReportsAndCloses", "1002", 0, 0, 2, "https://games.example.com/more", false, {}, 1, 0},
        ButtonCase{"AServerLinkThatIsNoWebPageIsNotOpened", "1002", 0, 0, 1, "javascript:alert(1)", false, {}, 1, 0},
        ButtonCase{"AFileLinkIsNotOpened", "1002", 0, 0, 1, "file:///etc/passwd", false, {}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Complements the table above: there the refused link is seen as an empty list, here also as a
// warning that quotes the address in full.
TEST_F(NoticeSceneTest, ARefusedServerLinkIsLogged) {
    server.moreGame = 1;
    server.moreUrl = "intent://pay#Intent;end";
    LaunchAndSync();
    Step(3);
    PressNoticeButton();
    EXPECT_TRUE(log->Has(LogLevel::Warning, "[Application] Refused to open a non-web address: intent://pay#Intent;end"));
    EXPECT_TRUE(application->openedUrls.empty());
}

// The second press is possible only because the first left the panel up, and it must open the
// store again rather than be swallowed.
TEST_F(NoticeSceneTest, TheUpdateButtonOpensTheStoreEachTimeAndThePanelNeverCloses) {
    server.version = "1003";
    LaunchAndSync();
    Step(3);
    PressNoticeButton();
    PressNoticeButton();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(application->openedUrls, (std::vector<std::string>{kStore, kStore}));
}

// ---- The back key ----

struct BackCase {
    const char* name;
    const char* serverVersion;
    int notice, bonus, moreGame;
    // Used twice: for the panel after each press, and inverted for the quit, because the second
    // press reaches the home screen exactly when the first one closed the notice.
    bool panelStays;
    int bonusAfter;
};

class NoticeBackKeyTest : public NoticeSceneTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(NoticeBackKeyTest, BackClosesTheNoticeAsItsButtonWouldAndNeverQuitsFromBehindIt) {
    const BackCase& c = GetParam();
    server.version = c.serverVersion;
    server.notice = c.notice;
    server.bonus = c.bonus;
    server.moreGame = c.moreGame;
    LaunchAndSync();
    Step(3);
    ASSERT_TRUE(PanelShown());
    // Back on the home screen quits the game, so the check on quitRequested() below means
    // something only if that screen is the one behind the notice.
    ASSERT_EQ(CurrentScreen(), "main");
    PressBack();
    EXPECT_FALSE(engine->quitRequested()) << "the key went to the notice, not to the home screen";
    EXPECT_EQ(PanelShown(), c.panelStays);
    EXPECT_EQ(CurrentScreen(), "main");
    EXPECT_EQ(CommonMgr::Instance()->APP_BONUS_DB, c.bonusAfter);
    // Back never follows an offer: no store page, no link, no more-games report.
    EXPECT_TRUE(application->openedUrls.empty());
    EXPECT_TRUE(http->RequestsTo(std::string(protocol::kSaveMoreGameTypePath)).empty());

    // The next press: the update notice still holds it; otherwise the home screen has it again.
    PressBack();
    EXPECT_EQ(PanelShown(), c.panelStays);
    EXPECT_EQ(engine->quitRequested(), !c.panelStays);
}

// Differs from the button's table in the offers: back closes more games without a report or a
// link, and leaves the update up without opening the store. The bonus is cleared just as by the
// button.
INSTANTIATE_TEST_SUITE_P(
    Rules, NoticeBackKeyTest,
    ::testing::Values(BackCase{"UpdateStaysAndTheKeyDoesNothing", "1003", 0, 0, 0, true, 0},
                      BackCase{"UpdateStaysOverABonus", "1003", 1, 5, 1, true, 5},
                      BackCase{"NoticeCloses", "1002", 1, 5, 1, false, 5},
                      BackCase{"BonusIsClearedAndCloses", "1002", 0, 5, 0, false, 0},
                      BackCase{"MoreGamesOneIsDeclined", "1002", 0, 0, 1, false, 0},
                      BackCase{"MoreGamesTwoIsDeclined", "1002", 0, 0, 2, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the tests above: it shows that back does quit from home, so their missing
// quit is the notice's doing.
TEST_F(NoticeSceneTest, WithoutANoticeBackAtHomeStillQuits) {
    LaunchAndSync();
    Step(3);
    ASSERT_FALSE(PanelShown());
    PressBack();
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(NoticeSceneTest, BackClosesAPopupOpenedOverTheNoticeBeforeTheNotice) {
    // The notice lies over the popups; the key takes the notice first, then the popup under it.
    server.notice = 1;
    LaunchAndSync();
    Step(3);
    ASSERT_TRUE(PanelShown());
    PopupManager* popups = PopupManager::Instance();
    popups->Show("not_enough_coins");
    // Gives the popup time to open fully before the key is pressed.
    Step(30);
    ASSERT_TRUE(popups->IsOpen("not_enough_coins"));
    PressBack();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(popups->IsOpen("not_enough_coins"));
    PressBack();
    Step(30);
    EXPECT_FALSE(popups->IsOpen("not_enough_coins"));
    // Two presses were used up by two panels, so neither got through to the home screen.
    EXPECT_FALSE(engine->quitRequested());
}

// ---- A notice that arrives late ----

/// The message popup's manager of the newest copy on screen, or nullptr.
VeskPopupMgr* OpenMessage(Engine& engine) {
    // A later match replaces an earlier one, so with several copies loaded the last in the scene
    // list wins. The result stays null when no such scene is loaded, and callers must check it.
    VeskPopupMgr* found = nullptr;
    for (Scene* s : engine.scenes().LoadedScenes())
        if (s->name() == VeskPopupMgr::kSceneName)
            if (GameObject* g = s->FindRoot(VeskPopupMgr::kManagerObjectName)) found = g->GetComponent<VeskPopupMgr>();
    return found;
}

TEST_F(NoticeSceneTest, ANoticeFromALateSyncWaitsForTheHomeScreen) {
    server.notice = 1;
    auto backend = std::make_unique<HeadlessHttp>();
    http = backend.get();
    http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
    Http::SetBackend(std::move(backend));
    StartScene();
    ASSERT_TRUE(gm);
    http->hold = true;  // the server is silent until the start-up wait times out
    // A little over ten seconds at 60 frames a second, enough to pass the start-up wait.
    Step(620);
    ASSERT_FALSE(gm->m_LoadingPanel->activeSelf());
    VeskPopupMgr* message = OpenMessage(*engine);
    ASSERT_TRUE(message);
    // The message opened by the timeout is answered first, as a player would, before the home
    // screen's own button is pressed.
    message->m_btnCenterOk->Press();
    Step(2);

    // The player goes on into a level; back in the foreground the retry reaches the server.
    static_cast<MainScreen*>(gm->m_screenMain.get())->continueButton->Press();
    Step(30);
    ASSERT_EQ(CurrentScreen(), "game");
    // The server must answer again before the pause and resume below, since coming back to the
    // foreground is what starts the retry.
    http->hold = false;
    engine->SendApplicationPause(true);
    engine->SendApplicationPause(false);
    Step(10);
    ASSERT_EQ(CommonMgr::Instance()->check_version, 2);
    EXPECT_EQ(PicturesAsked().size(), 1u) << "the picture comes in meanwhile";
    EXPECT_FALSE(PanelShown()) << "no notice over the level";
    EXPECT_TRUE(log->Has(LogLevel::Info, "[GameManager] Notice 1 waits for the home screen"));
    // Leaves the level without going home. The list lies on top of the game screen, so the way
    // back takes two presses: first to "game", then to "main".
    ScreenManager::Instance()->Show("levels");
    Step(30);
    EXPECT_FALSE(PanelShown()) << "nor over the level list";
    // The back key on the way home is not the waiting notice's: it goes back as ever.
    PressBack();
    Step(30);
    ASSERT_EQ(CurrentScreen(), "game");
    EXPECT_FALSE(PanelShown());

    PressBack();
    Step(2);
    ASSERT_EQ(CurrentScreen(), "main");
    EXPECT_TRUE(PanelShown()) << "home shows, the notice opens";
    EXPECT_EQ(gm->m_TextWebNoticeGo->text(), "Okay");
    // The picture fetched during the level is used now; the final count of one request shows that
    // it was not downloaded again.
    EXPECT_TRUE(gm->m_ImageWebNotice->overrideSprite());
    PressNoticeButton();
    EXPECT_FALSE(PanelShown());
    // A further second at home, in which a notice still marked as waiting would open again.
    Step(60);
    EXPECT_FALSE(PanelShown()) << "it opens once";
    EXPECT_EQ(PicturesAsked().size(), 1u);
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The auto-player closes whatever the server opens over the home screen and plays on; an update
// notice cannot be closed, so it says so and plays nothing.
struct AutoplayNoticeCase {
    const char* name;
    std::string version;
    int notice, bonus, moreGame;
    // True when the notice can be closed, so that the auto-player is expected to reach the board;
    // false for the update.
    bool plays;
};
// gtest finds this through the argument's namespace, so it must stay beside the struct. Without it
// a failure would print the parameter as raw bytes.
void PrintTo(const AutoplayNoticeCase& c, std::ostream* os) { *os << c.name; }

class AutoplayNoticeTest : public NoticeSceneTest, public ::testing::WithParamInterface<AutoplayNoticeCase> {};

TEST_P(AutoplayNoticeTest, TheAutoPlayerHandlesTheServersPanelAndPlaysOn) {
    const AutoplayNoticeCase& c = GetParam();
    server.version = c.version;
    server.notice = c.notice;
    server.bonus = c.bonus;
    server.moreGame = c.moreGame;
    // Started by hand because LaunchAndSync() does not pass on the autoplay flag.
    auto backend = std::make_unique<HeadlessHttp>();
    http = backend.get();
    http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
    Http::SetBackend(std::move(backend));
    StartScene(/*autoplay=*/true);
    ASSERT_TRUE(gm);
    // Eight seconds of play: the menus, the level list and the first words of the board.
    bool sawPanel = false;
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Step();
        // Remembered over the frames because the auto-player closes the panel in between: at the
        // end, a closed panel and one that never opened look the same.
        sawPanel = sawPanel || PanelShown();
    }
    EXPECT_TRUE(sawPanel) << "the server's panel opened";
    ScreenManager* screens = ScreenManager::Instance();
    if (c.plays) {
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(screens->CurrentScreenId(), "game");
        EXPECT_TRUE(log->Has(LogLevel::Info, "[AutoPlayer] Closed the server's notice"));
        EXPECT_TRUE(application->openedUrls.empty()) << "more games is declined, no browser opens";
    } else {
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(screens->CurrentScreenId(), "main");
        EXPECT_TRUE(log->Has(LogLevel::Warning,
                             "[AutoPlayer] The server asks for an update; nothing can be played until it is installed"));
    }
}

// The four notices that can be closed all lead to play, and only the version newer than the game's
// stops it. The row with a link also checks that the auto-player declines more games instead of
// opening it.
INSTANTIATE_TEST_SUITE_P(
    ServerPanels, AutoplayNoticeTest,
    ::testing::Values(AutoplayNoticeCase{"Notice", "1002", 1, 0, 0, true},
                      AutoplayNoticeCase{"Bonus", "1002", 0, 1, 0, true},
                      AutoplayNoticeCase{"MoreGamesWithALink", "1002", 0, 0, 1, true},
                      AutoplayNoticeCase{"MoreGamesInTheStore", "1002", 0, 0, 2, true},
                      AutoplayNoticeCase{"Update", "999999", 0, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
