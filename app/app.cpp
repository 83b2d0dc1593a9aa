/*
 * Takes the parsed command line through one whole run of the game and turns the outcome into an
 * exit status. Setup comes first and returns 2 as soon as a step fails: asset check, settings,
 * data directory and seed, the Game built from them, then subsystems and console. From there
 * control goes either to the replay and autoplay runners or to the first scene and the ordinary
 * loop. Both ways poll one interrupt flag set by the signal handlers. The stored player options
 * are read between building the Game and adding subsystems, because they decide how the window
 * opens.
 */
#include "app/app.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include <stdlib.h>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/console.h"
#include "app/console_commands.h"
#include "app/game_files.h"
#include "app/in_game_console.h"
#include "app/in_game_console_view.h"
#include "app/registration.h"
#include "app/replay_viewer.h"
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
#include "game/state/options.h"

namespace app {
namespace {

// Of this type because a signal handler may portably do little more than write such a flag. The
// run gets its address and polls it; nothing here sets it back to 0.
volatile std::sig_atomic_t interruptRequested = 0;

void onInterrupt(int) {
    interruptRequested = 1;
}

// A bot's run, or a replay's, keeps its coins and unlocked levels out of the player's saved game:
// a data directory of its own, removed when the run ends.
class ScratchDataDir {
  public:
    // mkdtemp overwrites the X's in place, so it needs a writable string. On failure path_ stays
    // empty, which is how the caller learns of it.
    ScratchDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sniper-autoplay-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    ~ScratchDataDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace

int runApp(const AppOptions& options) {
    registerAllTypes();
    engine::Log::setEcho(options.verbose);
    // The bot's report is the output; the game's diagnostic lines would bury it.
    if (options.autoplay || !options.replays.empty()) engine::Log::setQuiet(true);
    // With an error_code, a path that cannot be examined counts as not a directory instead of
    // throwing.
    if (std::error_code ec; !std::filesystem::is_directory(engine::AssetKind::root(), ec)) {
        std::fprintf(stderr, "sniper: the game's files are not installed beside it: %s is not a directory\n",
                     engine::AssetKind::root().c_str());
        return 2;
    }
    // Bindings, layers and links come from there; a game without them is not the game.
    if (!engine::Settings::load()) {
        std::fprintf(stderr, "sniper: the game cannot start without its settings (see the line above)\n");
        return 2;
    }
    game::GameConstants::setDefaults();
    engine::AssetKind::setOverlay(options.assets);

    const bool replaying = !options.replays.empty();
    // Declared before the game and so destroyed after it: the directory outlives whatever the game
    // does while shutting down.
    std::optional<ScratchDataDir> scratch;
    if ((options.autoplay || replaying) && options.dataDir.empty()) {
        // Built in place: a temporary copied in would delete the directory in its own destructor.
        scratch.emplace();
        if (scratch->path().empty()) {
            std::fprintf(stderr, "sniper: %s: cannot make a data directory of its own (%s)\n",
                         replaying ? "--replay" : "--autoplay", std::strerror(errno));
            return 2;
        }
    }
    engine::GameOptions go;
    go.dataDir = scratch ? scratch->path() : options.dataDir;
    // Headless runs and the bot repeat exactly; a player's game differs from one start to the next.
    if (options.seed)
        go.seed = *options.seed;
    else if (!options.headless && !options.autoplay && !replaying)
        go.seed = std::random_device{}();
    go.simulatedClock = options.headless || options.autoplay || replaying;
    go.fps = options.fps;
    go.logToFile = true;
    go.openFiles = openGameFiles;
    engine::Game game(go);
    // The window opens as the player's options left it, unless the command line says otherwise.
    AppOptions run = options;
    const game::Options::Values& chosen = game::Options::of(game).values();
    // With --window-size 800 by 600 the window gets that size, but fullscreen and vsync below
    // still come from the player's options.
    if (!options.windowSizeGiven) {
        run.windowWidth = chosen.windowWidth;
        run.windowHeight = chosen.windowHeight;
    }
    run.fullscreen = chosen.fullscreen;
    run.vsync = chosen.vsync;
    if (!addSubsystems(game, run)) return 2;
    game::Options::of(game).attach();

    // Locals are destroyed in reverse order, so the view goes before the overlay, the overlay
    // before the console, and all three before the game they were built on.
    Console console(game);
    addConsoleCommands(console);
    console.setEcho([](const std::string& line) {
        std::fprintf(stdout, "%s\n", line.c_str());
        // Piped output is normally buffered in blocks; flushing makes each line appear as it is
        // echoed.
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

    // Installed after the subsystems are added, so these replace any handlers set up there.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    if (options.autoplay || replaying) {
        // Replays win when both modes are asked for. Neither mode reaches the --scene check below.
        int status = replaying ? runReplays(game, options, &interruptRequested)
                               : runAutoplay(game, console, *options.autoplay, &interruptRequested);
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return status;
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

    RunRules rules;
    rules.frames = options.frames;
    rules.quitWhenScriptsEnd = options.headless && !options.scripts.empty();
    rules.interrupted = &interruptRequested;
    rules.watchInWindow = !options.headless && !options.offscreen;
    int status = runGameLoop(game, console, rules);
    // Nothing polls the flag after the loop, so a signal during shutdown gets its default action
    // again.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    // A failed screenshot turns a successful run into status 2; a run that already failed keeps
    // its own status.
    if (const engine::Renderer* renderer = engine::Renderer::of(game);
        status == 0 && renderer && !renderer->finalScreenshotError().empty()) {
        std::fprintf(stderr, "sniper: --screenshot: %s\n", renderer->finalScreenshotError().c_str());
        return 2;
    }
    return status;
}

}  // namespace app
