// The name row of the home screen, headless, against a small fake server that keeps the player's
// name: the loading label until the server's record is applied, then the nickname with its
// change-name button; the nickname entry with its two messages; and the social login through the
// local provider (login, profile, picture download, the row redrawn with the social name and
// picture, the name reported cut to the server's rule).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/headless/headless_application.h"
#include "engine/platform/headless/headless_http.h"
#include "engine/platform/headless/headless_picture_decoder.h"
#include "engine/platform/application.h"
#include "engine/platform/http.h"
#include "engine/platform/social.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "play_scene/play_scene_fixture.h"
#include "protocol/protocol.h"
#include "src/common/common_mgr.h"
#include "src/online/vesk_popup_mgr.h"
#include "src/social/fb_graph.h"
#include "src/social/game_state_manager.h"
#include "src/social/graph_util.h"

namespace lg {
namespace {

// Drives the home screen's name row through a fake game server, a local social provider and
// simulated typing. SetUp leaves the scene unstarted, so a test can first bind a provider or
// change the server address; Launch then installs the HTTP backend and starts the scene, and Sync
// steps until the player's record has been applied. Names travel from the entry or the social
// profile to the shown label, to CommonMgr and to the server, and the tests compare these places.
// GameStateManager, Social, Http and Application hold state outside the scene, which TearDown
// resets. Two smaller tests check profile and flag parsing without a scene.
constexpr const char* kPictureUrl = "http://127.0.0.1:9/avatar.png";

/// One player's record as the game server keeps it: the name registered or saved last.
struct NameServer {
    // Lives in the fixture and not in the HTTP backend, so it survives a second Launch within one
    // test, as a real server's record would.
    std::string name = "PLAYER";
    std::vector<std::string> savedNames;

    // Answers by path and changes the record on the way. Any other path gives nullopt, which
    // leaves the picture address to the reply that Launch registers for it.
    std::optional<HttpFakeReply> Answer(const HttpTransfer& t) {
        // Value of the first field with this key, or an empty text when the request does not carry
        // it.
        auto field = [&t](std::string_view key) -> std::string {
            for (const auto& [k, v] : t.fields)
                if (k == key) return v;
            return "";
        };
        const std::string ok = R"([{"result":"ok"}])";
        if (t.path == protocol::kMakeDeviceIdPath) {
            // Registration overwrites the stored name with the one the device sends, without
            // adding it to savedNames. The relaunch test relies on this.
            name = field(protocol::kFieldUserName);
            return HttpFakeReply{200, ok, ""};
        }
        if (t.path == protocol::kSaveNamePath) {
            name = field(protocol::kFieldUserName);
            savedNames.push_back(name);
            return HttpFakeReply{200, ok, ""};
        }
        // Reports the current name, so a name saved or registered earlier comes back with the next
        // record. JsonQuote keeps the reply valid JSON when the name holds quotes or other special
        // characters.
        if (t.path == protocol::kGetPointPath)
            return HttpFakeReply{200, R"([{"name":)" + JsonQuote(name) + R"(,"level":"0","point":"50"}])", ""};
        if (t.path == protocol::kGetSystemInfoPath)
            return HttpFakeReply{200, R"([{"version":"1002","notice":"0","event1":"0","fb_server":"0"}])", ""};
        return std::nullopt;
    }
};

// Makes a real PNG of 4 x 4 pixels, so the download goes through actual decoding. Pixels are four
// bytes each, hence the step of 4: byte 0 is red and byte 3 is alpha, set to 255 for opaque. A
// later test recognises the picture by its width of 4.
std::string AvatarPng() {
    RgbaPixels p(4, 4);
    for (std::size_t i = 0; i < p.pixels.size(); i += 4) {
        p.pixels[i] = 200;
        p.pixels[i + 3] = 255;
    }
    return HeadlessPictureDecoder::EncodeUncompressedPng(p);
}

/// A local social player.
LocalSocialProvider::Config Player(std::string name, std::string pictureUrl, bool alreadyLoggedIn = false) {
    LocalSocialProvider::Config c;
    c.name = std::move(name);
    c.pictureUrl = std::move(pictureUrl);
    c.alreadyLoggedIn = alreadyLoggedIn;
    return c;
}

// Repeats whole pieces, so a letter of several bytes stays intact: twenty times the two bytes of
// one accented letter are 40 bytes but 20 letters.
std::string Repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

class NameRowTest : public test::PlaySceneFixture {
protected:
    void SetUp() override {
        MakeDataFolder("lumigrid_name_row_");
        Http::SetBaseUrl("http://127.0.0.1:9");
        // The social name and picture are static; what an earlier test left there would make the
        // row look logged in from the start.
        GameStateManager::Reset();
    }
    void TearDown() override {
        // The scene goes first, while the provider and the HTTP backend it uses still exist.
        // Resetting the backend also drops the responder, which points into this fixture.
        Quit();
        Social::SetProvider(nullptr);
        GameStateManager::Reset();
        Http::ResetBackend();
        Http::SetBaseUrl("");
        // Puts back a default application backend, so nothing set on it during the test reaches
        // the next one.
        Application::SetBackend(std::make_unique<HeadlessApplication>());
        RemoveDataFolder();
    }

    /// Binds the local social provider (before the scene, as the program does).
    LocalSocialProvider& BindSocial(LocalSocialProvider::Config config) {
        // The reference is taken before the provider is moved into Social and stays good until
        // TearDown replaces the provider.
        auto provider = std::make_unique<LocalSocialProvider>(std::move(config));
        LocalSocialProvider& p = *provider;
        Social::SetProvider(std::move(provider));
        return p;
    }
    // May be called again after Quit. The HTTP backend is new each time, so request counts start
    // from zero, while the server record carries on.
    void Launch() {
        auto backend = std::make_unique<HeadlessHttp>();
        http = backend.get();
        http->responder = [this](const HttpTransfer& t) { return server.Answer(t); };
        http->SetReply(kPictureUrl, {200, AvatarPng(), ""});
        // Must come before StartScene, whose first frame may already send requests.
        Http::SetBackend(std::move(backend));
        StartScene();
        ASSERT_TRUE(gm && gm->m_TextName && gm->m_InputFieldName && gm->m_ChangeNameButton && gm->fb_LoginButton &&
                    gm->LoadingText && gm->fb_ProfilePic);
    }
    /// Until the server's record is applied.
    void Sync() { Step(8); }
    // Counts requests since the latest Launch, because each launch brings its own backend.
    std::size_t Sent(std::string_view path) const { return http->RequestsTo(std::string(path)).size(); }
    // Reads the newest save request; the placeholder texts separate no request at all from a
    // request without the name field.
    std::string LastSentName() const {
        const auto sent = http->RequestsTo(std::string(protocol::kSaveNamePath));
        if (sent.empty()) return "<none>";
        for (const auto& [k, v] : sent.back()->fields)
            if (k == protocol::kFieldUserName) return v;
        return "<no field>";
    }
    // A missing object counts as not visible, so EXPECT_FALSE also passes when the object does not
    // exist; Launch asserts that the controls of the row are there.
    bool Visible(GameObject* g) const { return g && g->activeInHierarchy(); }
    template <class T>
    bool Visible(const Ref<T>& r) const { return r && r->gameObject().activeInHierarchy(); }
    // The loading label must be gone and both the name and its button visible. The login button is
    // left out because it depends on whether a social network is set up.
    bool NicknameControlsShown() const {
        return !Visible(gm->LoadingText.get()) && Visible(gm->m_TextName) && Visible(gm->m_ChangeNameButton);
    }
    /// Opens the entry, replaces its text by typing, and presses Return.
    /// Opens the entry and types over the name, which the entry starts with selected; ends with
    /// Return, or with Escape.
    void TypeNickname(const std::string& typed, UIKey end = UIKey::Return) {
        gm->m_ChangeNameButton->Press();
        // The entry must have the keyboard focus, since the events below go to the event system
        // and not to a particular field.
        ASSERT_TRUE(gm->m_InputFieldName->isFocused());
        EXPECT_TRUE(gm->m_InputFieldName->allSelected()) << "typing replaces the name";
        EventSystem& es = EventSystem::Get();
        // Typing nothing would leave the selected name in place, so Backspace deletes the
        // selection to get a truly empty entry.
        if (typed.empty()) es.KeyDown(UIKey::Backspace);
        es.TextInput(typed);
        es.KeyDown(end);
        Step();
    }
    // The message popup lives in a scene of its own, so the search goes through the loaded scenes
    // for one with the popup's name. It returns nullptr while no message is open, which the tests
    // use to check for silence.
    VeskPopupMgr* OpenMessage() {
        VeskPopupMgr* found = nullptr;
        for (Scene* s : engine->scenes().LoadedScenes())
            if (s->name() == VeskPopupMgr::kSceneName)
                if (GameObject* g = s->FindRoot(VeskPopupMgr::kManagerObjectName)) found = g->GetComponent<VeskPopupMgr>();
        return found;
    }

    NameServer server;
    HeadlessHttp* http = nullptr;
};

TEST_F(NameRowTest, TheLoadingLabelStandsUntilTheRecordThenTheNicknameControlsWithoutALoginToOffer) {
    Launch();
    // Launch has run a single frame, too early for the server's record, so the row must still be
    // waiting here.
    EXPECT_TRUE(Visible(gm->LoadingText.get()));
    EXPECT_FALSE(Visible(gm->m_TextName));
    EXPECT_FALSE(Visible(gm->m_ChangeNameButton));
    EXPECT_FALSE(Visible(gm->m_InputFieldName));
    Sync();
    EXPECT_TRUE(NicknameControlsShown());
    EXPECT_EQ(gm->m_TextName->text(), "PLAYER");
    EXPECT_FALSE(Visible(gm->fb_LoginButton)) << "no social network is set up";
    EXPECT_FALSE(Visible(gm->fb_ProfilePic));
}

struct NicknameCase {
    const char* name;
    std::string typed;
    // Also chooses the branch of the test: with a text the name must be refused with that message,
    // with nullptr it must be accepted and stored.
    const char* message;  // nullptr: taken
    std::string stored;   // the name kept and shown when taken
};

class NicknameTest : public NameRowTest, public ::testing::WithParamInterface<NicknameCase> {};

// Refusal and acceptance are checked from several sides: the message, the entry, the shown label,
// CommonMgr and what the server received.
TEST_P(NicknameTest, TheEntryTakesOneToTwentyCharactersAndTellsWhatIsWrongOtherwise) {
    Launch();
    Sync();
    TypeNickname(GetParam().typed);
    Step(3);
    // Read after three more frames, because the message arrives with a scene that has to load
    // first.
    VeskPopupMgr* message = OpenMessage();
    if (GetParam().message) {
        ASSERT_TRUE(message);
        EXPECT_EQ(message->m_ContentsText->text(), GetParam().message);
        // The entry stays open with what was typed, for the player to shorten it.
        EXPECT_TRUE(Visible(gm->m_InputFieldName));
        EXPECT_FALSE(Visible(gm->m_TextName));
        EXPECT_EQ(gm->m_InputFieldName->text(), GetParam().typed);
        EXPECT_TRUE(message->m_btnCenterOk->gameObject().activeInHierarchy()) << "NOTICE closes, it does not quit";
        // A refused name changes nothing: the kept and shown names stay at the server's PLAYER and
        // no save request goes out.
        EXPECT_EQ(CommonMgr::Instance()->USER_NAME, "PLAYER");
        EXPECT_EQ(gm->m_TextName->text(), "PLAYER");
        EXPECT_EQ(Sent(protocol::kSaveNamePath), 0u);
    } else {
        EXPECT_FALSE(message);
        EXPECT_FALSE(Visible(gm->m_InputFieldName)) << "a name taken closes the entry";
        EXPECT_EQ(CommonMgr::Instance()->USER_NAME, GetParam().stored);
        EXPECT_EQ(gm->m_TextName->text(), GetParam().stored);
        // Exactly one request, so reporting the same change twice would fail too.
        ASSERT_EQ(Sent(protocol::kSaveNamePath), 1u);
        EXPECT_EQ(LastSentName(), GetParam().stored);
        EXPECT_EQ(server.name, GetParam().stored);
    }
}

// The limit is 20 counted in UTF-16 units after cleaning, not in bytes. Twenty kana are 60 bytes
// and pass; ten emoji at two units each make 20 and pass, while eleven make 22 and fail.
// SpacesAtTheEnds types 24 characters, of which 20 remain after trimming. In TowerOfMarksCut the
// letter a with four accents becomes one composed letter plus a single further mark.
// ControlsNeverTyped loses its tab, 0x01 and 0x7F and leaves Ann.
INSTANTIATE_TEST_SUITE_P(
    Lengths, NicknameTest,
    ::testing::Values(
        NicknameCase{"Empty", "", PlayerNameRow::kNicknameEmptyText, ""},
        NicknameCase{"OnlySpaces", "   ", PlayerNameRow::kNicknameEmptyText, ""},
        NicknameCase{"One", "K", nullptr, "K"},
        NicknameCase{"Twenty", std::string(20, 'a'), nullptr, std::string(20, 'a')},
        NicknameCase{"TwentyOne", std::string(21, 'a'), PlayerNameRow::kNicknameTooLongText, ""},
        NicknameCase{"TwentyEight", std::string(28, 'b'), PlayerNameRow::kNicknameTooLongText, ""},
        // Letters of two and three bytes count one each.
        NicknameCase{"TwentyAccented", Repeat("\xC3\xA9", 20), nullptr, Repeat("\xC3\xA9", 20)},
        NicknameCase{"TwentyOneGreek", Repeat("\xCE\xB1", 21), PlayerNameRow::kNicknameTooLongText, ""},
        NicknameCase{"TwentyKana", Repeat("\xE3\x81\x82", 20), nullptr, Repeat("\xE3\x81\x82", 20)},
        // A letter past U+FFFF counts two, as the entry always counted.
        NicknameCase{"TenEmoji", Repeat("\xF0\x9F\x98\x80", 10), nullptr, Repeat("\xF0\x9F\x98\x80", 10)},
        NicknameCase{"ElevenEmoji", Repeat("\xF0\x9F\x98\x80", 11), PlayerNameRow::kNicknameTooLongText, ""},
        // The entry takes no control character; the spaces at the ends do not count.
        NicknameCase{"ControlsNeverTyped", "A\tn\x01n\x7F", nullptr, "Ann"},
        NicknameCase{"SpacesAtTheEnds", "  " + std::string(20, 'c') + "  ", nullptr, std::string(20, 'c')},
        // The shared name rule at entry: what is shown, kept and sent is what the server keeps.
        NicknameCase{"OnlyAZeroWidthSpace", "\u200b", PlayerNameRow::kNicknameEmptyText, ""},
        NicknameCase{"OnlyAFiller", "\u3164\u2800", PlayerNameRow::kNicknameEmptyText, ""},
        NicknameCase{"RightToLeftOverrideTakenOut", "ad\u202enimda", nullptr, "adnimda"},
        NicknameCase{"PrivateUseTakenOut", "K\ue000it", nullptr, "Kit"},
        NicknameCase{"TowerOfMarksCut", "a\u0301\u0301\u0301\u0301", nullptr, "\u00e1\u0301"},
        NicknameCase{"Composed", "Zoe\u0308", nullptr, "Zo\u00eb"},
        // Every letter is kept, whatever its encoding length.
        NicknameCase{"LettersBeyondAscii", "Zo\xC3\xAB 42", nullptr, "Zo\xC3\xAB 42"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameRowTest, EscapeAfterATooLongNameKeepsItForMendingAndAShortenedOneIsTaken) {
    Launch();
    Sync();
    const std::string tooLong(24, 'z');
    // Escape ends the edit here without throwing the text away: the name is judged as with Return,
    // and 24 letters are too many.
    TypeNickname(tooLong, UIKey::Escape);
    Step(3);
    VeskPopupMgr* message = OpenMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), PlayerNameRow::kNicknameTooLongText);
    // The refused text must stay in the field, since the rest of the test shortens it instead of
    // typing it anew.
    EXPECT_EQ(gm->m_InputFieldName->text(), tooLong);
    message->m_btnCenterOk->Press();
    Step(30);
    // Back in the entry, the caret at the end: four letters off and the name is taken.
    gm->m_InputFieldName->ActivateInputField();
    EXPECT_FALSE(gm->m_InputFieldName->allSelected()) << "only a new edit starts with the name selected";
    EventSystem& es = EventSystem::Get();
    // From 24 letters to 20, the longest name that is accepted. Had the text been selected, the
    // first Backspace would have emptied the field.
    for (int i = 0; i < 4; ++i) es.KeyDown(UIKey::Backspace);
    es.KeyDown(UIKey::Return);
    Step(3);
    EXPECT_EQ(CommonMgr::Instance()->USER_NAME, std::string(20, 'z'));
    EXPECT_FALSE(Visible(gm->m_InputFieldName));
    EXPECT_EQ(gm->m_TextName->text(), std::string(20, 'z'));
}

TEST_F(NameRowTest, TheNicknameIsKeptAcrossALaunchAndRegisteredWithIt) {
    Launch();
    Sync();
    TypeNickname("Zo\xC3\xAB");
    Step(2);
    ASSERT_EQ(server.name, "Zo\xC3\xAB");
    // Ends the first run but keeps the data folder, and Quit reloads the preferences, so the
    // second launch can know the name only from what was stored.
    Quit();

    server.name = "Someone else";  // the next registration brings the device's stored name
    Launch();
    // Checked before Sync: the server holds another name at this point, so the right one can come
    // only from the device.
    EXPECT_EQ(CommonMgr::Instance()->USER_NAME, "Zo\xC3\xAB");
    EXPECT_EQ(gm->m_TextName->text(), "Zo\xC3\xAB");
    Sync();
    // The second launch registered the stored name, which replaced "Someone else"; the record that
    // came back then carries the same name.
    EXPECT_EQ(server.name, "Zo\xC3\xAB");
    EXPECT_EQ(gm->m_TextName->text(), "Zo\xC3\xAB");
    EXPECT_TRUE(NicknameControlsShown());
}

TEST_F(NameRowTest, OpeningTheEntryHoldsTheNameAndClosingItUnchangedSendsNothing) {
    Launch();
    Sync();
    gm->m_ChangeNameButton->Press();
    EXPECT_TRUE(Visible(gm->m_InputFieldName));
    EXPECT_FALSE(Visible(gm->m_TextName)) << "the entry takes the name's place";
    // The entry opens with the current name in it, so Return straight away hands back the same
    // text. The test then expects no request and no message.
    EXPECT_EQ(gm->m_InputFieldName->text(), "PLAYER");
    EXPECT_TRUE(EventSystem::Get().wantsTextInput()) << "the keyboard opens";
    EventSystem::Get().KeyDown(UIKey::Return);
    Step(3);
    EXPECT_FALSE(Visible(gm->m_InputFieldName));
    EXPECT_TRUE(Visible(gm->m_TextName));
    EXPECT_EQ(Sent(protocol::kSaveNamePath), 0u);
    EXPECT_FALSE(OpenMessage());
}

TEST_F(NameRowTest, WithoutAServerTheNicknameControlsComeAtOnce) {
    // Launch does not touch the base URL, so the value set here holds for the whole run. There is
    // no Sync either: the controls must be up after the first frame, without waiting for a record.
    Http::SetBaseUrl("");
    Launch();
    EXPECT_TRUE(NicknameControlsShown());
    TypeNickname("Solo");
    EXPECT_EQ(CommonMgr::Instance()->USER_NAME, "Solo");
}

TEST_F(NameRowTest, ANameWithATagIsShownAsTyped) {
    Launch();
    Sync();
    TypeNickname("<b>Kit</b>");
    // With rich text on, the tags would be read as markup and vanish from the label; displayText
    // is what the label actually draws.
    EXPECT_FALSE(gm->m_TextName->supportRichText());
    EXPECT_EQ(gm->m_TextName->displayText(), "<b>Kit</b>");
}

// ---- Social login through the local provider ----

TEST_F(NameRowTest, AlreadyLoggedInAtInitialisationTheProfileReplacesTheNicknameControls) {
    // The provider reports a login from the start, so no button is pressed; the profile query and
    // the picture download must follow from start-up alone.
    LocalSocialProvider& social = BindSocial(Player("Ada Lovelace", kPictureUrl, true));
    Launch();
    Sync();
    EXPECT_TRUE(log->Has(LogLevel::Info, "Already logged in"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "GetPlayerInfoCallback"));
    // Compares the whole list, so a second or different query fails as well as a missing one.
    EXPECT_EQ(social.queries(), (std::vector<std::string>{FBGraph::kPlayerInfoQuery}));
    EXPECT_EQ(http->RequestsTo(kPictureUrl).size(), 1u);
    EXPECT_EQ(GameStateManager::Username, "Ada Lovelace");
    ASSERT_TRUE(GameStateManager::UserTexture);
    EXPECT_EQ(GameStateManager::UserTexture->width(), 4);

    EXPECT_TRUE(gm->PlayerName().ShowsSocialProfile());
    EXPECT_FALSE(Visible(gm->LoadingText.get()));
    EXPECT_EQ(gm->m_TextName->text(), "Ada Lovelace");
    EXPECT_TRUE(Visible(gm->m_TextName));
    EXPECT_TRUE(Visible(gm->fb_ProfilePic));
    // The label shows the very picture held by GameStateManager, not another one that looks the
    // same.
    EXPECT_EQ(gm->fb_ProfilePic->texture(), GameStateManager::UserTexture);
    EXPECT_FALSE(Visible(gm->fb_LoginButton));
    EXPECT_FALSE(Visible(gm->m_ChangeNameButton));
    // Hidden is not enough: the button must not be interactable either, or the social name could
    // still be changed by hand.
    EXPECT_FALSE(gm->m_ChangeNameButton->IsInteractable());
    EXPECT_FALSE(Visible(gm->m_InputFieldName));
    EXPECT_EQ(CommonMgr::Instance()->USER_NAME, "Ada Lovelace");
    // The social name was also saved to the server. Its final record is checked next, because a
    // registration landing after the save would have put the old name back.
    EXPECT_EQ(LastSentName(), "Ada Lovelace");
    EXPECT_EQ(server.name, "Ada Lovelace") << "reported after the record, whatever reached the server first";
    EXPECT_FALSE(GameObject::Find(GraphUtil::kLoaderObjectName)) << "the download's object goes with it";
}

TEST_F(NameRowTest, TheLoginButtonLogsInAndTheProfileArrives) {
    LocalSocialProvider& social = BindSocial(Player("Grace", kPictureUrl));
    Launch();
    Sync();
    ASSERT_TRUE(NicknameControlsShown());
    EXPECT_TRUE(Visible(gm->fb_LoginButton)) << "a social network is set up and nobody is logged in";
    gm->fb_LoginButton->Press();
    // These few frames have to carry the whole chain: login, profile query, picture download and
    // the redrawn row.
    Step(4);
    // Only the public profile is asked for; a further permission would make the lists differ.
    EXPECT_EQ(social.askedPermissions(), (std::vector<std::string>{"public_profile"}));
    EXPECT_TRUE(log->Has(LogLevel::Info, "LoginCallback"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Logged in with ID: local-player") &&
                log->Has(LogLevel::Info, "Granted Permissions: public_profile"));
    EXPECT_TRUE(gm->PlayerName().ShowsSocialProfile());
    EXPECT_EQ(gm->m_TextName->text(), "Grace");
    EXPECT_EQ(server.name, "Grace");
}

TEST_F(NameRowTest, ACancelledLoginAsksForNothingAndLeavesTheRow) {
    LocalSocialProvider::Config player = Player("Grace", kPictureUrl);
    // The provider still answers the login, but as cancelled, which is why the callback's log line
    // is expected below although nobody is logged in.
    player.cancelLogin = true;
    LocalSocialProvider& social = BindSocial(player);
    Launch();
    Sync();
    gm->fb_LoginButton->Press();
    Step(4);
    EXPECT_TRUE(log->Has(LogLevel::Info, "LoginCallback"));
    EXPECT_TRUE(log->Has(LogLevel::Info, "Not Logged In"));
    // Without a login there is no profile to ask for, so the query list must stay empty.
    EXPECT_TRUE(social.queries().empty());
    EXPECT_FALSE(gm->PlayerName().ShowsSocialProfile());
    EXPECT_TRUE(NicknameControlsShown());
    EXPECT_TRUE(Visible(gm->fb_LoginButton)) << "the player may try again";
    EXPECT_EQ(Sent(protocol::kSaveNamePath), 0u);
}

// One way for the profile to stay incomplete, with the log line it must leave behind.
struct BrokenProfileCase {
    const char* name;
    std::string pictureUrl;
    HttpFakeReply pictureReply;
    // Empty means that the profile query succeeds and the trouble lies with the picture.
    std::string profileError;
    LogLevel level;
    std::string logged;
    // Whether a picture request is expected to leave the game at all; it is false when the chain
    // stops earlier or the address is refused.
    bool downloads;
};

class BrokenProfileTest : public NameRowTest, public ::testing::WithParamInterface<BrokenProfileCase> {};

TEST_P(BrokenProfileTest, TheNameRowStaysWithTheNicknameAndTheFailureIsLogged) {
    const BrokenProfileCase& c = GetParam();
    LocalSocialProvider::Config player = Player("Ada", c.pictureUrl, true);
    player.profileError = c.profileError;
    BindSocial(player);
    Launch();
    // Replaces the good picture that Launch registered for the same address, so it has to come
    // after Launch and before Sync steps the download through.
    http->SetReply(c.pictureUrl, c.pictureReply);
    Sync();
    EXPECT_TRUE(log->Has(c.level, c.logged)) << c.logged;
    EXPECT_EQ(http->RequestsTo(c.pictureUrl).size(), c.downloads ? 1u : 0u);
    // SetUp cleared the static picture, so one found here would have been set during this test.
    EXPECT_FALSE(GameStateManager::UserTexture) << "nothing half-shown";
    EXPECT_FALSE(gm->PlayerName().ShowsSocialProfile());
    EXPECT_FALSE(Visible(gm->fb_ProfilePic));
    // The player is logged in but the profile will not complete: the nickname serves meanwhile.
    EXPECT_TRUE(NicknameControlsShown());
    EXPECT_EQ(gm->m_TextName->text(), "PLAYER");
    EXPECT_EQ(Sent(protocol::kSaveNamePath), 0u);
}

// The cases stop the chain at successive points. A profile error or a missing picture ends it
// before a download, and so does a refused address. A 404, a failed connection (status 0 with an
// error text) and a body that is not a picture each need one request first. The log level differs
// too: Info for a profile without a picture, Warning for undecodable data and Error for the
// others.
INSTANTIATE_TEST_SUITE_P(
    Failures, BrokenProfileTest,
    ::testing::Values(
        BrokenProfileCase{"ProfileError", kPictureUrl, {}, "the network is down", LogLevel::Error, "the network is down", false},
        BrokenProfileCase{"NoPicture", "", {}, "", LogLevel::Info, "[FBGraph] The profile has no picture", false},
        BrokenProfileCase{"PictureNotFound", kPictureUrl, {404, "", ""}, "", LogLevel::Error, "[GraphUtil] HTTP status 404", true},
        BrokenProfileCase{"PictureUnreachable", kPictureUrl, {0, "", "Connection refused"}, "", LogLevel::Error,
                          "[GraphUtil] Connection refused", true},
        BrokenProfileCase{"PictureThatDoesNotDecode", kPictureUrl, {200, "<html>not a picture</html>", ""}, "",
                          LogLevel::Warning, "[GraphUtil] Profile picture dropped: not a PNG or JPEG picture", true},
        // Only https is fetched from the network; plain http from a loopback host only.
        BrokenProfileCase{"PlainHttpElsewhere", "http://pictures.example/a.png", {200, "", ""}, "", LogLevel::Error,
                          "[GraphUtil] refused address: http://pictures.example/a.png", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NameRowTest, AProfileWithoutAPictureKeepsTheName) {
    BindSocial(Player("Ada", "", true));
    Launch();
    Sync();
    // The name alone does reach GameStateManager, which shows that the query succeeded and that
    // the row holds back for want of the picture.
    EXPECT_EQ(GameStateManager::Username, "Ada");
    EXPECT_EQ(http->RequestsTo(kPictureUrl).size(), 0u);
    EXPECT_EQ(gm->m_TextName->text(), "PLAYER") << "the row waits for both the name and the picture";
}

TEST_F(NameRowTest, ALongSocialNameIsCutToTheServersRuleBeforeItIsShownOrSent) {
    // Long enough to be cut in letters as well as in bytes, so the result shows which of the two
    // is counted.
    const std::string longName = Repeat("\xC3\xA9", 28);  // 28 letters, 56 bytes
    BindSocial(Player(longName, kPictureUrl, true));
    Launch();
    Sync();
    EXPECT_EQ(GameStateManager::Username, longName) << "the profile keeps what the network said";
    // Twenty letters are 40 bytes here. A cut at 20 bytes would leave ten letters and fail all the
    // comparisons below.
    const std::string cut = Repeat("\xC3\xA9", 20);
    EXPECT_EQ(LastSentName(), cut);
    EXPECT_EQ(server.name, cut);
    EXPECT_EQ(CommonMgr::Instance()->USER_NAME, cut);
    EXPECT_EQ(gm->m_TextName->text(), cut);
}

TEST_F(NameRowTest, LoggingInASecondTimeOverwritesTheProfileAndRedrawsTheRow) {
    LocalSocialProvider& social = BindSocial(Player("Ada", kPictureUrl, true));
    Launch();
    Sync();
    ASSERT_EQ(gm->m_TextName->text(), "Ada");
    // Kept to compare with the picture after the second login. The address is the same both times,
    // so a difference means that the picture was fetched and decoded again.
    const SpriteRef first = GameStateManager::UserTexture;
    // Changes the provider that is already bound, as if the player had renamed the account between
    // two logins.
    social.config().name = "Ada King";
    // Calls the handler directly, because the login button is hidden once the profile is shown.
    gm->OnLoginClick();
    Step(4);
    EXPECT_EQ(GameStateManager::Username, "Ada King");
    EXPECT_NE(GameStateManager::UserTexture, first) << "a new picture";
    EXPECT_EQ(gm->m_TextName->text(), "Ada King");
    EXPECT_EQ(LastSentName(), "Ada King");
}

struct PictureUrlCase {
    const char* name;
    std::string json;
    // The address expected from the profile, or nullopt when the JSON has no text at picture,
    // data, url.
    std::optional<std::string> url;
};

class PictureUrlTest : public ::testing::TestWithParam<PictureUrlCase> {};

TEST_P(PictureUrlTest, OnlyATextAtPictureDataUrlCounts) {
    auto node = JsonNode::Parse(GetParam().json);
    // Every case is well-formed JSON; what varies is its shape, so a parse failure would be a
    // mistake in the table.
    ASSERT_TRUE(node.ok());
    // Compares optionals: nullopt equals only nullopt, so an empty text returned for a missing
    // address would fail.
    EXPECT_EQ(GraphUtil::DeserializePictureURL(*node), GetParam().url);
}

// Each failing case breaks the path at another step: no picture key, a text instead of the picture
// object, a url placed one level too high, a number as the url, and a list as the root. All must
// give no address.
INSTANTIATE_TEST_SUITE_P(
    Profiles, PictureUrlTest,
    ::testing::Values(PictureUrlCase{"Full", R"({"picture":{"data":{"url":"https://a/b.png"}}})", "https://a/b.png"},
                      PictureUrlCase{"NoPicture", R"({"name":"Ada"})", std::nullopt},
                      PictureUrlCase{"PictureNotAnObject", R"({"picture":"https://a/b.png"})", std::nullopt},
                      PictureUrlCase{"NoData", R"({"picture":{"url":"https://a/b.png"}})", std::nullopt},
                      PictureUrlCase{"UrlANumber", R"({"picture":{"data":{"url":7}}})", std::nullopt},
                      PictureUrlCase{"NotADictionary", R"(["picture"])", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// The text before the comma is the name, with its inner space kept, and the text after it is the
// address. Without a comma the whole text is the name and the address stays empty.
TEST(LocalSocialFlagTest, NameThenAnOptionalPictureAddress) {
    const LocalSocialProvider::Config both = LocalSocialProvider::ParseFlag("Ada Lovelace,https://pictures.example/a.png");
    EXPECT_EQ(both.name, "Ada Lovelace");
    EXPECT_EQ(both.pictureUrl, "https://pictures.example/a.png");
    EXPECT_FALSE(both.alreadyLoggedIn) << "the player logs in with the button";
    const LocalSocialProvider::Config nameOnly = LocalSocialProvider::ParseFlag("Ada");
    EXPECT_EQ(nameOnly.name, "Ada");
    EXPECT_EQ(nameOnly.pictureUrl, "");
}

}  // namespace
}  // namespace lg

namespace lg {
namespace {

// Uses the name row fixture just for its launched home screen; the report does not concern the
// name.
TEST_F(NameRowTest, ALinkTheDesktopCouldNotOpenIsSaidToThePlayer) {
    Launch();
    Sync();
    // No message may be open beforehand, so the one found below must come from the report.
    EXPECT_FALSE(OpenMessage());
    Application::ReportLinkNotOpened("https://example.com/more-games");
    // The report is made outside the frame loop; a few frames give the message scene time to load
    // and show its text.
    Step(3);
    VeskPopupMgr* message = OpenMessage();
    ASSERT_TRUE(message);
    EXPECT_EQ(message->m_ContentsText->text(), WebNotice::kLinkNotOpenedText);
    EXPECT_TRUE(message->m_btnCenterOk->gameObject().activeInHierarchy()) << "a notice, not a reason to quit";
}

}  // namespace
}  // namespace lg
