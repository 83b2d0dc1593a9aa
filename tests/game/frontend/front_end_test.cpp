// The front-end screens on their shipped scenes: first-run defaults, the Play timeline, the back
// key, level locks, the gun shop's purchases and browsing, the daily reward's credit and the one
// music object.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/kit/daily_rewards.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"
#include "game/frontend/character_selection.h"
#include "game/frontend/daily_reward_script.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/level_stars.h"
#include "game/frontend/main_menu.h"
#include "game/frontend/vehicle_selection.h"
#include "game/state/game_constants.h"
#include "tests/support/test_env.h"

using game::GameConstants;

namespace {

// Counts engine log lines equal to a text.
class LogCount {
  public:
    // The sink is handed `this`, so the object has to stay where it was built. Lines logged before
    // it exists are not counted, which is why tests create it ahead of the step they watch.
    explicit LogCount(std::string text) : text_(std::move(text)) {
        id_ = engine::Log::addSink([this](engine::LogLevel, const std::string& line) {
            // The whole line must match: a longer line that merely contains the text adds nothing.
            if (line == text_) ++count;
        });
    }
    // The sink still points at this object, so it has to go first; otherwise the next log line
    // would write into a dead counter.
    ~LogCount() { engine::Log::removeSink(id_); }
    int count = 0;

  private:
    std::string text_;
    int id_;
};

// Gives each test its own game in `t`. GameConstants is static and outlives that game, so SetUp
// puts it back to its defaults; without that, a level or rifle picked in one test would leak into
// the next.
class FrontEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        t.useShippedAssets();
        GameConstants::setDefaults();
    }
    engine::PreferenceStore& prefs() { return t.game().prefs(); }
    // Loads at once and runs one frame, so tests look at a screen that has already had a frame of
    // its own. Preferences belong to the game, not to the scene, so they carry over from one open
    // to the next within a test.
    void open(const std::string& scene) {
        ASSERT_TRUE(t.game().loadSceneNow(scene));
        t.frames(1);
    }
    // Looks an object up by its path from the scene root. Objects that are switched off are found
    // too, which the checks on hidden panels and locks rely on.
    engine::SceneObject& at(const std::string& path) {
        engine::SceneObject* o = t.scene().find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The reference belongs to the scene now loaded, so tests that open a scene in a loop fetch it
    // again each round.
    template <class T>
    T& screen() {
        T* s = t.scene().findObjectOfType<T>(true);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    testing_support::TestGame t;
};

TEST_F(FrontEnd, MainMenuSeedsOnlyMissingProgress) {
    struct Case {
        bool savedCoins;
        int coins, expectCoins;
    };
    // A missing balance becomes 100, but a saved 0 stays 0: a player who has spent everything must
    // not be topped up. The seeding therefore has to depend on the key being absent, not on the
    // balance being zero.
    for (const Case& c : {Case{false, 0, 100}, Case{true, 0, 0}, Case{true, 350, 350}}) {
        // The menu opened in the previous round has already written both keys, so they are cleared
        // before each case.
        prefs().remove(GameConstants::unlockedLevels);
        prefs().remove(GameConstants::currency);
        if (c.savedCoins) prefs().setInt(GameConstants::currency, c.coins);
        open("MainMenu");
        // The fallback of -1 tells a key that was never written from one that holds a real value.
        EXPECT_EQ(prefs().getInt(GameConstants::unlockedLevels, -1), 1);
        EXPECT_EQ(prefs().getInt(GameConstants::currency, -1), c.expectCoins) << c.coins;
        EXPECT_TRUE(t.game().app().screenNeverSleeps());
    }
}

TEST_F(FrontEnd, PlayPressedTwiceAsksForTwoInterstitialsAndLoadsOnce) {
    open("MainMenu");
    LogCount asked("Interstitial Ad Not Ready...");
    // Both presses go to the same menu object, three frames apart, and each starts its own delayed
    // steps: first the request for an ad, later the load.
    auto& menu = screen<game::MainMenu>();
    menu.toLevelSelection();
    t.frames(3);
    menu.toLevelSelection();
    EXPECT_TRUE(at("Menu/Loading").activeSelf());
    // Time is counted from the second press: nothing at 1.4 s, both requests made by 1.6 s, and
    // the new scene in place by 3.1 s (1.4 + 0.2 + 1.5).
    t.seconds(1.4);
    EXPECT_EQ(asked.count, 0);
    t.seconds(0.2);
    EXPECT_EQ(asked.count, 2);
    EXPECT_EQ(t.scene().name(), "MainMenu");
    t.seconds(1.5);
    ASSERT_EQ(t.scene().name(), "LevelSelection");
    // The scene object is remembered as well as its name, because a second load would bring in
    // another scene also called LevelSelection.
    const engine::Scene* levels = &t.scene();
    // The second press's load was pending on the replaced menu: it never runs.
    t.seconds(2);
    EXPECT_EQ(&t.scene(), levels);
    EXPECT_EQ(asked.count, 2);
}

TEST_F(FrontEnd, BackKeyOpensTheExitPanelOnlyOnceConsentIsOutOfTheWay) {
    open("MainMenu");
    LogCount asked("Interstitial Ad Not Ready...");
    engine::Input& in = engine::Input::of(t.game());
    engine::SceneObject& exitPanel = at("Menu/ExitPanel");
    struct Case {
        bool policyPanelOn;
        bool opens;
    };
    int requests = 0;
    // While the flag is false the key does nothing; once it is true the panel opens. The true case
    // runs twice to show that each opening asks for an ad again, so the expected totals are 0, 1
    // and 2.
    for (const Case& c : {Case{false, false}, Case{true, true}, Case{true, true}}) {
        GameConstants::policyPanelOn = c.policyPanelOn;
        // Closed again each round, or the last case would find the panel still open from the one
        // before.
        exitPanel.setActive(false);
        in.setButton("Back", true);
        t.frames(1);
        EXPECT_FALSE(exitPanel.activeSelf()) << "opens on release only";
        in.setButton("Back", false);
        t.frames(1);
        // The running total grows by one for a case that opens the panel and by nothing otherwise,
        // matching a log counter that is never reset.
        requests += c.opens;
        EXPECT_EQ(exitPanel.activeSelf(), c.opens);
        EXPECT_EQ(asked.count, requests);
    }
}

TEST_F(FrontEnd, LevelSelectionOpensTheSavedLevelsOnly) {
    struct Case {
        bool saved;
        int unlocked;
        int openLocks;
    };
    // With nothing saved, level 1 is open. A saved 99 goes past the 40 buttons and simply opens
    // them all.
    for (const Case& c : {Case{false, 0, 1}, Case{true, 5, 5}, Case{true, 40, 40}, Case{true, 99, 40}}) {
        if (c.saved)
            prefs().setInt(GameConstants::unlockedLevels, c.unlocked);
        else
            prefs().remove(GameConstants::unlockedLevels);
        open("LevelSelection");
        int open = 0;
        for (int level = 1; level <= 40; ++level) {
            const bool hidden = !at("Menu/Grid/Level" + std::to_string(level) + "/Lock").activeSelf();
            // Checking each lock, and not just the total, proves that the open levels are an
            // unbroken run from level 1.
            EXPECT_EQ(hidden, level <= c.openLocks) << "level " << level << " with " << c.unlocked;
            open += hidden;
        }
        EXPECT_EQ(open, c.openLocks);
    }
}

TEST_F(FrontEnd, ALockedLevelShowsThePanelAndKeepsTheLevel) {
    // With no saved progress only level 1 is open, so level 2 is the first locked one. With no
    // saved rifle the screen falls back to rifle 1, which the log line and activeCharacter both
    // show.
    prefs().remove(GameConstants::unlockedLevels);
    prefs().remove(GameConstants::lastActiveGun);
    LogCount gun("LevelStart Gun Selected : 1");
    open("LevelSelection");
    EXPECT_EQ(gun.count, 1);
    EXPECT_EQ(GameConstants::activeCharacter, 1);
    // 7 is neither the level tried nor the one that is open, so any write to activeLevel would
    // show.
    GameConstants::activeLevel = 7;
    screen<game::LevelSelection>().selectLevel(2);
    EXPECT_TRUE(at("Menu/LockedPanel").activeSelf());
    EXPECT_EQ(GameConstants::activeLevel, 7);
    // A load requested by mistake would have these frames to take effect.
    t.frames(5);
    EXPECT_EQ(t.scene().name(), "LevelSelection");
}

TEST_F(FrontEnd, LevelButtonsShowTheBestStarsOfOpenLevels) {
    prefs().setInt(GameConstants::unlockedLevels, 3);
    prefs().setInt("stars1", 3);
    prefs().setInt("stars2", 1);
    open("LevelSelection");
    struct Case {
        int level;
        bool shown;
        int stars;
    };
    // Level 3 is open but has no stars saved, so its row shows with none earned; level 4 is
    // locked, so its row is hidden.
    for (const Case& c : {Case{1, true, 3}, Case{2, true, 1}, Case{3, true, 0}, Case{4, false, 0}}) {
        engine::SceneObject& row = at("Menu/Grid/Level" + std::to_string(c.level) + "/Stars");
        EXPECT_EQ(row.activeSelf(), c.shown) << c.level;
        EXPECT_EQ(row.getComponent<game::LevelStars>()->earned(), c.stars) << c.level;
    }
}

TEST_F(FrontEnd, PickingAnOpenLevelLoadsTheGameThroughTheProgressBar) {
    prefs().setInt(GameConstants::unlockedLevels, 4);
    open("LevelSelection");
    auto& levels = screen<game::LevelSelection>();
    levels.selectLevel(3);
    EXPECT_EQ(GameConstants::activeLevel, 3);
    EXPECT_TRUE(at("Menu/Loading").activeSelf());
    ASSERT_NE(levels.async, nullptr);
    // The load is spread over a number of frames that is not fixed, so this waits for the scene to
    // change and gives up after 600 frames. `levels` belongs to the replaced scene afterwards and
    // is not used again.
    for (int i = 0; i < 600 && t.scene().name() != "GamePlay"; ++i) t.frames(1);
    EXPECT_EQ(t.scene().name(), "GamePlay");
}

TEST_F(FrontEnd, ShopBuysARifleOnlyWithEnoughCoins) {
    struct Case {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // The price is 1500. Exactly that much buys the rifle and leaves 0, one coin less is refused
    // and costs nothing, and 12500 leaves 11000.
    for (const Case& c : {Case{1500, true, 0}, Case{1499, false, 1499}, Case{12500, true, 11000}}) {
        prefs().setInt(GameConstants::currency, c.coins);
        // This key records that rifle 2 is owned. It is removed so that a purchase in one case
        // does not make the rifle already owned in the next.
        prefs().remove(GameConstants::car1);
        prefs().setInt(GameConstants::lastActiveGun, 1);  // opens on rifle 2
        open("CharacterSelection");
        auto& shop = screen<game::CharacterSelection>();
        // The saved choice counts from 0 and currentCharacter from 1, so a saved 1 opens the shop
        // on rifle 2.
        ASSERT_EQ(shop.currentCharacter, 2);
        EXPECT_TRUE(at("Menu/AllGuns/Buy").activeSelf());
        EXPECT_EQ(at("Menu/AllGuns/CostBar/Cost").getComponent<engine::Label>()->text, "1,500");
        shop.buyVehicle();
        EXPECT_EQ(prefs().has(GameConstants::car1), c.bought) << c.coins;
        EXPECT_EQ(prefs().getInt(GameConstants::currency, -1), c.coinsAfter);
        EXPECT_EQ(at("Menu/CompletionPanel").activeSelf(), c.bought);
        EXPECT_EQ(at("Menu/NotEnoughPanel").activeSelf(), !c.bought);
        // The rifle view gives way to a result panel whether the purchase succeeded or was
        // refused.
        EXPECT_FALSE(at("Menu/AllGuns").activeSelf());
        // The rifle just bought reads as open at once, not only once browsed away and back.
        EXPECT_EQ(at("Menu/AllGuns/CostBar/Cost").getComponent<engine::Label>()->text,
                  c.bought ? "Unlocked" : "1,500");
        t.frames(3);
        EXPECT_EQ(at("Menu/Coins/Text").getComponent<engine::Label>()->text,
                  game::CharacterSelection::formatCoins(c.coinsAfter));
    }
}

// A child buys rifle 2 over and over, from 1500 coins and rifle 1 chosen each time, and is killed
// at a random moment. Saved in two writes, a kill between them left the choice on rifle 2 with
// rifle 2 not owned (and its coins unspent); in one, the disk holds the purchase whole or not at
// all.
TEST(ShopSave, AKillNeverLeavesTheChoiceOnARifleNotOwned) {
    // All rounds share this folder, so each child starts from whatever the killed one before it
    // left on disk.
    testing_support::TempDir dir;
    // The fixed seed makes the generator give the same sequence of numbers on every run.
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        const std::vector<int> bought =
            testing_support::killMidWork(rng, std::chrono::microseconds(3000), [&](const auto& report) {
                GameConstants::setDefaults();
                testing_support::TestGame t(1, dir.path());
                t.useShippedAssets();
                // _exit ends the child at once, without running the exit handlers it shares with
                // the test process.
                if (!t.game().loadSceneNow("CharacterSelection")) _exit(3);
                t.frames(1);
                auto* shop = t.scene().findObjectOfType<game::CharacterSelection>();
                engine::PreferenceStore& prefs = t.game().prefs();
                // The loop has no end of its own: the child works until it is killed.
                for (int n = 0;; ++n) {
                    prefs.setInt(GameConstants::currency, 1500);
                    prefs.setInt(GameConstants::car1, 0);
                    prefs.setInt(GameConstants::lastActiveGun, 0);
                    // All three values go to disk in one save before each purchase, so the
                    // starting state is itself whole: 1500 coins, rifle 2 not owned, rifle 1
                    // chosen.
                    if (!prefs.save()) _exit(4);
                    shop->currentCharacter = 1;
                    shop->nextCar();  // rifle 2, locked: nothing saved
                    shop->buyVehicle();
                    report(n);
                }
            });
        // A round in which no purchase was reported would prove nothing about the save.
        ASSERT_FALSE(bought.empty()) << "round " << round;

        // A new store reads the file as the dead child left it. Only two states are allowed:
        // owned, choice 1 and 0 coins, or not owned, choice 0 and 1500 coins.
        engine::PreferenceStore disk(dir.path() / "prefs.json");
        const bool owned = disk.getInt(GameConstants::car1) == 1;
        EXPECT_EQ(disk.getInt(GameConstants::lastActiveGun), owned ? 1 : 0) << "round " << round;
        EXPECT_EQ(disk.getInt(GameConstants::currency), owned ? 0 : 1500) << "round " << round;
    }
}

TEST_F(FrontEnd, ShopBrowsingWrapsAndSavesOnlyOpenRifles) {
    prefs().remove(GameConstants::lastActiveGun);
    prefs().setInt(GameConstants::car2, 1);  // rifle 3 owned
    open("CharacterSelection");
    auto& shop = screen<game::CharacterSelection>();
    EXPECT_EQ(shop.currentCharacter, 1);
    // Opening the shop writes the default choice itself: the key was removed just before, and 0
    // stands for rifle 1.
    EXPECT_EQ(prefs().getInt(GameConstants::lastActiveGun, -1), 0);
    struct Step {
        bool next;
        int shows;
        int saved;
    };
    // 1 -> 5 (locked) -> 4 (locked) -> 5 -> 1 -> 2 (locked) -> 3 (owned) -> 2.
    const Step steps[] = {{false, 5, 0}, {false, 4, 0}, {true, 5, 0}, {true, 1, 0},
                          {true, 2, 0},  {true, 3, 2},  {false, 2, 2}};
    // Browsing wraps at both ends, and the rifle on show becomes the active one even when locked.
    // The saved choice moves only on an open rifle: it turns 2 on reaching rifle 3 and stays 2 on
    // stepping back to locked rifle 2.
    for (const Step& s : steps) {
        s.next ? shop.nextCar() : shop.prevCar();
        EXPECT_EQ(shop.currentCharacter, s.shows);
        EXPECT_EQ(GameConstants::activeCharacter, s.shows);
        EXPECT_EQ(prefs().getInt(GameConstants::lastActiveGun, -1), s.saved) << "on rifle " << s.shows;
        EXPECT_TRUE(at("Showcase/Rifle" + std::to_string(s.shows)).activeSelf());
    }
}

TEST_F(FrontEnd, VehicleArrowsAndACarriedInRifleNumber) {
    GameConstants::activeCharacter = 4;
    open("VehicleSelection");
    auto& garage = screen<game::VehicleSelection>();
    EXPECT_EQ(garage.currentCar, 4);
    // Rifle 4 carried in: the scene's own car and name stay until an arrow is pressed.
    EXPECT_TRUE(at("Cars/LargeCar").activeSelf());
    EXPECT_FALSE(at("Cars/SmallCar").activeSelf());
    struct Case {
        int from;
        bool next;
        int to;
        const char* name;
    };
    // There are two cars, yet the number carried in can be higher. Next goes from 1 to 2 and from
    // anything else here back to 1; previous counts down and stops at 1 without wrapping. From 4
    // it reaches 3, which has no car, so no name is checked.
    for (const Case& c : {Case{4, false, 3, nullptr}, Case{4, true, 1, "Luxury Saloon"},
                          Case{1, true, 2, "HunchBack Coupe"}, Case{2, true, 1, "Luxury Saloon"},
                          Case{2, false, 1, "Luxury Saloon"}, Case{1, false, 1, "Luxury Saloon"}}) {
        garage.currentCar = c.from;
        c.next ? garage.nextCar() : garage.prevCar();
        EXPECT_EQ(garage.currentCar, c.to) << c.from << (c.next ? " next" : " prev");
        t.frames(1);
        if (c.name) {
            EXPECT_EQ(at("Menu/NameBar/CarName").getComponent<engine::Label>()->text, c.name);
            EXPECT_EQ(at("Cars/LargeCar").activeSelf(), c.to == 1);
            EXPECT_EQ(at("Cars/SmallCar").activeSelf(), c.to == 2);
        }
    }
    garage.currentCar = 2;
    // Leaving the garage is what hands the chosen car over to activeCharacter.
    garage.toLevelSelection();
    EXPECT_EQ(GameConstants::activeCharacter, 2);
}

TEST(SceneFade, FadesInAtOnceAndOutSlowlyWithoutEverFinishing) {
    for (bool fadeIn : {true, false}) {
        testing_support::TestGame t;
        t.writeScene("Fade", std::string(R"({"objects": [{"name": "Fade", "components": [{"type": "Canvas"},
            {"type": "DoneSceneFadeInOut", "image": "Fade/Overlay", "toggleFade": )") +
                                 (fadeIn ? "true" : "false") + R"(}], "children": [{"name": "Overlay",
            "components": [{"type": "Picture", "color": [0.2, 0.4, 0.6, 1]}]}]}]})");
        ASSERT_TRUE(t.game().loadSceneNow("Fade"));
        auto* picture = t.scene().find("Fade/Overlay")->getComponent<engine::Picture>();
        // Made transparent in its own colour.
        EXPECT_FLOAT_EQ(picture->color.a, 0);
        EXPECT_FLOAT_EQ(picture->color.b, 0.6f);
        t.frames(1);
        // A fade in starts from an overlay that is already transparent, so a single frame finishes
        // it: the picture turns black and is switched off.
        if (fadeIn) {
            EXPECT_FALSE(picture->isEnabled());
            EXPECT_FLOAT_EQ(picture->color.b, 0);
            continue;
        }
        float last = picture->color.a;
        EXPECT_GT(last, 0);
        // 0.04 of the rest a second: after 75 s still short of black.
        t.seconds(75);
        EXPECT_TRUE(picture->isEnabled());
        EXPECT_GT(picture->color.a, last);
        // Closing 0.04 of the remaining gap each second leaves exp(-3), about 0.05, after 75 s, so
        // alpha is near 0.95.
        EXPECT_NEAR(picture->color.a, 1 - std::exp(-0.04 * 75), 0.01);
        EXPECT_LT(picture->color.a, 0.96f);
    }
}

TEST(CoinText, GroupsThousandsWithCommas) {
    struct Case {
        int coins;
        const char* text;
    };
    // 999 and 1000 sit on either side of the first comma. The minus sign is not counted as a digit
    // when grouping, so -1500 gives "-1,500".
    for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"},
                          Case{12500, "12,500"}, Case{1234567, "1,234,567"}, Case{-1500, "-1,500"}})
        EXPECT_EQ(game::CharacterSelection::formatCoins(c.coins), c.text);
}

TEST_F(FrontEnd, TheBackKeyClosesThePanelOnTopOrGoesBackAsTheBackButtonDoes) {
    struct Case {
        const char* scene;
        const char* panel;  // put up first, or none
        bool closes;        // the panel goes (else it keeps the key to itself)
        const char* leadsTo;
    };
    const Case cases[] = {
        {"LevelSelection", "Menu/LockedPanel", true, "LevelSelection"},
        {"LevelSelection", "Menu/Loading", false, "LevelSelection"},
        {"LevelSelection", nullptr, false, "MainMenu"},
        {"CharacterSelection", "Menu/NotEnoughPanel", true, "CharacterSelection"},
        {"CharacterSelection", "Menu/CompletionPanel", true, "CharacterSelection"},
        {"CharacterSelection", nullptr, false, "MainMenu"},
        {"ModeSelection", nullptr, false, "MainMenu"},
        {"VehicleSelection", nullptr, false, "MainMenu"},
    };
    // The panels are found as the player sees them: by what the UI draws on top.
    t.game().addSubsystem(std::make_unique<engine::UiSystem>(t.game(), nullptr));
    // A result panel closes and the screen stays; the loading panel stays up and swallows the key;
    // with no panel the key leads back to the main menu.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + (c.panel ? c.panel : "bare"));
        open(c.scene);
        if (c.panel) at(c.panel).setActive(true);
        engine::Input::of(t.game()).tap("Back");
        t.frames(3);
        EXPECT_EQ(t.scene().name(), c.leadsTo);
        // The panel can only be looked up while its own scene is still loaded.
        if (c.panel && t.scene().name() == c.scene) {
            EXPECT_EQ(at(c.panel).activeSelf(), !c.closes);
        }
    }
}

TEST_F(FrontEnd, DailyRewardCreditsEveryClaimOntoTheBalance) {
    open("MainMenu");
    auto& payer = screen<game::DailyRewardScript>();
    // A missing balance counts as 0, so the first claim leaves 1500 and the second adds 1800 to
    // make 3300.
    prefs().remove(GameConstants::currency);
    payer.OnClaimPrizeDailyRewards(1);
    EXPECT_EQ(prefs().getInt(GameConstants::currency, -1), 1500);
    payer.OnClaimPrizeDailyRewards(3);
    EXPECT_EQ(prefs().getInt(GameConstants::currency, -1), 3300);
    EXPECT_EQ(at("Menu/DailyReward/Box/Cash").getComponent<engine::Label>()->text, "3300");
    // Both were written to disk.
    EXPECT_EQ(engine::PreferenceStore(prefs().file()).getInt(GameConstants::currency, -1), 3300);
}

TEST_F(FrontEnd, TheDailyRewardPaysOnAMainMenuLoadedAgain) {
    open("MainMenu");
    // The menu is replaced by a second copy of itself. The claim must then reach the payer in the
    // new scene, not the one that went with the old.
    t.game().loadScene("MainMenu");
    t.frames(2);
    t.seconds(1.1);
    engine::DailyRewards* calendar = engine::DailyRewards::instance();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(at("Menu/DailyReward").activeSelf());
    // Read before claiming, since the menu may already have put starting coins in.
    const int before = prefs().getInt(GameConstants::currency, 0);
    EXPECT_TRUE(calendar->claim());
    EXPECT_EQ(prefs().getInt(GameConstants::currency, 0), before + 1500);
}

TEST_F(FrontEnd, OneMusicObjectPlaysOnAcrossScenes) {
    open("MainMenu");
    engine::SceneObject* music = t.scene().findWithTag("Music");
    ASSERT_NE(music, nullptr);
    // A lowered volume that has to be back at full on this same object once the tour returns to
    // the main menu.
    music->getComponent<engine::AudioSource>()->volume = 0.15f;
    for (const char* scene : {"LevelSelection", "CharacterSelection", "MainMenu"}) {
        t.game().loadScene(scene);
        t.frames(2);
        ASSERT_EQ(t.scene().name(), scene);
        // The count catches a second music object brought in by a scene; comparing pointers
        // catches the first one being swapped for a new one.
        EXPECT_EQ(t.scene().findObjectsWithTag("Music").size(), 1u) << scene;
        EXPECT_EQ(t.scene().findWithTag("Music"), music) << scene;
    }
    EXPECT_FLOAT_EQ(music->getComponent<engine::AudioSource>()->volume, 1.0f);
}

}  // namespace
