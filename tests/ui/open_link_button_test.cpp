/*
 * Tests a button that opens its web address when it is clicked. The fixture installs a desktop
 * backend that records the addresses it is asked to open, and MakeLink places a box with a button
 * and a link at (540, 960). Tap sends a press and a release through the event system at that same
 * point, so the two positions must stay equal. The tests then read the recorded addresses and the
 * captured log. The backend is global, so the destructor puts a headless one back for whatever
 * runs next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/headless/headless_application.h"
#include "engine/platform/sdl/sdl_application.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine_ui/ui_test_util.h"
#include "src/ui/open_link_button.h"
#include "case_names.h"

namespace lg {
namespace {

using testing_ui::MakeBox;
using testing_ui::MakeCanvas;
using testing_ui::W;

// The desktop backend (it checks addresses; the browser is not started) behind the button.
class OpenLinkButtonTest : public ::testing::Test {
protected:
    OpenLinkButtonTest() : canvas(MakeCanvas(engine)) {
        auto backend = std::make_unique<SdlApplication>(nullptr, Vec2{1080, 1920});
        backend->SetLaunchBrowser(false);
        // Taken before the move, because SetBackend then owns the object; the pointer stays good
        // until the destructor installs another backend.
        app = backend.get();
        Application::SetBackend(std::move(backend));
    }
    ~OpenLinkButtonTest() override { Application::SetBackend(std::make_unique<HeadlessApplication>()); }

    OpenLinkButton& MakeLink(const std::string& url) {
        GameObject& g = MakeBox(canvas, "MoreGames", {540, 960}, {300, 100});
        g.AddComponent<Button>();
        OpenLinkButton& link = g.AddComponent<OpenLinkButton>();
        link.url = url;
        engine.Step(0.02f);
        return link;
    }
    void Tap() {
        EventSystem::Get().PointerDown(0, W(540, 960));
        EventSystem::Get().PointerUp(0, W(540, 960));
    }

    Engine engine;
    GameObject& canvas;
    SdlApplication* app = nullptr;
};

TEST_F(OpenLinkButtonTest, AClickOpensTheAddress) {
    MakeLink("https://play.example.com/store/apps/dev?id=lumigrid");
    Tap();
    // The second tap shows that the link is not used up by the first: the same address is recorded
    // twice.
    Tap();
    EXPECT_EQ(app->openedUrls(), (std::vector<std::string>{"https://play.example.com/store/apps/dev?id=lumigrid",
                                                           "https://play.example.com/store/apps/dev?id=lumigrid"}));
}

class OpenLinkButtonRefusalTest : public OpenLinkButtonTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(OpenLinkButtonRefusalTest, ANonWebAddressIsRefusedAndLogged) {
    LogCapture log;
    OpenLinkButton& link = MakeLink(GetParam());
    Tap();
    EXPECT_TRUE(app->openedUrls().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, std::string("[OpenLinkButton] Could not open ") + GetParam()));
    // Called after the log check, so the warning found above can only come from the tap.
    EXPECT_FALSE(link.OpenLink());
}

INSTANTIATE_TEST_SUITE_P(Addresses, OpenLinkButtonRefusalTest,
                         ::testing::Values("file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                                           "https://", "https://example.com/a b", "sh -c 'echo hi'"),
                         [](const auto& info) { return case_names::FromTextAt(info.param, info.index); });

TEST_F(OpenLinkButtonTest, AButtonWithoutAnAddressOpensNothing) {
    LogCapture log;
    MakeLink("");
    Tap();
    EXPECT_TRUE(app->openedUrls().empty());
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[OpenLinkButton] No address is set on object MoreGames"));
}

TEST_F(OpenLinkButtonTest, AnElementWithoutAButtonIsReported) {
    // The capture exists before the component does, since the error is expected without a tap, by
    // the end of the first frame.
    LogCapture log;
    GameObject& g = canvas.CreateChild("Bare");
    g.AddComponent<OpenLinkButton>().url = "https://example.com";
    engine.Step(0.02f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[OpenLinkButton] There is no Button component on object Bare"));
}

}  // namespace
}  // namespace lg
