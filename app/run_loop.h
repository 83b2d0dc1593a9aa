#pragma once
// The game loop of a run with its console: the first scene starts, then console commands run
// between frames until the game quits.

#include <csignal>

namespace engine {
class Game;
}

namespace app {

class Console;

struct RunRules {
    // Frames to run in all (the last one ends with the quit pass); -1: no limit.
    long long frames = -1;
    // Quit once the last script command has run (headless runs with scripts).
    bool quitWhenScriptsEnd = false;
    // Set from a signal handler: quit at the next frame.
    const volatile std::sig_atomic_t* interrupted = nullptr;
    // A recording the player asks to watch (the result panel, the records screen) is played
    // between frames: paced in the window with the viewer's keys, or as fast as it runs.
    bool watchInWindow = false;
};

// Runs until the game quits or a script fails; returns the exit status: 0 when every script ran
// to its end or the game quit, 1 after a failed expectation, 2 after a script error (running out
// of frames before the scripts end is one), 130 when interrupted before the scripts ended.
int runGameLoop(engine::Game& game, Console& console, const RunRules& rules);

}  // namespace app
