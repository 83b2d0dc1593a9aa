/*
 * Opens the level buttons up to the saved progress and starts a chosen level. selectLevel checks
 * the lock, stores the number in GameConstants::activeLevel and hands over to LoadScreen, whose
 * routine loads the gameplay scene while moving the progress bar. Before that, started has set
 * GameConstants::activeCharacter from the saved rifle. Other buttons lead straight to their scenes
 * through navigation.
 */
#include "game/frontend/level_selection.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/picture.h"
#include "engine/ui/slider.h"
#include "game/frontend/records_screen.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"
#include "services/ads/zarn_ad_handler.h"

namespace game {

using namespace engine;
namespace nav = navigation;

void LevelSelection::started() {
    // The saved choice is a rifle's index; one outside the rifles (a file edited by hand, or
    // the top of int, which + 1 wrapped) means the starting rifle.
    const int saved = game().prefs().getInt(GameConstants::lastActiveGun, 0);
    // The index is 0-based and activeCharacter 1-based: 2 gives rifle 3. Testing the range before
    // adding keeps + 1 from overflowing.
    GameConstants::activeCharacter = saved >= 0 && saved < GameConstants::kRifleCount ? saved + 1 : 1;
    Log::info("LevelStart Gun Selected : " + std::to_string(GameConstants::activeCharacter));
    checkLevelsAreLocked();
    // The player may come from a paused or failed level.
    nav::resetTimeAndAudio(game());
    services::ZarnAdHandler::showBanner();
}

int LevelSelection::unlocked() const {
    return game().prefs().getInt(GameConstants::unlockedLevels, 1);
}

void LevelSelection::checkLevelsAreLocked() {
    const int open = unlocked();
    // With 3 levels open, indices 0 to 2 lose their overlay, which are levels 1 to 3. Overlays are
    // only hidden here, not put back. The signed cast keeps a negative saved value from turning
    // into a huge unsigned one and opening the lot.
    for (size_t i = 0; i < locks.size(); ++i)
        if (static_cast<long long>(i) < open) nav::show(locks[i], false);
}

// True means the level is open, in spite of the name: with 5 unlocked, 5 gives true and 6 gives
// false. A refusal also brings up the locked panel, so this is not a plain query.
bool LevelSelection::checkIfLocked(int leveltoCheck) {
    if (unlocked() >= leveltoCheck) return true;
    nav::show(lockedPanel, true);
    return false;
}

void LevelSelection::selectLevel(int num) {
    nav::click(btnSound);
    // Refused before activeLevel is touched, so pressing a locked level leaves the earlier choice
    // in place.
    if (!checkIfLocked(num)) return;
    GameConstants::activeLevel = num;
    LoadScreen();
}

void LevelSelection::frame() {
    if (!nav::backReleased(game())) return;
    if (nav::onTop(*scene(), lockedPanel))
        lockedPanelOff();
    else if (!nav::topPanel(*scene()))
        toMainMenu();
}

void LevelSelection::lockedPanelOff() {
    nav::show(lockedPanel, false);
}

void LevelSelection::activeLevel() {
    nav::showSprite(weaponUi, weaponsprites, 0);
    nav::showSprite(levelsUi, levelsSprites, 1);
}

void LevelSelection::LoadScreen() {
    nav::show(loading, true);
    startRoutine(loadedScreen());
}

// Takes one step per frame until the load is done: co_await gives control back after each look at
// the progress, without which the loop would hold up the frame. async is a member that shares
// ownership of the load.
Routine LevelSelection::loadedScreen() {
    async = game().loadSceneAsync(SceneNames::GamePlay);
    async->allowSceneActivation = true;
    while (!async->isDone()) {
        if (Slider* bar = loadslider.get()) bar->value = async->progress();
        if (async->progress() == 1.0f) {
            async->allowSceneActivation = true;
            Log::info("1");
        }
        co_await nextFrame();
    }
}

// Leaves activeLevel as it stands and moves no progress bar, unlike selectLevel.
void LevelSelection::toGamePlay() {
    nav::click(btnSound);
    nav::show(loading, true);
    nav::load(*this, SceneNames::GamePlay);
}

void LevelSelection::toCharacterSelection() {
    nav::click(btnSound);
    nav::show(loading, true);
    nav::load(*this, SceneNames::CharacterSelection);
}

void LevelSelection::toVehicleSelection() {
    nav::click(btnSound);
    nav::show(loading, true);
    nav::load(*this, SceneNames::VehicleSelection);
}

void LevelSelection::toModeSelection() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::ModeSelection);
}

void LevelSelection::toMainMenu() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::MainMenu);
}

void LevelSelection::toRecords() {
    nav::click(btnSound);
    RecordsScreen::open(*this, SceneNames::LevelSelection);
}

void LevelSelection::reflect(TypeBuilder<LevelSelection>& t) {
    t.field("btnSound", &LevelSelection::btnSound)
        .field("loading", &LevelSelection::loading)
        .field("locks", &LevelSelection::locks)
        .field("lockedPanel", &LevelSelection::lockedPanel)
        .field("loadslider", &LevelSelection::loadslider)
        .field("weaponsprites", &LevelSelection::weaponsprites)
        .field("weaponUi", &LevelSelection::weaponUi)
        .field("levelsSprites", &LevelSelection::levelsSprites)
        .field("levelsUi", &LevelSelection::levelsUi)
        .method("selectLevel", &LevelSelection::selectLevel)
        .method("checkIfLocked", &LevelSelection::checkIfLocked)
        .method("checkLevelsAreLocked", &LevelSelection::checkLevelsAreLocked)
        .method("lockedPanelOff", &LevelSelection::lockedPanelOff)
        .method("activeLevel", &LevelSelection::activeLevel)
        .method("LoadScreen", &LevelSelection::LoadScreen)
        .method("toGamePlay", &LevelSelection::toGamePlay)
        .method("toCharacterSelection", &LevelSelection::toCharacterSelection)
        .method("toVehicleSelection", &LevelSelection::toVehicleSelection)
        .method("toModeSelection", &LevelSelection::toModeSelection)
        .method("toMainMenu", &LevelSelection::toMainMenu)
        .method("toRecords", &LevelSelection::toRecords);
}

}  // namespace game
