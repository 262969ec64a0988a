// Screens keep clear of the notch when they start and once more when the ads are up (a banner
// network can change what is free of it).
#include <gtest/gtest.h>

#include <memory>

#include "ads/ads_fixture.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/ui/rect_transform.h"
#include "src/ui/safe_area_adjuster.h"

namespace lg::test {
namespace {

// Reports a safe area that a test can change while running. The starting value covers the whole
// 1080 x 1920 screen, so nothing is inset at first.
class NotchedApplication : public HeadlessApplication {
public:
    Rect safeArea() const override { return safe; }
    Rect safe{0, 0, 1080, 1920};
};

class SafeAreaAfterAdsTest : public AdsWorld {
protected:
    NotchedApplication* app = nullptr;
    SafeAreaAdjuster* adjuster = nullptr;

    void SetUp() override {
        AdsWorld::SetUp();
        auto backend = std::make_unique<NotchedApplication>();
        app = backend.get();
        Application::SetBackend(std::move(backend));
        // With consent required, the ads wait for SetConsentStatus, which lets a screen start
        // before them.
        MobileAdsSettings::Shared().consentSetting = MobileAdsSettings::ConsentSetting::RequireAll;
    }
    void TearDown() override {
        AdsWorld::TearDown();
        // Taken away after the base has torn down, so the pointer in app stays valid until then.
        Application::SetBackend(nullptr);
    }
    void LaunchWithScreen() {
        Launch([this](Scene&) {
            GameObject& screen = canvas->CreateChild("screen");
            // Stretched over its whole parent, the screen has offsets equal to its insets, which
            // is what Bottom reads.
            screen.rect().SetAnchors({0, 0}, {1, 1});
            adjuster = &screen.AddComponent<SafeAreaAdjuster>();
        });
        Step();
    }
    float Bottom() const { return adjuster->RectT().offsetMin().y; }
};

TEST_F(SafeAreaAfterAdsTest, AScreenThatStartedBeforeTheAdsAppliesTheSafeAreaAgainOnce) {
    LaunchWithScreen();
    ASSERT_FALSE(ads->IsInitialized());
    EXPECT_EQ(Bottom(), 0);
    app->safe = Rect(0, 90, 1080, 1830);
    ads->SetConsentStatus(1);
    ASSERT_TRUE(ads->IsInitialized());
    Step();  // the screen sees the moved safe area in its next frame, before anything is drawn
    EXPECT_GT(Bottom(), 0);
    EXPECT_EQ(Bottom(), SafeAreaAdjuster::Insets(app->safe, 1920, Canvas::Main()->scaleFactor()).x);
    EXPECT_TRUE(ads->OnInitialized.empty());  // it holds no notice of the ads
    app->safe = Rect(0, 0, 1080, 1920);
    Step();
    EXPECT_EQ(Bottom(), 0);  // and follows the safe area back when the banner goes
}

TEST_F(SafeAreaAfterAdsTest, AScreenThatStartsAfterTheAdsDoesNotWait) {
    MobileAdsSettings::Shared().consentSetting = MobileAdsSettings::ConsentSetting::NotRequired;
    Launch();
    Step();
    ASSERT_TRUE(ads->IsInitialized());
    GameObject& screen = canvas->CreateChild("late_screen");
    adjuster = &screen.AddComponent<SafeAreaAdjuster>();
    Step();
    // An empty listener list shows that the late screen never subscribed, since the notice had
    // already gone out.
    EXPECT_TRUE(ads->OnInitialized.empty());
}

}  // namespace
}  // namespace lg::test
