#pragma once
// Everything the command line can set.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

// One --script FILE or -c "CMD; CMD", kept in command-line order.
struct ScriptSource {
    std::string label;  // the file as given, or "-c"
    std::string text;
    bool commandList = false;  // -c: commands separated by ';' instead of lines
};

// --autoplay: a bot plays the levels instead of a player.
struct AutoplayOptions {
    std::vector<int> levels;            // in the order given
    int stars = 3;                      // the stars each level must reach for exit status 0
    std::filesystem::path report;       // JSON report; empty: none
    std::filesystem::path screenshots;  // pictures per level; empty: none
    std::filesystem::path replays;      // a recording per level here; empty: none
};

struct AppOptions {
    bool headless = false;   // no window, no sound, simulated clock
    bool offscreen = false;  // draw through SDL's offscreen driver (software GL)
    std::filesystem::path dataDir;
    std::optional<std::uint32_t> seed;
    std::vector<ScriptSource> scripts;  // run in order
    std::string firstScene = "MainMenu";
    long long frames = -1;  // -1: until quit
    std::filesystem::path screenshot;
    double fps = 60;         // headless frame rate of the simulated clock
    int windowWidth = 1280;  // the window's size at start, in pixels
    int windowHeight = 720;
    bool windowSizeGiven = false;  // by --window-size, over the player's own choice
    // How the window opens; the player's options set these.
    bool fullscreen = false;
    bool vsync = true;
    bool verbose = false;
    // Scene and template files here are found before the game's own.
    std::filesystem::path assets;
    std::optional<AutoplayOptions> autoplay;
    // --replay: recordings to play back, in order; --final-shot: only their last shots.
    std::vector<std::filesystem::path> replays;
    bool finalShot = false;
    // With --replay: pictures of what is played.
    std::filesystem::path replayPictures;
    bool window = false;  // --window: an autoplay run shown in a window on the display
};

}  // namespace app
