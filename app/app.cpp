#include "app/app.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "app/command_line.h"
#include "app/console.h"
#include "app/console_commands.h"
#include "app/game_files.h"
#include "app/in_game_console.h"
#include "app/in_game_console_view.h"
#include "app/registration.h"
#include "app/run_loop.h"
#include "app/subsystems.h"
#include "engine/assets/asset.h"
#include "engine/assets/scene_file.h"
#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/input/event_pump.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "game/state/game_constants.h"

namespace app {
namespace {

volatile std::sig_atomic_t interruptRequested = 0;

void onInterrupt(int) {
    interruptRequested = 1;
}

}  // namespace

int runApp(const AppOptions& options) {
    registerAllTypes();
    engine::Log::setEcho(options.verbose);
    engine::Settings::load();
    game::GameConstants::setDefaults();
    engine::AssetKind::setOverlay(options.assets);

    engine::GameOptions go;
    go.dataDir = options.dataDir;
    // Headless runs repeat exactly; a player's game differs from one start to the next.
    if (options.seed)
        go.seed = *options.seed;
    else if (!options.headless)
        go.seed = std::random_device{}();
    go.simulatedClock = options.headless;
    go.fps = options.fps;
    go.logToFile = true;
    go.openFiles = openGameFiles;
    engine::Game game(go);
    if (!addSubsystems(game, options)) return 2;

    Console console(game);
    addConsoleCommands(console);
    console.setEcho([](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
    });
    InGameConsole overlay(console);
    if (auto* pump = game.subsystem<engine::EventPump>()) overlay.attach(*pump);
    overlay.onOpenChanged([&game](bool open) { engine::Input::of(game).setMouseCaptureSuspended(open); });
    std::optional<InGameConsoleView> view;
    if (auto* renderer = engine::Renderer::of(game); renderer && renderer->drawsPictures())
        view.emplace(*renderer, overlay, console);
    for (const ScriptSource& s : options.scripts) {
        if (s.commandList)
            console.addCommandList(s.label, s.text);
        else
            console.addScript(s.label, s.text);
    }

    // A name with no scene file is a bad value for --scene; a file with errors has its own lines.
    if (std::error_code ec; !std::filesystem::exists(engine::scenePath(options.firstScene), ec)) {
        std::fprintf(stderr, "sniper: --scene NAME: expected the name of a file in scenes/, got \"%s\"\n%s\n",
                     options.firstScene.c_str(), usageText().c_str());
        return 2;
    }
    if (!game.loadSceneNow(options.firstScene)) {
        std::fprintf(stderr, "sniper: cannot load the first scene \"%s\" (see the lines above)\n",
                     options.firstScene.c_str());
        return 2;
    }

    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    RunRules rules;
    rules.frames = options.frames;
    rules.quitWhenScriptsEnd = options.headless && !options.scripts.empty();
    rules.interrupted = &interruptRequested;
    int status = runGameLoop(game, console, rules);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (const engine::Renderer* renderer = engine::Renderer::of(game);
        status == 0 && renderer && !renderer->finalScreenshotError().empty()) {
        std::fprintf(stderr, "sniper: --screenshot: %s\n", renderer->finalScreenshotError().c_str());
        return 2;
    }
    return status;
}

}  // namespace app
