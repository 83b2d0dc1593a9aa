// The consent screen when the main menu starts, and its policy link.

#include <gtest/gtest.h>

#include "engine/assets/settings.h"
#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "game/state/game_constants.h"
#include "services/ads/privacy_policy.h"
#include "tests/support/test_env.h"

using game::GameConstants;

namespace {

// PANEL is a placeholder, so this text is not valid JSON until a test puts true or false in its
// place.
constexpr const char* kMenu = R"({"objects": [
    {"name": "MobAdsNetwork", "components": [{"type": "MobAdsNetwork"}]},
    {"name": "PrivacyPolicy", "components": [{"type": "PrivacyPolicy", "privacyPanel": "PrivacyPolicy/Panel",
        "AnalyticsObj": "AnalyticsObj"}],
     "children": [{"name": "Panel", "active": PANEL}]}]})";

// Each row sets up the saved answer, the flags and the result count, starts the menu once, and
// checks what the start left behind. After a decline the panel stays shut until three results are
// counted; at three or more it opens and the count returns to 0, so 2 stays 2 while 3 and 5 both
// become 0.
TEST(PrivacyPolicy, TheMenuStartDecidesThePanelFromTheSavedAnswerAndTheResultsCounted) {
    struct Case {
        const char* what;
        bool accepted;
        // Goes into firstTimeAdCheck before the start; sdkStarted is what that same flag must hold
        // afterwards.
        bool answeredThisRun;
        int privacyCount;
        bool panelInScene;
        bool panel, panelOn, sdkStarted;
        int countAfter;
    };
    const Case cases[] = {
        {"fresh install", false, false, 0, true, true, false, false, 0},
        {"fresh install, panel hidden by the scene", false, false, 0, false, false, false, false, 0},
        {"accepted earlier", true, false, 0, true, false, true, true, 0},
        {"declined, two results since", false, true, 2, true, false, false, true, 2},
        {"declined, three results since", false, true, 3, true, true, false, true, 0},
        {"declined, five results since", false, true, 5, false, true, false, true, 0},
    };
    for (const Case& c : cases) {
        testing_support::TestGame t;
        GameConstants::setDefaults();
        GameConstants::privacyCount = c.privacyCount;
        GameConstants::firstTimeAdCheck = c.answeredThisRun;
        GameConstants::policyPanelOn = !c.panel;  // the opposite of what is expected where it changes
        if (c.accepted) t.game().prefs().setInt(GameConstants::privacy, 1);
        std::string scene = kMenu;
        // The search is case-sensitive, so it passes over privacyPanel and Panel and finds just
        // the placeholder, whose length is 5.
        scene.replace(scene.find("PANEL"), 5, c.panelInScene ? "true" : "false");
        t.writeScene("MainMenu", scene);
        // The menu names AnalyticsObj as a template, and the check below expects an object of that
        // name in the scene only when the policy was accepted.
        t.writeTemplate("AnalyticsObj",
                        R"({"name": "AnalyticsObj", "components": [{"type": "AnalyticsSetup"}]})");
        ASSERT_TRUE(t.game().loadSceneNow("MainMenu")) << c.what;
        t.frames(1);
        EXPECT_EQ(t.scene().find("PrivacyPolicy/Panel")->activeSelf(), c.panel) << c.what;
        if (c.accepted || c.privacyCount >= 3) {
            EXPECT_EQ(GameConstants::policyPanelOn, c.panelOn) << c.what;
        }
        EXPECT_EQ(GameConstants::firstTimeAdCheck, c.sdkStarted) << c.what;
        EXPECT_EQ(t.scene().find("AnalyticsObj") != nullptr, c.accepted) << c.what;
        EXPECT_EQ(GameConstants::privacyCount, c.countAfter) << c.what;
    }
}

// An address set on the component wins over links.privacyPolicy from the settings.
TEST(PrivacyPolicy, ThePolicyLinkOpensTheAddressOfTheSceneOrTheSettings) {
    struct Case {
        const char* field;
        const char* opened;
    };
    const Case cases[] = {{"", "https://policy.example.org/settings"},
                          {"https://policy.example.org/scene", "https://policy.example.org/scene"}};
    engine::Settings::loadText("settings.json",
                               R"({"links": {"privacyPolicy": "https://policy.example.org/settings"}})");
    for (const Case& c : cases) {
        testing_support::TestGame t;
        std::vector<std::string> opened;
        // Records each address in place of opening it; comparing the whole list below also proves
        // that one visit opens one link.
        t.game().app().setLinkOpener([&](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto& policy = t.scene().createObject("PrivacyPolicy").addComponent<services::PrivacyPolicy>();
        policy.privacyLink = c.field;
        policy.visitWebsite();
        EXPECT_EQ(opened, std::vector<std::string>{c.opened});
    }
    // Settings outlive each TestGame, so they are emptied for the tests that follow.
    engine::Settings::loadText("settings.json", "{}");
}

}  // namespace
