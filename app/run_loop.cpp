/*
 * Alternates console updates and game frames until the game quits, then turns the outcome into an
 * exit status. A nonzero console status ends the loop at once, without another frame.
 */
#include "app/run_loop.h"

#include "app/console.h"
#include "engine/core/game.h"

namespace app {

int runGameLoop(engine::Game& game, Console& console, const RunRules& rules) {
    long long ran = 0;
    bool outOfFrames = false;
    bool interrupted = false;
    auto frame = [&] {
        // Asks to quit ahead of the last allowed frame, which still runs: with a limit of 3 that
        // is when ran is 2. A negative limit never ends the run.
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
        console.update();
        if (console.status() != 0) return console.status();
        if (rules.quitWhenScriptsEnd && console.scriptsFinished()) game.quit();
        frame();
    }
    console.settle();
    // Scripts that finished count as success even if the run was interrupted or out of frames.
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
