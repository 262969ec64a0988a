/*
 * Drives the ads manager with a scripted SDK: a test sends the network's reports by hand (loading,
 * loaded, failed, shown, granted, closed), then reads the counted SDK calls, the captured log and
 * the manager's state. Time moves only when a test steps frames, so a retry wait can be checked
 * just before and just after its end. Ad settings and the SDK binding are put in place before
 * Launch, and a show succeeds only after a loaded report. The last part adds a reward button and
 * follows the coins from a press to the grant.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_fixture.h"
#include "engine/ui/button.h"
#include "src/ads/reward_ad_button.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"

namespace lg::test {
namespace {

// Log prefix of the handler that serves reward ads. The manager's own lines start with
// "[MobileAdsManager]", so a match also shows which of the two refused.
const std::string kFirst = "[FirstAdNetwork] ";

// ---- Show and load through the manager ----

TEST_F(AdsWorld, ShowingARewardWithNoneLoadedStartsALoad) {
    LaunchReady();
    // The launch has already asked for one reward ad. Without clearing that call, the count of 1
    // below could not be put down to the show.
    sdk.calls.clear();
    First()->NotifyRewardAdFailedToLoad("");  // back to None
    ads->retryLoadIfFailed = false;
    // False means that no ad was shown, not that nothing happened: the same call starts a load. No
    // frame is stepped before the counts, so the load cannot come from a retry.
    EXPECT_FALSE(ads->ShowRewardAd());
    EXPECT_TRUE(log.Has(LogLevel::Info, kFirst + "Reward ad will not show because there is no loaded reward ad to show, "
                                                 "loading one now"));
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 1);
    EXPECT_EQ(sdk.Count("show", AdKind::Reward), 0);
}

TEST_F(AdsWorld, ShowingARewardWhileOneLoadsStartsNothing) {
    LaunchReady();
    First()->NotifyRewardAdLoading();
    // Cleared after the state is Loading, so the empty list at the end rules out both a show and a
    // second load on top of the one under way.
    sdk.calls.clear();
    EXPECT_EQ(ads->RewardAdState(), AdState::Loading);
    EXPECT_FALSE(ads->ShowRewardAd());
    EXPECT_TRUE(log.Has(LogLevel::Info, kFirst + "Reward ad will not show because there is no loaded reward ad to show, "
                                                 "the reward ad is currently being loaded"));
    EXPECT_TRUE(sdk.calls.empty());
}

TEST_F(AdsWorld, RequestsBeforeTheAdsAreInitialisedDoNothing) {
    RegionReply({200, "{}", ""});
    BindSdk();
    Launch();
    Step(3);
    // Guards the premise: if the ads were up by the third frame, the requests below would reach a
    // handler and the silence would prove nothing.
    ASSERT_FALSE(ads->IsInitialized());
    // Launching writes lines of its own. With those gone, an empty log shows that early requests
    // are dropped without even a warning.
    log.Clear();
    EXPECT_FALSE(ads->ShowRewardAd());
    EXPECT_FALSE(ads->ShowInterstitialAd());
    ads->LoadRewardAd();
    ads->ShowBannerAd();
    EXPECT_TRUE(log.Lines().empty());
    // The getters must answer before there is a handler to ask, so they fall back to None, height
    // 0 and the bottom position.
    EXPECT_EQ(ads->RewardAdState(), AdState::None);
    EXPECT_EQ(ads->GetBannerHeightInPixels(), 0);
    EXPECT_EQ(ads->GetBannerPosition(), MobileAdsSettings::BannerPosition::Bottom);
}

TEST_F(AdsWorld, KindsWithoutAHandlerWarn) {
    LaunchReady();
    // Once the ads are up, a request for a kind that has no handler is no longer silent as it is
    // before initialisation: it returns false and warns under the manager's name.
    EXPECT_FALSE(ads->ShowInterstitialAd());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MobileAdsManager] Interstitial ads are not enabled"));
    ads->LoadBannerAd();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[MobileAdsManager] Banner ads are not enabled"));
}

// ---- Retries ----

TEST_F(AdsWorld, AFailedLoadIsRetriedAfterTheWaitWhileTheStateIsStillNone) {
    LaunchReady();
    ASSERT_EQ(sdk.Count("load", AdKind::Reward), 1);  // the pre-load when the network got ready
    std::string failed;
    ads->OnRewardAd.failedToLoad.AddListener([&](const std::string& e) { failed = e; });
    sdk.listener.failedToLoad(AdKind::Reward, "no fill");
    EXPECT_EQ(failed, "no fill");
    // The two steps bracket the wait: nothing after 2.9 s, one more load by 3.1 s.
    StepSeconds(2.9f);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);
    // It repeats while loads keep failing.
    sdk.listener.failedToLoad(AdKind::Reward, "");
    // A new failure starts a new wait from its own moment, so another 3.1 s is enough for the
    // third load.
    StepSeconds(3.1f);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 3);
    // No retry is due once the state has moved on.
    sdk.listener.failedToLoad(AdKind::Reward, "");
    // The loading report arrives inside the wait and takes the state off None. The retry would
    // fall due during the next 5 s, but the count stays at 3.
    sdk.listener.loading(AdKind::Reward);
    StepSeconds(5);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 3);
}

TEST_F(AdsWorld, ALoadAskedForCancelsThePendingRetryAndFailuresWithRetryOffWaitForTheCaller) {
    LaunchReady();
    sdk.listener.failedToLoad(AdKind::Reward, "");
    StepSeconds(1);
    // Asked for 1 s into the wait, this is the second load. The 5 s that follow run past the end
    // of the first wait, so a retry left pending would have had its turn.
    ads->LoadRewardAd();
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);
    sdk.listener.loaded(AdKind::Reward);
    StepSeconds(5);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);

    ads->retryLoadIfFailed = false;
    // The first half left an ad loaded. Putting the state back to None by hand recreates the
    // situation in which a retry would be due, so only the switch can be what holds it back.
    First()->RewardAdState = AdState::None;
    sdk.listener.failedToLoad(AdKind::Reward, "");
    StepSeconds(5);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);
}

TEST_F(AdsWorld, TheRetryWaitIsASetting) {
    LaunchReady();
    // Changed after the launch but before the failure, and it still counts: no load at 0.9 s, one
    // by 1.1 s.
    ads->retryWaitTime = 1;
    sdk.listener.failedToLoad(AdKind::Reward, "");
    StepSeconds(0.9f);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);
}

// ---- Callbacks of a show ----

TEST_F(AdsWorld, TheCallbacksOfTheLastShowRunBeforeTheManagersEvents) {
    LaunchReady();
    sdk.listener.loaded(AdKind::Reward);
    std::vector<std::string> order;
    // These listeners are added before the show, yet they must run after the callbacks passed to
    // it. The order comes from the manager, not from who registered first.
    ads->OnRewardAd.closed.AddListener([&] { order.push_back("closed event"); });
    ads->OnRewardAdGranted.AddListener([&](const std::string& id, double) { order.push_back("granted event " + id); });
    // The amount is a double and is cut to an int for the text, because std::to_string(3.0) gives
    // "3.000000".
    ASSERT_TRUE(ads->ShowRewardAd([&] { order.push_back("closed callback"); },
                                  [&](const std::string& id, double n) { order.push_back("granted callback " + id + " " + std::to_string(static_cast<int>(n))); }));
    EXPECT_EQ(sdk.Count("show", AdKind::Reward), 1);
    sdk.listener.showing(AdKind::Reward);
    sdk.listener.shown(AdKind::Reward);
    EXPECT_EQ(ads->RewardAdState(), AdState::Shown);
    sdk.listener.rewardGranted("coins", 3);
    sdk.listener.closed(AdKind::Reward);
    EXPECT_EQ(order, (std::vector<std::string>{"granted callback coins 3", "granted event coins", "closed callback",
                                               "closed event"}));
    // Closed: the next one is asked for at once.
    EXPECT_EQ(sdk.Count("load", AdKind::Reward), 2);
}

// ---- Unbound networks ----

TEST_F(AdsWorld, UnboundNetworksStayUninitialisedAndRefuseEverything) {
    // BindSdk is not called here, so both networks start without an SDK behind them. Naming the
    // second network for banners brings a second handler in, which must fail in the same way as
    // the first.
    MobileAdsSettings& s = MobileAdsSettings::Shared();
    s.consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
    s.androidSettings.bannerNetworkId = MobileAdsSettings::kSecondNetworkId;
    s.secondNetworkConfig.android.gameId = "game-7";
    RewardAdButton* button = nullptr;
    Launch([&](Scene&) {
        GameObject& b = canvas->CreateChild("reward_button");
        b.AddComponent<Button>();
        button = &b.AddComponent<RewardAdButton>();
        button->coinsToReward = 25;
    });
    Step();
    // The manager counts as initialised although none of its handlers is. Code that needs a
    // working network has to look at the handler's own flag.
    ASSERT_TRUE(ads->IsInitialized());
    EXPECT_TRUE(log.Has(LogLevel::Info, kFirst + "Initializing, app id: app-1"));
    EXPECT_TRUE(log.Has(LogLevel::Error, kFirst + "The first ad network has not been set up in the ads settings"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "[SecondAdNetwork] Initializing, game id: game-7"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SecondAdNetwork] The second ad network has not been set up in the ads settings"));
    for (const auto& [id, handler] : ads->networkHandlers()) EXPECT_FALSE(handler->isInitialized) << id;
    EXPECT_FALSE(ads->ShowRewardAd());
    EXPECT_TRUE(log.Has(LogLevel::Error, kFirst + "Cannot show reward ad, network handler has not been initialized"));
    ads->LoadRewardAd();
    EXPECT_TRUE(log.Has(LogLevel::Error, kFirst + "Cannot pre-load reward ad, network handler has not been initialized"));
    EXPECT_EQ(ads->GetBannerHeightInPixels(), 0);
    // Ten seconds is well past the retry wait, so a load or a retry that slipped through would
    // have changed the state or shown the button.
    StepSeconds(10);
    EXPECT_FALSE(button->gameObject().activeSelf());
    EXPECT_EQ(ads->RewardAdState(), AdState::None);
}

// ---- The reward button ----

class RewardButtonTest : public AdsWorld {
protected:
    // These point at components owned by the scene. They are filled in while Launch builds it and
    // are valid from then on.
    RewardAdButton* button = nullptr;
    Button* press = nullptr;
    GameManager* game = nullptr;

    void SetUp() override {
        AdsWorld::SetUp();
        MobileAdsSettings::Shared().consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
        BindSdk();
        Launch([&](Scene& scene) {
            scene.CreateRoot("CommonMgr").AddComponent<CommonMgr>().Init();
            game = &scene.CreateRoot("game_manager").AddComponent<GameManager>();
            GameObject& b = canvas->CreateChild("reward_button");
            press = &b.AddComponent<Button>();
            button = &b.AddComponent<RewardAdButton>();
            button->coinsToReward = 25;
        });
        Step();
        // The network reports ready only after the first frame, when the button and the manager
        // exist. No ad is loaded yet, so the tests start with the button hidden.
        sdk.Ready();
    }
    bool Shown() const { return button->gameObject().activeSelf(); }
};

TEST_F(RewardButtonTest, ItShowsWhileAnAdIsLoadedAndAWatchedAdPaysOnce) {
    EXPECT_FALSE(Shown());
    sdk.listener.loaded(AdKind::Reward);
    EXPECT_TRUE(Shown());
    const int before = game->Coins();
    press->onClick().Invoke();
    EXPECT_EQ(sdk.Count("show", AdKind::Reward), 1);
    sdk.listener.showing(AdKind::Reward);
    sdk.listener.shown(AdKind::Reward);
    // The network grants 1 of its own reward, but the player gets the button's coinsToReward: 25.
    // The id and the amount sent here do not decide the payment.
    sdk.listener.rewardGranted("network_reward", 1);
    EXPECT_EQ(game->Coins(), before + 25);
    EXPECT_TRUE(popups->IsOpen(RewardAdButton::kGrantedPopupId));
    // The same ad reported as granted again pays nothing.
    sdk.listener.rewardGranted("network_reward", 1);
    EXPECT_EQ(game->Coins(), before + 25);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[RewardAdButton] A reward was granted again for the same ad; no coins are given"));
    sdk.listener.closed(AdKind::Reward);
    EXPECT_FALSE(Shown());
    // The next ad shows the button again and pays again.
    sdk.listener.loaded(AdKind::Reward);
    EXPECT_TRUE(Shown());
    press->onClick().Invoke();
    // The press alone makes the next grant payable; no showing or shown report is needed in
    // between. Two presses at 25 coins give before + 50.
    sdk.listener.rewardGranted("network_reward", 1);
    EXPECT_EQ(game->Coins(), before + 50);
}

TEST_F(RewardButtonTest, AGrantNoPressOfThisButtonStartedPaysNothing) {
    sdk.listener.loaded(AdKind::Reward);
    const int before = game->Coins();
    // An ad is loaded and the button is visible, but no press came first, so the grant belongs to
    // some other show and the coins stay as they are.
    sdk.listener.rewardGranted("network_reward", 1);
    EXPECT_EQ(game->Coins(), before);
}

TEST_F(RewardButtonTest, APressWithNoAdLoadedHidesTheButton) {
    sdk.listener.loaded(AdKind::Reward);
    // The state is written directly, without a report, so the button is not told and stays
    // visible. The press is what finds out, and it must not reach the SDK.
    First()->RewardAdState = AdState::None;  // the ad expired
    press->onClick().Invoke();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[RewardAdButton] The reward button was clicked but there is no ad loaded to show."));
    EXPECT_EQ(sdk.Count("show", AdKind::Reward), 0);
}

}  // namespace
}  // namespace lg::test
