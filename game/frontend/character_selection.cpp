/*
 * Runs a shop where rifles are browsed one at a time, bought with coins and chosen for play.
 * Rifles are numbered from 1; rifle 1 needs no purchase, while rifles 2 to 5 have a price and a
 * saved ownership key. Browsing goes through showCurrent, which publishes the number in
 * GameConstants::activeCharacter and then lets showState pick the open or locked look. buyVehicle
 * reads that published number back, so showCurrent must have run first; started sees to this by
 * calling nextCar.
 */
#include "game/frontend/character_selection.h"

#include <cstdlib>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/kit/showcase_camera.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "engine/ui/picture.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/state/scene_names.h"

namespace game {

using namespace engine;
namespace nav = navigation;

namespace {

struct RifleOffer {
    int price;
    const char* costText;
};
// Rifles 2 to 5.
constexpr RifleOffer kOffers[] = {{1500, "1,500"}, {4500, "4,500"}, {6500, "6,500"}, {9500, "9,500"}};

// Guards each lookup by rifle - 2 in this file, so the bounds here must match the length of
// kOffers and of the key table in ownedKey.
bool forSale(int rifle) {
    return rifle >= 2 && rifle <= 5;
}

}  // namespace

int CharacterSelection::price(int rifle) {
    return forSale(rifle) ? kOffers[rifle - 2].price : 0;
}

std::string CharacterSelection::ownedKey(int rifle) {
    // The key numbers run one behind the rifle numbers: rifle 3 takes keys[1], which is car2.
    static const std::string* keys[] = {&GameConstants::car1, &GameConstants::car2, &GameConstants::car3,
                                        &GameConstants::car4};
    return forSale(rifle) ? *keys[rifle - 2] : std::string();
}

std::string CharacterSelection::formatCoins(int coins) {
    // Through a wider type: the most negative int has no positive counterpart.
    const long long value = coins;
    std::string digits = std::to_string(std::llabs(value));
    std::string out;
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1 (6
    // left) and at i = 4 (3 left), giving 1,234,567. The i > 0 test keeps 123 from starting with a
    // comma.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void CharacterSelection::started() {
    // Holds a 0-based index only until nextCar below; from then on currentCharacter is a 1-based
    // rifle number.
    currentCharacter = game().prefs().getInt(GameConstants::lastActiveGun, 0);
    Log::info("last Gun Start : " + std::to_string(currentCharacter));
    // Turns the 0-based saved choice into the same rifle's number and shows it.
    nextCar();
    // The shop leaves the time scale as it finds it.
    AudioSystem::of(game()).setPaused(false);
}

// Polls the stored balance, so buyVehicle need not touch this label after it takes the price.
void CharacterSelection::physicsStep() {
    if (Label* l = coinsText.get()) l->text = formatCoins(game().prefs().getInt(GameConstants::currency, 0));
}

void CharacterSelection::nextCar() {
    nav::click(btnSound);
    // Round from the last model to the first; a number outside the models (the saved choice
    // may hold any int, and the top of int + 1 wrapped) starts again at the first too.
    const int count = static_cast<int>(characters.size());
    // With five models 4 becomes 5, and 5 or a stray 9 becomes 1. The range is checked before
    // adding, so + 1 cannot overflow.
    currentCharacter = currentCharacter >= 0 && currentCharacter < count ? currentCharacter + 1 : 1;
    showCurrent();
}

void CharacterSelection::prevCar() {
    nav::click(btnSound);
    const int count = static_cast<int>(characters.size());
    // The mirror of nextCar: with five models 3 becomes 2, while 1 or a number out of range
    // becomes 5. With no models it gives 0, for which showCurrent finds nothing to show.
    currentCharacter = currentCharacter > 1 && currentCharacter <= count ? currentCharacter - 1 : count;
    showCurrent();
}

void CharacterSelection::showCurrent() {
    for (const Ref<SceneObject>& c : characters) nav::show(c, false);
    const size_t index = static_cast<size_t>(currentCharacter - 1);
    SceneObject* shown =
        currentCharacter >= 1 && index < characters.size() ? characters[index].get() : nullptr;
    if (shown) shown->setActive(true);
    if (SceneObject* cam = mainCam.get())
        if (ShowcaseCamera* orbit = cam->getComponent<ShowcaseCamera>()) orbit->setTarget(shown);
    // Published for a locked rifle too, since buyVehicle takes the rifle to buy from here.
    // LevelSelection::started sets it afresh from the saved choice.
    GameConstants::activeCharacter = currentCharacter;
    if (currentCharacter == 2) Log::info("next 2");
    showState();
}

void CharacterSelection::showUnlocked() {
    if (Label* cost = costTxt.get()) cost->text = "Unlocked";
    showOpen();
}

void CharacterSelection::showOpen() {
    nav::show(lockImg, false);
    nav::show(selectBtn, true);
    nav::show(unlockBtn, false);
}

// Three cases: rifle 1, or one whose key holds 1, is open and becomes the saved choice; another
// rifle with a price shows its cost, the lock and the unlock button, and leaves the saved choice
// alone; a number outside 1 to 5 gets the open look without being saved.
void CharacterSelection::showState() {
    const int r = currentCharacter;
    if (r == 1 || (forSale(r) && game().prefs().getInt(ownedKey(r), 0) == 1)) {
        showUnlocked();
        gunSelected();
    } else if (forSale(r)) {
        if (Label* cost = costTxt.get()) {
            cost->object().setActive(true);
            cost->text = kOffers[r - 2].costText;
        }
        nav::show(lockImg, true);
        nav::show(selectBtn, false);
        nav::show(unlockBtn, true);
    } else {
        showOpen();
    }
}

void CharacterSelection::gunSelected() {
    rememberChoice();
    game().prefs().save();
}

void CharacterSelection::rememberChoice() {
    PreferenceStore& prefs = game().prefs();
    // Back to the 0-based form that started reads: rifle 3 is stored as 2. saturatingAdd keeps the
    // subtraction from wrapping at the lowest int.
    prefs.setInt(GameConstants::lastActiveGun, saturatingAdd(currentCharacter, -1));
    Log::info("last Gun : " + std::to_string(prefs.getInt(GameConstants::lastActiveGun, 0)));
}

void CharacterSelection::buyVehicle() {
    const int r = GameConstants::activeCharacter;
    PreferenceStore& prefs = game().prefs();
    const int p = price(r);
    // forSale has to be tested as well, since price gives 0 for other rifles and a balance of 0 or
    // more would cover that. With 5,000 coins, rifle 3 at 4,500 passes and leaves 500.
    if (forSale(r) && prefs.getInt(GameConstants::currency, 0) >= p) {
        const std::string key = ownedKey(r);
        // Leaves before anything is written, so a second press does not charge for an owned rifle
        // again.
        if (prefs.getInt(key, 0) == 1) return;
        // The choice, the rifle and the price go to disk in one write: saved apart, a kill
        // between them left the choice on a rifle not owned.
        rememberChoice();
        prefs.setInt(key, 1);
        toggleCompletePanel(true);
        if (Label* t = completeTxt.get()) t->text = "You have successfully unlocked this Gun !!";
        prefs.setInt(GameConstants::currency, prefs.getInt(GameConstants::currency, 0) - p);
        prefs.save();
        // Not showState, which would go on to gunSelected and save a second time.
        showUnlocked();
    } else {
        toggleNotEnoughPanel(true);
    }
}

void CharacterSelection::frame() {
    // The back key closes the message on top as its button does, or goes back as Back does.
    if (!nav::backReleased(game())) return;
    // With some other panel on top none of the branches fits, and the key does nothing here.
    if (nav::onTop(*scene(), completionPanel))
        toggleCompletePanel(false);
    else if (nav::onTop(*scene(), notEnoughPanel))
        toggleNotEnoughPanel(false);
    else if (!nav::topPanel(*scene()))
        toMainMenu();
}

void CharacterSelection::toggleCompletePanel(bool var) {
    nav::show(completionPanel, var);
    nav::show(allGuns, !var);
}

void CharacterSelection::toggleCompletionPanel(bool val) {
    nav::show(lockImg, !val);
    nav::show(completionPanel, val);
    nav::show(allGuns, !val);
}

// The lock and the guns take the opposite state to the panel. The message is set only when opening
// on rifle 2 to 5; otherwise the label keeps its text.
void CharacterSelection::toggleNotEnoughPanel(bool val) {
    nav::show(lockImg, !val);
    if (val && forSale(currentCharacter))
        if (Label* t = notEnoughTxt.get()) t->text = "This Gun is Locked ";
    nav::show(notEnoughPanel, val);
    nav::show(allGuns, !val);
}

// Uses the opposite sprite indices to LevelSelection::activeLevel, which gives the weapon picture
// 0 and the levels picture 1.
void CharacterSelection::activeScene() {
    nav::showSprite(weaponUi, weaponsprites, 1);
    nav::showSprite(levelsUi, levelsSprites, 0);
}

void CharacterSelection::toLevelSelection() {
    GameConstants::activeCharacter = currentCharacter;
    nav::click(btnSound);
    nav::load(*this, SceneNames::LevelSelection);
}

void CharacterSelection::toGamePlay() {
    nav::show(loading, true);
    GameConstants::activeCharacter = currentCharacter;
    nav::click(btnSound);
    nav::load(*this, SceneNames::GamePlay);
}

void CharacterSelection::toMainMenu() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::MainMenu);
}

void CharacterSelection::toModeSelection() {
    nav::click(btnSound);
    nav::load(*this, SceneNames::ModeSelection);
}

void CharacterSelection::reflect(TypeBuilder<CharacterSelection>& t) {
    using C = CharacterSelection;
    t.field("btnSound", &C::btnSound)
        .field("loading", &C::loading)
        .field("mainCam", &C::mainCam)
        .field("characters", &C::characters)
        .field("lockImg", &C::lockImg)
        .field("costTxt", &C::costTxt)
        .field("notEnoughTxt", &C::notEnoughTxt)
        .field("completeTxt", &C::completeTxt)
        .field("coinsText", &C::coinsText)
        .field("selectBtn", &C::selectBtn)
        .field("unlockBtn", &C::unlockBtn)
        .field("completionPanel", &C::completionPanel)
        .field("notEnoughPanel", &C::notEnoughPanel)
        .field("allGuns", &C::allGuns)
        .field("currentCharacter", &C::currentCharacter)
        .field("weaponsprites", &C::weaponsprites)
        .field("weaponUi", &C::weaponUi)
        .field("levelsSprites", &C::levelsSprites)
        .field("levelsUi", &C::levelsUi)
        .method("nextCar", &C::nextCar)
        .method("prevCar", &C::prevCar)
        .method("buyVehicle", &C::buyVehicle)
        .method("gunSelected", &C::gunSelected)
        .method("toggleCompletePanel", &C::toggleCompletePanel)
        .method("toggleCompletionPanel", &C::toggleCompletionPanel)
        .method("toggleNotEnoughPanel", &C::toggleNotEnoughPanel)
        .method("activeScene", &C::activeScene)
        .method("toLevelSelection", &C::toLevelSelection)
        .method("toGamePlay", &C::toGamePlay)
        .method("toMainMenu", &C::toMainMenu)
        .method("toModeSelection", &C::toModeSelection);
}

}  // namespace game
