/*
 * Checks the rules an ad network handler applies between a caller's request and the network, and
 * how the network's notifications change its state. A counting subclass stands in for the network
 * by recording each Do... call, so a test can tell a request that was passed on from one that was
 * refused. Two tables drive the bulk of the checks, one for load and show requests and one for
 * notifications, each row being a separate named test. The rest cover banners, a full reward ad
 * sequence, one-time initialisation and the banner height sum. Log lines are compared word for
 * word, so a change of wording in the handler must be matched here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "src/ads/ad_network_handler.h"
#include "src/ads/second_network_handler.h"

namespace lg {
namespace {

/// A handler whose Do... calls are only counted.
class CountingHandler : public AdNetworkHandler {
public:
    // Calls in the order they arrived. Nothing here notifies the handler in return, so its ad
    // states stay as they were unless the test or the handler itself changes them.
    std::vector<std::string> done;
    std::string LogTag() const override { return "Test"; }

protected:
    void DoInitialize() override { done.push_back("init"); }
    void DoLoadBannerAd() override { done.push_back("load banner"); }
    void DoShowBannerAd() override { done.push_back("show banner"); }
    void DoHideBannerAd() override { done.push_back("hide banner"); }
    void DoLoadInterstitialAd() override { done.push_back("load interstitial"); }
    void DoShowInterstitialAd() override { done.push_back("show interstitial"); }
    void DoLoadRewardAd() override { done.push_back("load reward"); }
    void DoShowRewardAd() override { done.push_back("show reward"); }
    float DoGetBannerHeightInPixels() override { return 0; }
    BannerPosition DoGetBannerPosition() override { return BannerPosition::Top; }
};

// One request put to a handler in a given state. own is the state of the kind being requested and
// other that of the other full-screen kind, as an ad showing in one can block the other.
struct RequestCase {
    const char* name;
    bool initialised;
    bool assigned;
    AdState own;
    AdState other;
    /// true: show, false: load.
    bool show;
    AdKind kind;
    // The value the request must return. It can be false although something reached the network:
    // showing with nothing loaded is refused, but starts a load.
    bool passedOn;
    /// The refusal line ("" when passed on) and whether it is an error.
    std::string line;
    bool error;
    /// What reached the network ("" none).
    std::string done;
};

class HandlerRequestTest : public ::testing::TestWithParam<RequestCase> {};

// Sets up the row's state, makes the one request, then checks the return value, the log and the
// calls that reached the network.
TEST_P(HandlerRequestTest, ARequestIsPassedOnOnlyWhenItFitsTheState) {
    const RequestCase& c = GetParam();
    LogCapture log;
    // The fields are set directly instead of through Initialize, so that done starts empty and
    // holds only what the request caused.
    CountingHandler h;
    h.isInitialized = c.initialised;
    // Picks which of the two kinds own and other refer to. The table uses only reward and
    // interstitial; banners have their own test below.
    const bool reward = c.kind == AdKind::Reward;
    (reward ? h.rewardAdsEnabled : h.interstitialAdsEnabled) = c.assigned;
    (reward ? h.RewardAdState : h.InterstitialAdState) = c.own;
    (reward ? h.InterstitialAdState : h.RewardAdState) = c.other;
    bool result = false;
    if (c.show) result = reward ? h.ShowRewardAd() : h.ShowInterstitialAd();
    else result = reward ? h.LoadRewardAd() : h.LoadInterstitialAd();
    EXPECT_EQ(result, c.passedOn);
    // A show request announces itself before any rule is checked, so this must be the first line
    // even when the request is then refused.
    if (c.show) {
        // ASSERT rather than EXPECT, because front() on an empty list is undefined and the test
        // must stop here.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().front().message, std::string("[Test] Showing ") + (reward ? "reward" : "interstitial") + " ad");
    }
    if (!c.line.empty()) {
        EXPECT_TRUE(log.Has(c.error ? LogLevel::Error : LogLevel::Info, "[Test] " + c.line)) << c.line;
    } else {
        // A row without a refusal line is a request that was passed on, and it must log no error.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // Compares the whole list, so an extra call or a second one fails as surely as a missing one.
    EXPECT_EQ(h.done, c.done.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.done});
}

// Short names that keep the rows of the table below readable.
constexpr AdKind R = AdKind::Reward;
constexpr AdKind I = AdKind::Interstitial;
using S = AdState;

// Each refusal row breaks one rule and keeps the earlier ones satisfied, so the expected line
// shows which check answered. Missing initialisation or assignment is logged as an error, while a
// state that does not fit is only information. LoadInNone passes although the other kind is Shown,
// so loading is not held back by it; ShowLoaded passes with the other kind Loaded, so only Showing
// and Shown block a show.
INSTANTIATE_TEST_SUITE_P(
    Rules, HandlerRequestTest,
    ::testing::Values(
        RequestCase{"LoadUninitialised", false, true, S::None, S::None, false, R, false,
                    "Cannot pre-load reward ad, network handler has not been initialized", true, ""},
        RequestCase{"LoadNotAssigned", true, false, S::None, S::None, false, I, false,
                    "Cannot pre-load interstitial ad, interstitial ads have not been selected for this ad network", true, ""},
        RequestCase{"LoadWhileLoaded", true, true, S::Loaded, S::None, false, R, false,
                    "Reward ad will not be pre-loaded because the AdState is not None, AdState: Loaded", false, ""},
        RequestCase{"LoadInNone", true, true, S::None, S::Shown, false, I, true, "", false, "load interstitial"},
        RequestCase{"ShowUninitialised", false, true, S::Loaded, S::None, true, I, false,
                    "Cannot show interstitial ad, network handler has not been initialized", true, ""},
        RequestCase{"ShowNotAssigned", true, false, S::Loaded, S::None, true, R, false,
                    "Cannot show reward ad, reward ads have not been selected for this ad network", true, ""},
        RequestCase{"ShowWhileTheOtherShows", true, true, S::Loaded, S::Showing, true, R, false,
                    "Reward ad will not show because the interstitial ad is showing", false, ""},
        RequestCase{"ShowWhileTheOtherIsShown", true, true, S::Loaded, S::Shown, true, I, false,
                    "Interstitial ad will not show because the reward ad is showing", false, ""},
        RequestCase{"ShowInNoneLoads", true, true, S::None, S::Loaded, true, R, false,
                    "Reward ad will not show because there is no loaded reward ad to show, loading one now", false,
                    "load reward"},
        RequestCase{"ShowWhileLoading", true, true, S::Loading, S::None, true, R, false,
                    "Reward ad will not show because there is no loaded reward ad to show, the reward ad is currently being "
                    "loaded",
                    false, ""},
        RequestCase{"ShowLoaded", true, true, S::Loaded, S::Loaded, true, R, true, "", false, "show reward"},
        RequestCase{"ShowWhileShowing", true, true, S::Showing, S::None, true, I, false, "Interstitial ad is about to show",
                    false, ""},
        RequestCase{"ShowWhileShown", true, true, S::Shown, S::None, true, R, false, "Reward ad is already showing", false, ""},
        RequestCase{"ShowInWait", true, true, S::Wait, S::None, true, I, false,
                    "Interstitial ad will not show because the AdState is set to Wait", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes one handler through three stages: not initialised, initialised but without banners
// assigned, and fully ready. The steps depend on each other, as each stage keeps the flags set
// before it.
TEST(HandlerBannerTest, BannerRequestsAreRefusedUntilTheNetworkIsReadyAndAssigned) {
    LogCapture log;
    CountingHandler h;
    EXPECT_FALSE(h.LoadBannerAd());
    // A refused load uses the same "Cannot show banner" wording as a refused show, whereas hiding
    // has a "show/hide" wording of its own.
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Cannot show banner, network handler has not been initialized"));
    EXPECT_FALSE(h.HideBannerAd());
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Test] Hiding banner ad"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Cannot show/hide banner, network handler has not been initialized"));
    h.isInitialized = true;
    EXPECT_FALSE(h.ShowBannerAd());
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Test] Showing banner ad"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Cannot show banner, banner ads have not been selected for this ad network"));
    EXPECT_FALSE(h.HideBannerAd());
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Cannot show/hide banner, banner ads have not been selected for this ad network"));
    h.bannerAdsEnabled = true;
    h.preLoadBannerAds = false;
    // With banners assigned but pre-loading turned off, a pre-load is refused while the direct
    // load on the next line goes through.
    EXPECT_FALSE(h.PreLoadBannerAd());
    EXPECT_TRUE(h.LoadBannerAd() && h.ShowBannerAd() && h.HideBannerAd());
    // Only the three accepted calls are listed, which also proves that none of the refused ones
    // above reached the network.
    EXPECT_EQ(h.done, (std::vector<std::string>{"load banner", "show banner", "hide banner"}));
}

// Walks a reward ad through its whole life on one handler, checking the state after each
// notification and, at the end, the order of all events raised.
TEST(HandlerNotifyTest, NotificationsMoveTheStateAndRaiseTheirEvents) {
    LogCapture log;
    CountingHandler h;
    std::vector<std::string> events;
    h.OnRewardAd.loading.AddListener([&] { events.push_back("loading"); });
    h.OnRewardAd.loaded.AddListener([&] { events.push_back("loaded"); });
    h.OnRewardAd.failedToLoad.AddListener([&](const std::string& e) { events.push_back("failed " + e); });
    h.OnRewardAd.showing.AddListener([&] { events.push_back("showing"); });
    h.OnRewardAd.shown.AddListener([&] { events.push_back("shown"); });
    h.OnRewardAd.closed.AddListener([&] { events.push_back("closed"); });
    // The amount is cut to a whole number for the record only; the event itself carries a double.
    h.OnRewardAdGranted.AddListener([&](const std::string& id, double n) { events.push_back(id + " " + std::to_string(static_cast<int>(n))); });

    h.NotifyRewardAdLoading();
    EXPECT_EQ(h.RewardAdState, AdState::Loading);
    // An empty error text leaves the ", error: ..." part off the log line, but the event is still
    // raised with the empty text, hence the bare "failed " in the list below.
    h.NotifyRewardAdFailedToLoad("");
    EXPECT_EQ(h.RewardAdState, AdState::None);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Reward Ad failed to load"));
    h.NotifyRewardAdFailedToLoad("no fill");
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Test] Reward Ad failed to load, error: no fill"));
    h.NotifyRewardAdLoaded();
    EXPECT_EQ(h.RewardAdState, AdState::Loaded);
    h.NotifyRewardAdShowing();
    EXPECT_EQ(h.RewardAdState, AdState::Showing);
    h.NotifyRewardAdShown();
    EXPECT_EQ(h.RewardAdState, AdState::Shown);
    h.NotifyRewardAdGranted("coins", 25);
    // A granted reward leaves the ad Shown; only closing it brings the state back to None.
    EXPECT_EQ(h.RewardAdState, AdState::Shown);
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Test] Reward Ad reward granted, rewardId: coins, rewardAmount: 25"));
    // A fractional amount must be logged as 2.5, and a whole one, as above, without decimals.
    h.NotifyRewardAdGranted("gems", 2.5);
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Test] Reward Ad reward granted, rewardId: gems, rewardAmount: 2.5"));
    h.NotifyRewardAdClosed();
    EXPECT_EQ(h.RewardAdState, AdState::None);
    // "gems 2" comes from the listener's cast of 2.5 to int, not from the handler.
    EXPECT_EQ(events, (std::vector<std::string>{"loading", "failed ", "failed no fill", "loaded", "showing", "shown",
                                                "coins 25", "gems 2", "closed"}));
    for (const char* line : {"Reward Ad loading", "Reward Ad loaded", "Reward Ad showing", "Reward Ad shown", "Reward Ad closed"})
        EXPECT_TRUE(log.Has(LogLevel::Info, std::string("[Test] ") + line)) << line;

    // Banner notifications leave the banner state alone.
    h.NotifyBannerAdLoaded();
    h.NotifyBannerAdShown();
    EXPECT_EQ(h.BannerAdState, AdState::None);
    h.NotifyBannerAdHidden();
    EXPECT_TRUE(log.Has(LogLevel::Info, "[Test] Banner Ad hidden"));
}

// One notification sent to a handler, with what it must log, the state it must leave and the event
// it must raise.
struct NotifyCase {
    const char* name;
    AdKind kind;
    AdKindEvents::Event event;
    /// The log line ("" none) and the kind's state after (a banner's stays None).
    const char* line;
    AdState after;
    /// The event raised on the kind's events ("" none).
    const char* raised;
};

class HandlerNotifyMatrixTest : public ::testing::TestWithParam<NotifyCase> {};

// Every kind x event: one line, one state, one event of that kind, and nothing of the others.
TEST_P(HandlerNotifyMatrixTest, EachNotificationLogsMovesAndRaisesOnlyItsOwnKind) {
    const NotifyCase& c = GetParam();
    LogCapture log;
    CountingHandler h;
    // Starts from Wait because no row ends in it. Had the states started at None, a Closed or
    // FailedToLoad that did nothing, or that reset the wrong kind, would go unnoticed.
    h.InterstitialAdState = h.RewardAdState = AdState::Wait;
    std::vector<std::string> raised;
    // Listens to every event of all three kinds, so that one raised on the wrong kind shows up in
    // the list too. The prefix k is captured by value because it lives for only one pass of the
    // loop.
    for (auto [kind, events] : {std::pair{AdKind::Banner, &h.OnBannerAd}, std::pair{AdKind::Interstitial, &h.OnInterstitialAd},
                                std::pair{AdKind::Reward, &h.OnRewardAd}}) {
        const std::string k = kind == AdKind::Banner ? "banner " : kind == AdKind::Interstitial ? "interstitial " : "reward ";
        events->loading.AddListener([&raised, k] { raised.push_back(k + "loading"); });
        events->loaded.AddListener([&raised, k] { raised.push_back(k + "loaded"); });
        events->failedToLoad.AddListener([&raised, k](const std::string& e) { raised.push_back(k + "failedToLoad " + e); });
        events->showing.AddListener([&raised, k] { raised.push_back(k + "showing"); });
        events->shown.AddListener([&raised, k] { raised.push_back(k + "shown"); });
        events->closed.AddListener([&raised, k] { raised.push_back(k + "closed"); });
    }
    // The error text goes along with every event, so the rows also show that only FailedToLoad
    // makes use of it.
    h.Notify(c.kind, c.event, "no fill");
    // Testing the first character tells an empty string from a filled one; an empty raised means
    // that no event at all may fire.
    EXPECT_EQ(raised, *c.raised ? std::vector<std::string>{c.raised} : std::vector<std::string>{});
    // No level is given, since a failure to load is logged as an error and the others as
    // information. A row without a line demands that neither level was used.
    if (*c.line) EXPECT_TRUE(log.Contains(std::string("[Test] ") + c.line)) << c.line;
    else EXPECT_EQ(log.Count(LogLevel::Info) + log.Count(LogLevel::Error), 0);
    EXPECT_EQ(h.BannerAdState, AdState::None);
    // The kind that was not notified must still be in Wait.
    EXPECT_EQ(h.InterstitialAdState, c.kind == AdKind::Interstitial ? c.after : AdState::Wait);
    EXPECT_EQ(h.RewardAdState, c.kind == AdKind::Reward ? c.after : AdState::Wait);
}

using E = AdKindEvents::Event;
// The banner rows differ from the rest in three ways: their state stays None throughout, Showing
// does nothing at all, and Closed is logged as "hidden" while still raising closed. The
// interstitial and reward rows follow one pattern, in which Closed and FailedToLoad both lead back
// to None.
INSTANTIATE_TEST_SUITE_P(
    Matrix, HandlerNotifyMatrixTest,
    ::testing::Values(
        NotifyCase{"BannerLoading", AdKind::Banner, E::Loading, "Banner Ad loading", AdState::None, "banner loading"},
        NotifyCase{"BannerLoaded", AdKind::Banner, E::Loaded, "Banner Ad loaded", AdState::None, "banner loaded"},
        NotifyCase{"BannerFailedToLoad", AdKind::Banner, E::FailedToLoad, "Banner Ad failed to load, error: no fill",
                   AdState::None, "banner failedToLoad no fill"},
        NotifyCase{"BannerShowingIsNoEvent", AdKind::Banner, E::Showing, "", AdState::None, ""},
        NotifyCase{"BannerShown", AdKind::Banner, E::Shown, "Banner Ad shown", AdState::None, "banner shown"},
        NotifyCase{"BannerClosedIsHidden", AdKind::Banner, E::Closed, "Banner Ad hidden", AdState::None, "banner closed"},
        NotifyCase{"InterstitialLoading", AdKind::Interstitial, E::Loading, "Interstitial Ad loading", AdState::Loading,
                   "interstitial loading"},
        NotifyCase{"InterstitialLoaded", AdKind::Interstitial, E::Loaded, "Interstitial Ad loaded", AdState::Loaded,
                   "interstitial loaded"},
        NotifyCase{"InterstitialFailedToLoad", AdKind::Interstitial, E::FailedToLoad,
                   "Interstitial Ad failed to load, error: no fill", AdState::None, "interstitial failedToLoad no fill"},
        NotifyCase{"InterstitialShowing", AdKind::Interstitial, E::Showing, "Interstitial Ad showing", AdState::Showing,
                   "interstitial showing"},
        NotifyCase{"InterstitialShown", AdKind::Interstitial, E::Shown, "Interstitial Ad shown", AdState::Shown,
                   "interstitial shown"},
        NotifyCase{"InterstitialClosed", AdKind::Interstitial, E::Closed, "Interstitial Ad closed", AdState::None,
                   "interstitial closed"},
        NotifyCase{"RewardLoading", AdKind::Reward, E::Loading, "Reward Ad loading", AdState::Loading, "reward loading"},
        NotifyCase{"RewardLoaded", AdKind::Reward, E::Loaded, "Reward Ad loaded", AdState::Loaded, "reward loaded"},
        NotifyCase{"RewardFailedToLoad", AdKind::Reward, E::FailedToLoad, "Reward Ad failed to load, error: no fill",
                   AdState::None, "reward failedToLoad no fill"},
        NotifyCase{"RewardShowing", AdKind::Reward, E::Showing, "Reward Ad showing", AdState::Showing, "reward showing"},
        NotifyCase{"RewardShown", AdKind::Reward, E::Shown, "Reward Ad shown", AdState::Shown, "reward shown"},
        NotifyCase{"RewardClosed", AdKind::Reward, E::Closed, "Reward Ad closed", AdState::None, "reward closed"}),
    [](const ::testing::TestParamInfo<NotifyCase>& info) { return std::string(info.param.name); });

// The second call must not reach the network, even though DoInitialize here never reports success
// and so cannot be what marks the handler as ready.
TEST(HandlerInitTest, InitialisationRunsOnceAndNotWhenAlreadyInitialised) {
    CountingHandler h;
    h.Initialize();
    h.Initialize();
    EXPECT_EQ(h.done, std::vector<std::string>{"init"});
    // A handler whose flag is already set must skip DoInitialize from the very first call.
    CountingHandler ready;
    ready.isInitialized = true;
    ready.Initialize();
    EXPECT_TRUE(ready.done.empty());
}

// The height is 50 * dpi / 160, rounded to the nearest whole pixel: 480 dpi gives 50 * 3 = 150.
// The last two cases fall on either side of a half, so plain truncation or rounding up would fail
// one of them.
TEST(SecondNetworkBannerTest, ABannerIsFiftyDensityIndependentPixelsHigh) {
    EXPECT_EQ(SecondNetworkHandler::BannerHeightForDpi(160), 50);
    EXPECT_EQ(SecondNetworkHandler::BannerHeightForDpi(480), 150);
    EXPECT_EQ(SecondNetworkHandler::BannerHeightForDpi(420), 131);  // 131.25 rounds down
    EXPECT_EQ(SecondNetworkHandler::BannerHeightForDpi(163), 51);   // 50.94 rounds up
}

}  // namespace
}  // namespace lg
