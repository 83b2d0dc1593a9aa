#include "app/app.h"

#include <cstdio>

#include "app/registration.h"
#include "app/subsystems.h"
#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"

namespace app {

int runApp(const AppOptions& options) {
    registerAllTypes();
    engine::Log::setEcho(options.verbose);
    engine::Settings::load();

    engine::GameOptions go;
    go.dataDir = options.dataDir;
    if (options.seed) go.seed = *options.seed;
    go.simulatedClock = options.headless;
    go.fps = options.fps;
    go.logToFile = true;
    engine::Game game(go);
    if (!addSubsystems(game, options)) return 1;
    if (!game.loadSceneNow(options.firstScene)) return 1;
    if (options.headless && options.frames < 0) {
        std::printf("running %s headless for 600 frames\n", options.firstScene.c_str());
        game.run(600);
        return 0;
    }
    game.run(options.frames);
    return 0;
}

}  // namespace app
