/*
 * Checks the game's central settings object: its starting values, how it is found or created, and
 * when its name, credits and sound settings reach the preferences file. Most tests run in a
 * fixture that gives each one a data folder, an engine and an analytics recorder. They change
 * fields through the shared instance, send the engine pause or quit events, and then look at the
 * store, the recorded events or the requests made. Separate tables pin the stored form of the
 * credits and the Base64 coding under it.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/http.h"
#include "engine/platform/preferences.h"
#include "persistence/data_folder.h"
#include "src/common/base64.h"
#include "src/common/common_mgr.h"
#include "src/online/data_mgr.h"

namespace lg {
namespace {

// Keeps the events the game sends, instead of writing them to a file.
class RecordingAnalytics : public AnalyticsProvider {
public:
    struct Event {
        std::string name;
        AnalyticsParameters parameters;
    };
    void SetLogEnabled(bool) override {}
    void StartSession(const std::string&) override {}
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override {
        events->push_back({name, parameters});
    }
    // Shared, so that a test can still read the list after the recorder itself has been handed
    // over to Analytics.
    std::shared_ptr<std::vector<Event>> events = std::make_shared<std::vector<Event>>();
};

// The members are built in the order data, engine, events, before the constructor body runs. They
// go in reverse, so the data folder outlives the engine.
class CommonMgrTest : public ::testing::Test {
protected:
    CommonMgrTest() {
        auto provider = std::make_unique<RecordingAnalytics>();
        // Must be copied before the move on the next line, which leaves provider null.
        events = provider->events;
        Analytics::SetProvider(std::move(provider));
    }
    ~CommonMgrTest() override { Analytics::SetProvider(nullptr); }

    test::DataFolder data;
    Engine engine;
    std::shared_ptr<std::vector<RecordingAnalytics::Event>> events;
};

TEST_F(CommonMgrTest, EmptyStoreGivesTheDefaults) {
    CommonMgr& c = *CommonMgr::Instance();
    EXPECT_EQ(c.USER_NAME, "PLAYER");
    EXPECT_EQ(c.Credits(), 0);
    EXPECT_EQ(c.MenuMusic(), 0);
    EXPECT_EQ(c.MenuSound(), 1);
    EXPECT_FALSE(FileExists(Preferences::FilePath()));  // loading writes nothing
    EXPECT_FALSE(Preferences::HasKey(CommonMgr::USER_NAME_KEY));
}

// Adding the component directly skips the loading that Instance does, so the name is empty here
// where the shared object would say PLAYER.
TEST_F(CommonMgrTest, RunTimeFieldsStartFromTheirConstructionValues) {
    CommonMgr& c = engine.CreateObject("plain").AddComponent<CommonMgr>();
    EXPECT_EQ(c.USER_NAME, "");
    EXPECT_EQ(c.DEVICE_UUID, "");
    EXPECT_EQ(c.APP_VERSION_CLIENT, "1002");
    EXPECT_EQ(c.APP_VERSION_DB, "0");
    EXPECT_EQ(c.APP_NOICE_DB + c.APP_BONUS_DB + c.APP_REVIEW_DB + c.APP_MOREAPP_DB, 0);
    EXPECT_EQ(c.APP_MOREURL_DB, "");
    for (int n = 1; n <= CommonMgr::kCategoryCount; ++n) EXPECT_EQ(c.Category(n), 0);
    EXPECT_EQ(c.LEVEL_MY + c.FB_SERVER + c.FB_HIDE + c.check_version, 0);
    EXPECT_FALSE(c.internet_connect || c.reflash_cash || c.SystemInfo_Finish || c.reflash_rankdb);
    EXPECT_EQ(c.RankName.size(), 500u);
    for (int i = 0; i < CommonMgr::kRankRows; ++i)
        EXPECT_FALSE(c.RankName[i] || c.RankLevel[i] || c.RankDate[i]);
    EXPECT_EQ(c.m_nSDKLevel, 20);
    EXPECT_TRUE(c.analyticsOnPause);
}

TEST_F(CommonMgrTest, CategoryNumbersReachTheirOwnFields) {
    CommonMgr& c = *CommonMgr::Instance();
    // Category returns a reference and counts from 1, so assigning through it writes the numbered
    // field itself.
    c.Category(1) = 11;
    c.Category(5) = 55;
    c.Category(38) = 380;
    EXPECT_EQ(c.CATEGORY_1, 11);
    EXPECT_EQ(c.CATEGORY_5, 55);
    EXPECT_EQ(c.CATEGORY_38, 380);
    EXPECT_EQ(c.CATEGORY_37, 0);
}

// The field is constructed as 20; reading 0 here shows that creating the object through Instance
// replaced it.
TEST_F(CommonMgrTest, InitReadsTheApiLevel) {
    EXPECT_EQ(CommonMgr::Instance()->m_nSDKLevel, CommonMgr::kNonAndroidSdkLevel);
    EXPECT_EQ(CommonMgr::kNonAndroidSdkLevel, 0);
}

TEST_F(CommonMgrTest, AccessorCreatesOneObjectThatSurvivesSceneChanges) {
    engine.scenes().Register("first", [](Scene&) {});
    engine.scenes().Register("second", [](Scene&) {});
    engine.scenes().LoadScene("first");
    CommonMgr* c = CommonMgr::Instance();
    EXPECT_EQ(c->gameObject().name(), "CommonMgr");
    // Values that differ from the starting ones, so an object created anew after the scene change
    // would be noticed.
    c->reflash_cash = true;
    c->check_version = 2;
    c->RankName[3] = "ANNA";
    engine.scenes().LoadScene("second");
    engine.Step(0.016f);
    CommonMgr* again = CommonMgr::Instance();
    EXPECT_EQ(again, c);
    EXPECT_TRUE(again->reflash_cash);
    EXPECT_EQ(again->check_version, 2);
    EXPECT_EQ(again->RankName[3], "ANNA");
    EXPECT_EQ(engine.FindObjectsOfType<CommonMgr>(true).size(), 1u);
}

// The stored KIM is not loaded into an object that was already in the scene: Instance returns it
// as it stands, with an empty name.
TEST_F(CommonMgrTest, AccessorAdoptsOneInTheSceneWithoutInit) {
    Preferences::SetString(CommonMgr::USER_NAME_KEY, "KIM");
    CommonMgr& placed = engine.CreateObject("placed").AddComponent<CommonMgr>();
    EXPECT_EQ(CommonMgr::Instance(), &placed);
    EXPECT_EQ(placed.USER_NAME, "");
}

// Credits are stored as Base64 of their eight little-endian bytes.
struct CreditsCase {
    std::int64_t credits;
    std::string stored;
};

// Eight bytes always give eleven Base64 characters and one padding sign, twelve in all. The last
// row shows the byte order: 08, the lowest byte, is stored first. Each row is checked in both
// directions.
TEST(CreditsFormTest, StoredTextTable) {
    const std::vector<CreditsCase> cases = {
        {100, "ZAAAAAAAAAA="},  // 64 00 00 00 00 00 00 00
        {0, "AAAAAAAAAAA="},
        {-1, "//////////8="},
        {-100, "nP////////8="},  // two's complement: 9c ff ff ff ff ff ff ff
        {INT64_MAX, "/////////38="},
        {INT64_MIN, "AAAAAAAAAIA="},
        {0x0102030405060708, "CAcGBQQDAgE="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.credits);
        EXPECT_EQ(CommonMgr::EncodeCredits(c.credits), c.stored);
        EXPECT_EQ(c.stored.size(), 12u);
        EXPECT_EQ(CommonMgr::DecodeCredits(c.stored), c.credits);
    }
}

// Some of these texts are well-formed but too short, such as ZAAA with three bytes. Others break
// the form: padding missing, doubled or in the middle, a space, a star, or text after the end. A
// plain number such as 100 is no balance either.
TEST(CreditsFormTest, TextThatIsNotEightBytesOfBase64ReadsAsAbsent) {
    for (std::string bad : {"", "ZAAA", "ZAAAAAA=", "ZAAAAAAAAAA", "ZAAAAAAAAA==", "Z AAAAAAAAA=", "ZAAAAAAAAAA*",
                            "ZA=AAAAAAAA=", "100", "ZAAAAAAAAAA=ZAAA"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CommonMgr::DecodeCredits(bad), std::nullopt);
    }
    // More than eight bytes: the first eight count.
    EXPECT_EQ(CommonMgr::DecodeCredits(Base64Encode(std::string("\x64\0\0\0\0\0\0\0\x07", 9))), 100);
}

TEST(Base64Test, RoundTripsEveryLength) {
    EXPECT_EQ(Base64Encode("f"), "Zg==");
    EXPECT_EQ(Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Base64Encode("foo"), "Zm9v");
    EXPECT_EQ(Base64Encode("foobar"), "Zm9vYmFy");
    std::string bytes;
    // Each round checks the bytes so far and then adds one, so lengths 0 to 39 are covered, the
    // empty text first. The sums pass 255 and wrap, which mixes high and low bytes: 200, 237, then
    // 274 - 256 = 18.
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
        bytes.push_back(static_cast<char>(n * 37 + 200));
    }
}

TEST(CommonMgrRelaunchTest, StoredValuesSurviveARelaunch) {
    test::DataFolder data;
    {
        // The inner block ends the first engine before the second one starts, as a real relaunch
        // would.
        Engine engine;
        CommonMgr* c = CommonMgr::Instance();
        c->USER_NAME = "Zo\xC3\xAB \"the\" \\ one";
        c->SetCredits(-250);
        c->SetMenuMusic(1);
        c->SetMenuSound(0);
        c->SaveAllDatas();
    }
    // The file is compared as a whole, so the order of the keys and the escaping of quotes and
    // backslashes are fixed too, while ë stays plain UTF-8.
    EXPECT_EQ(data.Read("preferences.json"),
              R"({"USER_NAME_KEY":"Zoë \"the\" \\ one","CREDITS_KEY":")" + CommonMgr::EncodeCredits(-250) +
                  R"(","MENU_MUSIC_KEY":1,"MENU_SOUND_KEY":0})");

    // Makes the values come from the file rather than from what the first run left in memory.
    Preferences::Reload();
    Engine next;
    CommonMgr* d = CommonMgr::Instance();
    EXPECT_EQ(d->USER_NAME, "Zo\xC3\xAB \"the\" \\ one");
    EXPECT_EQ(d->Credits(), 0);  // a negative balance read back is no balance
    EXPECT_EQ(d->MenuMusic(), 1);
    EXPECT_EQ(d->MenuSound(), 0);
}

// Setters change only the object; the store follows on SaveAllDatas, on a pause or on quitting.
TEST_F(CommonMgrTest, SettersDoNotWriteTheStore) {
    CommonMgr* c = CommonMgr::Instance();
    c->SetCredits(5);
    c->SetMenuSound(0);
    EXPECT_FALSE(Preferences::HasKey(CommonMgr::CREDITS_KEY));
    EXPECT_FALSE(Preferences::HasKey(CommonMgr::MENU_SOUND_KEY));
}

// One unreadable value falls back to its default without keeping the others from loading.
TEST_F(CommonMgrTest, DamagedCreditsReadAsZero) {
    Preferences::SetString(CommonMgr::CREDITS_KEY, "not base64");
    Preferences::SetString(CommonMgr::USER_NAME_KEY, "LEE");
    CommonMgr* c = CommonMgr::Instance();
    EXPECT_EQ(c->Credits(), 0);
    EXPECT_EQ(c->USER_NAME, "LEE");
}

TEST_F(CommonMgrTest, GoingToTheBackgroundLogsPauseAndWritesTheStore) {
    CommonMgr* c = CommonMgr::Instance();
    c->USER_NAME = "MAX";
    c->SetCredits(100);
    engine.SendApplicationPause(true);
    ASSERT_EQ(events->size(), 1u);
    EXPECT_EQ((*events)[0].name, "Pause");
    // The player's name is the parameter's key and the pause text is its value, not the other way
    // round.
    EXPECT_EQ((*events)[0].parameters,
              (AnalyticsParameters{{"MAX", "App Pause SpinTime : Index(True)"}}));
    const std::string first = data.Read("preferences.json");
    EXPECT_NE(first.find(R"("CREDITS_KEY":"ZAAAAAAAAAA=")"), std::string::npos);

    // Twice without returning: written twice, same values.
    std::filesystem::remove(data.File("preferences.json"));
    engine.SendApplicationPause(true);
    EXPECT_EQ(data.Read("preferences.json"), first);
    EXPECT_EQ(events->size(), 2u);
}

// The switch stops only the event; the pause must still write the file.
TEST_F(CommonMgrTest, PauseEventCanBeSwitchedOff) {
    CommonMgr::Instance()->analyticsOnPause = false;
    engine.SendApplicationPause(true);
    EXPECT_TRUE(events->empty());
    EXPECT_TRUE(FileExists(data.File("preferences.json")));
}

TEST_F(CommonMgrTest, QuittingWritesTheStore) {
    CommonMgr::Instance()->USER_NAME = "QUIT";
    engine.SendApplicationQuit();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString(CommonMgr::USER_NAME_KEY), "QUIT");
}

// The replacement request just counts its calls. SystemInfo_Finish is the gate: while it is false,
// returning to the game asks for nothing.
TEST_F(CommonMgrTest, ReturningAsksForSystemInfoOnlyAfterTheFirstRequest) {
    CommonMgr* c = CommonMgr::Instance();
    int requests = 0;
    c->systemInfoRequest = [&requests]() -> Routine {
        ++requests;
        co_return;
    };
    engine.SendApplicationPause(false);
    EXPECT_EQ(requests, 0);
    c->SystemInfo_Finish = true;
    engine.SendApplicationPause(false);
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(FileExists(data.File("preferences.json")));  // returning writes nothing
}

TEST_F(CommonMgrTest, ReturningUsesTheServerClient) {
    auto backend = std::make_unique<HeadlessHttp>();
    // The raw pointer is taken before the backend is handed over, and may be used only until
    // ResetBackend.
    HeadlessHttp* http = backend.get();
    Http::SetBackend(std::move(backend));
    Http::SetBaseUrl("http://127.0.0.1:9");
    http->SetReply("/Lumigrid/ws_get_system_info_and.php", {200, R"([{"version":"1002"}])", ""});
    // No request is set by hand here, so the one that arrives must come through the server client
    // created on this line.
    engine.CreateObject("DataMgr").AddComponent<DataMgr>();
    CommonMgr* c = CommonMgr::Instance();
    c->SystemInfo_Finish = true;
    c->check_version = 2;
    LogCapture log;
    engine.SendApplicationPause(false);
    // A frame is run after the return so that the request can go out before it is counted.
    engine.Step(0.016f);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(http->RequestsTo("/Lumigrid/ws_get_system_info_and.php").size(), 1u);
    // The backend and the base address are set through static calls and not held by the fixture,
    // so each test that changes them puts them back.
    Http::ResetBackend();
    Http::SetBaseUrl("");
}

TEST_F(CommonMgrTest, ReturningWithTheServerClientGoneAsksNobody) {
    auto backend = std::make_unique<HeadlessHttp>();
    HeadlessHttp* http = backend.get();
    Http::SetBackend(std::move(backend));
    Http::SetBaseUrl("http://127.0.0.1:9");
    DataMgr& client = engine.CreateObject("DataMgr").AddComponent<DataMgr>();
    CommonMgr* c = CommonMgr::Instance();
    c->SystemInfo_Finish = true;
    // Once the object is destroyed and a frame has run, the request hook must be empty; a hook
    // still tied to the client would call into an object that is gone.
    GameObject::Destroy(&client.gameObject());
    engine.Step(0.016f);
    EXPECT_FALSE(c->systemInfoRequest);
    LogCapture log;
    engine.SendApplicationPause(false);
    engine.Step(0.016f);
    // With no client to ask, returning logs a warning and sends no request.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[CommonMgr] No server client to ask for the system info"));
    EXPECT_TRUE(http->RequestsTo("/Lumigrid/ws_get_system_info_and.php").empty());
    Http::ResetBackend();
    Http::SetBaseUrl("");
}

}  // namespace
}  // namespace lg
