// The shared game state: initial values, the star tables and the links built from settings.

#include <gtest/gtest.h>

#include "engine/assets/settings.h"
#include "engine/registry/type_registry.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using game::GameConstants;

namespace {

// The tables are indexed from 0 and levels from 1, so level 12 is entry 11. A row holds the three
// thresholds of one level.
TEST(GameConstants, StarTablesHoldFortyLevelsAsPublished) {
    // The state is static and shared by the tests, so each one starts by resetting it.
    GameConstants::setDefaults();
    ASSERT_EQ(GameConstants::oneStar.size(), 40u);
    ASSERT_EQ(GameConstants::twoStar.size(), 40u);
    ASSERT_EQ(GameConstants::threeStar.size(), 40u);
    struct Row {
        int level, one, two, three;
    };
    // Spot checks across the table, including its two odd rows (12: one == two; 25: three == two + 1).
    const Row rows[] = {{1, 8, 13, 14},    {7, 8, 20, 46},   {12, 20, 20, 30}, {25, 20, 40, 41},
                        {28, 40, 80, 106}, {34, 20, 40, 70}, {40, 25, 35, 55}};
    for (const Row& r : rows) {
        EXPECT_EQ(GameConstants::oneStar[r.level - 1], r.one) << "level " << r.level;
        EXPECT_EQ(GameConstants::twoStar[r.level - 1], r.two) << "level " << r.level;
        EXPECT_EQ(GameConstants::threeStar[r.level - 1], r.three) << "level " << r.level;
    }
    for (int i = 0; i < 40; ++i) {
        // One and two stars may share a threshold, as in level 12 with 20 and 20, but three stars
        // must ask for more than two. Level 25 passes narrowly with 40 and 41.
        EXPECT_LE(GameConstants::oneStar[i], GameConstants::twoStar[i]) << "level " << i + 1;
        EXPECT_LT(GameConstants::twoStar[i], GameConstants::threeStar[i]) << "level " << i + 1;
    }
}

TEST(GameConstants, DefaultsAndTheRateLinkComeFromSettingsOnce) {
    engine::Settings::loadText("settings.json", R"({"links": {"packageName": "org.example.game",
        "storeDetailsPage": "https://shop.example/details?id=", "moreAppsLink": "https://shop.example/dev"}})");
    // Values unlike the defaults go in first, so the checks prove that setDefaults() wrote them.
    GameConstants::activeLevel = 17;
    GameConstants::score = 99;
    GameConstants::setDefaults();
    EXPECT_EQ(GameConstants::activeLevel, 1);
    EXPECT_EQ(GameConstants::score, 0);
    EXPECT_TRUE(GameConstants::showBanner);
    EXPECT_FALSE(GameConstants::policyPanelOn);
    // The page address and the package name are joined as they stand, with nothing put between
    // them. The settings have to be loaded before setDefaults(), which builds the links.
    EXPECT_EQ(GameConstants::rateUsLink, "https://shop.example/details?id=org.example.game");
    EXPECT_EQ(GameConstants::moreAppsLink, "https://shop.example/dev");
    EXPECT_EQ(GameConstants::car3, "car3");
    // Empties the settings for later tests. The links already built stay as they are until the
    // next setDefaults().
    engine::Settings::loadText("settings.json", "{}");
}

TEST(GameConstants, EveryFieldIsReachableByName) {
    testing_support::TestGame t;
    GameConstants::setDefaults();
    // Looks the class up by its name as text, the way data rather than code would refer to it.
    const auto* target = engine::Registry::instance().findStatic("GameConstants");
    ASSERT_NE(target, nullptr);
    const engine::FieldInfo* level = target->type->field("activeLevel");
    ASSERT_NE(level, nullptr);
    std::string error;
    // The fields are static, so get and set take a null object.
    ASSERT_TRUE(level->set(nullptr, engine::Value(12), error)) << error;
    EXPECT_EQ(GameConstants::activeLevel, 12);
    // The first 12 characters cover the first three entries, enough to show that a table reads as
    // a list.
    EXPECT_EQ(engine::toText(target->type->field("threeStar")->get(nullptr)).substr(0, 12), "[14, 12, 12,");
    // A set can also be refused, which it reports by returning false.
    EXPECT_FALSE(target->type->field("privacy")->set(nullptr, engine::Value(std::string("x")), error));
    // Undoes the level of 12 set above, which would otherwise outlast this test.
    GameConstants::setDefaults();
}

}  // namespace
