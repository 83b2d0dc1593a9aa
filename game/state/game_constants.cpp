/*
 * Holds one Values record for the process and lets settings, replays and the type registry reach
 * it. The public fields of the class are references into that record, so resetting and restoring
 * assign into it in place and the references stay bound. setDefaults() has to run before the links
 * are read, as they are empty until then.
 */
#include "game/state/game_constants.h"

#include "engine/assets/settings.h"
#include "engine/registry/type_registry.h"

namespace game {

// A function-local static is built on first use, so the references, which are initialised during
// static start-up, find a constructed record whichever source file runs first.
GameConstants::Values& GameConstants::values() {
    static Values v;
    return v;
}

// The copy includes the star tables, so later changes to the record do not reach it.
GameConstants::Values GameConstants::snapshot() {
    return values();
}

void GameConstants::restore(const Values& v) {
    values() = v;
}

void GameConstants::setDefaults() {
    values() = Values{};
    // Has to follow the reset, which empties it, and precede rateUsLink, which is built from it.
    packageName = engine::Settings::string("links.packageName", "com.smallstudio.sniper");
    // The store's details page ends in "details?id=", so the package name completes it.
    rateUsLink =
        engine::Settings::string("links.storeDetailsPage", "https://store.example.com/apps/details?id=") +
        packageName;
    moreAppsLink = engine::Settings::string("links.moreAppsLink",
                                            "https://store.example.com/apps/developer?id=SmallStudio");
}

void GameConstants::registerType() {
    using G = GameConstants;
    engine::Registry::instance().addStatic<G>(
        "GameConstants", [](engine::Game&) { return nullptr; },
        [](engine::TypeBuilder<G>& t) {
            t.staticField("activeLevel", &G::activeLevel)
                .staticField("activeMode", &G::activeMode)
                .staticField("activeCharacter", &G::activeCharacter)
                .staticField("score", &G::score)
                .staticField("oneStar", &G::oneStar)
                .staticField("twoStar", &G::twoStar)
                .staticField("threeStar", &G::threeStar)
                .staticField("isLevelComplete", &G::isLevelComplete)
                .staticField("rateUsCount", &G::rateUsCount)
                .staticField("privacyCount", &G::privacyCount)
                .staticField("policyPanelOn", &G::policyPanelOn)
                .staticField("firstTimeAdCheck", &G::firstTimeAdCheck)
                .staticField("showBanner", &G::showBanner)
                .staticField("packageName", &G::packageName)
                .staticField("rateUsLink", &G::rateUsLink)
                .staticField("moreAppsLink", &G::moreAppsLink);
            // The key names are constants; the console may read them but not change them.
            for (const std::string* key : {&G::unlockedLevels, &G::currency, &G::lastActiveGun, &G::rateUs,
                                           &G::car1, &G::car2, &G::car3, &G::car4, &G::privacy})
                t.constant(key->c_str(), *key);
        });
}

}  // namespace game
