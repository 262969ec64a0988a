// The ads layer in the game scene: the shipped settings keep ads off (no consent question, no
// reward button); the local test network (--ads-local) runs the whole way headless: consent,
// the button once an ad has loaded, the placeholder card while it plays, the coins and the notice.
#include <gtest/gtest.h>

#include "app/ads_setup.h"
#include "engine/ui/button.h"
#include "play_scene/play_scene_fixture.h"
#include "src/ads/ads_consent_popup.h"
#include "src/ads/mobile_ads_manager.h"
#include "src/ads/reward_ad_button.h"
#include "src/ui/popup_manager.h"

namespace lg::test {
namespace {

class PlaySceneAdsTest : public PlaySceneFixture {
protected:
    void SetUp() override { MakeDataFolder("lumigrid_play_ads_"); }
    void TearDown() override {
        Quit();
        AdsSetup::SetLaunch({});
        RemoveDataFolder();
    }
    GameObject* RewardButton() const { return GameObject::Find("Canvas")->FindChild("main")->FindChild("reward_ad_button"); }
    GameObject* Card() const { return GameObject::Find("Canvas")->FindChild("local_ad_card"); }
    bool PopupOpen(const char* id) const { return PopupManager::Instance()->IsOpen(id); }
};

TEST_F(PlaySceneAdsTest, TheShippedGameAsksNothingAndOffersNoAd) {
    StartScene();
    Step(600);
    EXPECT_TRUE(log->Has(LogLevel::Info, "[MobileAdsManager] Ads are not enabled in settings, ads will not be initialized "
                                         "or requested"));
    EXPECT_FALSE(PopupOpen("ads_consent"));
    ASSERT_NE(RewardButton(), nullptr);
    EXPECT_FALSE(RewardButton()->activeSelf());
    EXPECT_EQ(Card(), nullptr);
    EXPECT_FALSE(MobileAdsManager::Instance()->IsInitialized());
}

TEST_F(PlaySceneAdsTest, TheLocalNetworkRunsTheRewardAdTheWholeWay) {
    AdsSetup::SetLaunch({true, ""});
    StartScene();
    Step(30);
    ASSERT_TRUE(PopupOpen("ads_consent"));
    EXPECT_FALSE(RewardButton()->activeSelf());
    auto* consent = dynamic_cast<AdsConsentPopup*>(PopupManager::Instance()->GetPopupById("ads_consent"));
    ASSERT_NE(consent, nullptr);
    consent->nonPersonalizedButton->onClick().Invoke();
    EXPECT_EQ(MobileAdsManager::Instance()->ConsentStatus, ConsentType::NonPersonalized);
    EXPECT_TRUE(MobileAdsManager::Instance()->IsInitialized());

    ASSERT_TRUE(StepUntil([&] { return RewardButton()->activeSelf(); }));
    const int before = gm->Coins();
    RewardButton()->GetComponent<Button>()->onClick().Invoke();
    Step();
    ASSERT_NE(Card(), nullptr);
    EXPECT_TRUE(Card()->activeSelf());
    EXPECT_EQ(gm->Coins(), before);  // nothing is paid while the ad plays
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(RewardAdButton::kGrantedPopupId); }));
    EXPECT_FALSE(Card()->activeSelf());
    EXPECT_EQ(gm->Coins(), before + RewardButton()->GetComponent<RewardAdButton>()->coinsToReward);
    EXPECT_FALSE(RewardButton()->activeSelf());
    // The next ad loads by itself and brings the button back.
    ASSERT_TRUE(StepUntil([&] { return RewardButton()->activeSelf(); }));
}

}  // namespace
}  // namespace lg::test
