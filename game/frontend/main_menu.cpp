#include "game/frontend/main_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/kit/daily_rewards.h"
#include "engine/prefs/preference_store.h"
#include "game/frontend/options_screen.h"
#include "game/frontend/records_screen.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"
#include "services/ads/zarn_ad_handler.h"

namespace game {

using namespace engine;
namespace nav = navigation;

void MainMenu::started() {
    nav::resetTimeAndAudio(game());
    GameConstants::showBanner = true;
    nav::setMusicVolume(*scene(), 1);
    // A new player starts on level 1 with 100 coins; the store flushes these on its own.
    PreferenceStore& prefs = game().prefs();
    // The has() tests protect returning players; without them each visit to the menu would put
    // progress back to level 1 and coins back to 100.
    if (!prefs.has(GameConstants::unlockedLevels)) prefs.setInt(GameConstants::unlockedLevels, 1);
    if (!prefs.has(GameConstants::currency)) prefs.setInt(GameConstants::currency, 100);
    game().app().setScreenNeverSleeps(true);
}

void MainMenu::frame() {
    if (!Input::of(game()).getButtonUp(backButton)) return;
    // The back key that closes the options goes no further.
    if (OptionsScreen::holdsBackKey(*scene())) return;
    // The panel on top closes first: the exit panel, the daily reward. Others (the consent
    // panel, the loading screen) keep the key to themselves. Only the bare menu starts the way
    // out, once the consent panel is out of the way.
    if (SceneObject* top = nav::topPanel(*scene())) {
        DailyRewards* calendar = DailyRewards::instance();
        if (top == exitPanel.get())
            NoResumePlay();
        else if (calendar && top == calendar->window.get())
            calendar->hideWindow();
        return;
    }
    if (GameConstants::policyPanelOn) {
        services::ZarnAdHandler::showExitInterstitial();
        toggleExitScreen(true);
    }
}

void MainMenu::toLevelSelection() {
    nav::click(btnSound);
    nav::show(loading, true);
    callLater("showAd", 1.5f);
}

void MainMenu::showAd() {
    services::ZarnAdHandler::showPlayButtonInterstitial();
    // Leaves the ad time to come up before the scene underneath is replaced.
    callLater("changeScene", 1.5f);
}

void MainMenu::changeScene() {
    nav::load(*this, SceneNames::LevelSelection);
}

void MainMenu::RateUs() {
    nav::click(btnSound);
    game().app().openLink(GameConstants::rateUsLink);
}

void MainMenu::MoreApps() {
    nav::click(btnSound);
    game().app().openLink(GameConstants::moreAppsLink);
}

void MainMenu::Marketing() {
    nav::click(btnSound);
}

void MainMenu::toggleExitScreen(bool val) {
    nav::show(exitPanel, val);
}

void MainMenu::YesExit() {
    game().app().quit();
}

void MainMenu::NoResumePlay() {
    nav::show(exitPanel, false);
}

void MainMenu::toRecords() {
    nav::click(btnSound);
    RecordsScreen::open(*this, SceneNames::MainMenu);
}

void MainMenu::reflect(TypeBuilder<MainMenu>& t) {
    t.field("btnSound", &MainMenu::btnSound)
        .field("exitPanel", &MainMenu::exitPanel)
        .field("loading", &MainMenu::loading)
        .field("backButton", &MainMenu::backButton)
        .method("toLevelSelection", &MainMenu::toLevelSelection)
        .method("toRecords", &MainMenu::toRecords)
        .method("showAd", &MainMenu::showAd)
        .method("changeScene", &MainMenu::changeScene)
        .method("RateUs", &MainMenu::RateUs)
        .method("MoreApps", &MainMenu::MoreApps)
        .method("Marketing", &MainMenu::Marketing)
        .method("toggleExitScreen", &MainMenu::toggleExitScreen)
        .method("YesExit", &MainMenu::YesExit)
        .method("NoResumePlay", &MainMenu::NoResumePlay);
}

}  // namespace game
