/*
 * Adds ScriptProbe and the autoplay settings to the engine's type registry.
 */
#include "app/app_types.h"

#include "app/autoplay_player.h"
#include "app/script_probe.h"

namespace app {

void registerAppTypes() {
    engine::Registry::instance().add<ScriptProbe>("ScriptProbe");
    AutoplaySettings::registerType();
}

}  // namespace app
