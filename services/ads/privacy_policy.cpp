/*
 * Decides when the scene starts whether the consent panel shows, and turns the player's answer
 * into a start of the ad SDK with or without consent. A saved acceptance is replayed through
 * acceptPolicy; without one, the counters in GameConstants choose whether the panel comes back.
 * The answer methods are registered by name in reflect, and a decline also schedules the banner.
 */
#include "services/ads/privacy_policy.h"

#include "engine/assets/settings.h"
#include "engine/core/application.h"
#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/prefs/preference_store.h"
#include "game/state/game_constants.h"
#include "services/ads/zarn_ad_handler.h"

namespace services {

using game::GameConstants;

void PrivacyPolicy::started() {
    if (game().prefs().getInt(GameConstants::privacy) == 1) {
        GameConstants::policyPanelOn = true;
        acceptPolicy();
        showPanel(false);
    } else if (GameConstants::privacyCount >= 3) {
        GameConstants::policyPanelOn = false;
        togglePrivacyPanel(true);
        // Start the count again, so the panel returns by itself only after three more results.
        GameConstants::privacyCount = 0;
    } else if (GameConstants::firstTimeAdCheck) {
        // Declined earlier in this run: the scene shows the panel for a fresh install, but it
        // comes back only once three level results have been counted.
        showPanel(false);
    }
}

void PrivacyPolicy::showPanel(bool show) {
    if (privacyPanel) privacyPanel->setActive(show);
}

void PrivacyPolicy::acceptPolicy() {
    showPanel(false);
    GameConstants::policyPanelOn = true;
    ZarnAdHandler::initializeSDK(true);
    // Only an acceptance instantiates this object; an unset AnalyticsObj is skipped.
    if (AnalyticsObj) scene()->instantiate(*AnalyticsObj, engine::Vec3{0, 0, 0}, engine::kIdentity);
    game().prefs().setInt(GameConstants::privacy, 1);
    game().prefs().save();
}

void PrivacyPolicy::declinePolicy() {
    showPanel(false);
    ZarnAdHandler::initializeSDK(false);
    engine::PreferenceStore& prefs = game().prefs();
    // Written only to withdraw a saved acceptance; a plain decline leaves the stored preferences
    // untouched.
    if (prefs.getInt(GameConstants::privacy) == 1) {
        prefs.setInt(GameConstants::privacy, 0);
        prefs.save();
    }
    // Runs banner() by name, so renaming that method means changing this string too.
    callLater("banner", 1.5f);
}

void PrivacyPolicy::togglePrivacyPanel(bool val) {
    showPanel(val);
    // The flag is the inverse of the panel here: opening it (val true) sets policyPanelOn to
    // false.
    GameConstants::policyPanelOn = !val;
}

void PrivacyPolicy::visitWebsite() {
    game().app().openLink(privacyLink.empty() ? engine::Settings::string("links.privacyPolicy", "")
                                              : privacyLink);
}

void PrivacyPolicy::banner() {
    ZarnAdHandler::showBanner();
}

void PrivacyPolicy::reflect(engine::TypeBuilder<PrivacyPolicy>& t) {
    t.field("privacyPanel", &PrivacyPolicy::privacyPanel)
        .field("privacyLink", &PrivacyPolicy::privacyLink)
        .field("AnalyticsObj", &PrivacyPolicy::AnalyticsObj)
        .method("acceptPolicy", &PrivacyPolicy::acceptPolicy)
        .method("declinePolicy", &PrivacyPolicy::declinePolicy)
        .method("togglePrivacyPanel", &PrivacyPolicy::togglePrivacyPanel)
        .method("visitWebsite", &PrivacyPolicy::visitWebsite)
        .method("banner", &PrivacyPolicy::banner);
}

}  // namespace services
