/*
 * Sets up ad settings, two scenes and the SDK's latency and fill in the constructor, but
 * initializes the SDK only in start(), so a test can adjust the game in between.
 */
#include "tests/services/ads/ad_fixture.h"

#include "engine/assets/settings.h"
#include "game/state/game_constants.h"
#include "services/ads/zarn_ad_handler.h"

namespace ads_test {

namespace {
std::string settingsText() {
    return R"({"ads": {"SdkKey": ")" + std::string(43, 'k') + std::string(43, '_') +
           R"(", "InterstitialAdUnitId": "0123456789abcdef", "RewardedAdUnitId": "fedcba9876543210",
              "BannerAdUnitId": "00112233445566aa", "MRecAdUnitId": "a1b2c3d4e5f60718"}})";
}
}  // namespace

AdGame::AdGame(float fill) {
    // The Menu scene names this type, so it is registered before that scene loads.
    engine::Registry::instance().add<RewardProbe>("RewardProbe");
    engine::Settings::loadText("settings.json", settingsText());
    game::GameConstants::setDefaults();
    t.writeScene("Menu", R"({"objects": [
        {"name": "MobAdsNetwork", "components": [{"type": "MobAdsNetwork"}]},
        {"name": "Level", "components": [{"type": "RewardProbe"}]}]})");
    t.writeScene("Other", R"({"objects": [{"name": "Floor"}]})");
    t.game().loadSceneNow("Menu");
    sdk().setLatency(0);
    sdk().setFill(fill);
}

AdGame::~AdGame() {
    // Runs before the member t is destroyed, so the game is still alive when its settings are
    // emptied.
    engine::Settings::loadText("settings.json", "{}");
}

void AdGame::start() {
    services::ZarnAdHandler::initializeSDK(true);
    // The result is dropped: after 10 frames start() goes on even if neither condition held.
    until([this] { return sdk().isAdViewVisible(services::AdFormat::Banner) || sdk().loadsInFlight() == 0; },
          10);
    frames(3);
}

}  // namespace ads_test
