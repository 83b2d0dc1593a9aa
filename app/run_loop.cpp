/*
 * Drives the game one frame at a time and turns the way the run ended into an exit status. Each
 * turn plays a requested replay, updates the console, then runs a frame, so commands see the scene
 * between frames.
 */
#include "app/run_loop.h"

#include "app/console.h"
#include "app/replay_viewer.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "game/replay/replay_player.h"

namespace app {

namespace {

void watch(engine::Game& game, game::ReplayPlayer& player, const game::ReplayPlayer::Watch& w,
           const RunRules& rules) {
    ReplayViewer viewer(game, ReplayViewer::Options{rules.watchInWindow, {}}, rules.interrupted);
    std::string error;
    // A replay that fails is only logged: the player is still stopped and the follow-up scene
    // still loads.
    if (!viewer.play(w.recording, w.part, error)) engine::Log::error("cannot watch the replay: " + error);
    player.stop();
    if (!w.thenScene.empty()) game.loadSceneNow(w.thenScene);
}

}  // namespace

int runGameLoop(engine::Game& game, Console& console, const RunRules& rules) {
    long long ran = 0;
    bool outOfFrames = false;
    bool interrupted = false;
    auto frame = [&] {
        // Quit is requested before the frame runs, so the last counted frame performs it. With
        // frames = 3, the third call finds ran = 2 and 2 + 1 >= 3; a limit of 0 still runs one
        // frame.
        if (rules.frames >= 0 && ran + 1 >= rules.frames) {
            outOfFrames = true;
            game.quit();
        }
        if (rules.interrupted && *rules.interrupted) {
            interrupted = true;
            game.quit();
        }
        game.runFrame();
        ++ran;
    };

    frame();  // the first scene's objects start
    while (!game.hasQuit()) {
        if (game::ReplayPlayer* player = game::ReplayPlayer::of(game))
            if (auto w = player->takeWatch()) watch(game, *player, *w, rules);
        console.update();
        if (console.status() != 0) return console.status();
        if (rules.quitWhenScriptsEnd && console.scriptsFinished()) game.quit();
        frame();
    }
    console.settle();
    // Tested first, so finished scripts give 0 even when an interrupt or the frame limit ended the
    // run.
    if (console.scriptsFinished()) return 0;
    if (interrupted) return 130;
    if (outOfFrames) {
        console.abortScripts("the run ended after " + std::to_string(rules.frames) +
                             (rules.frames == 1 ? " frame" : " frames") +
                             " (--frames), before the scripts did");
        return console.status();
    }
    return 0;
}

}  // namespace app
