#pragma once
// Everything the command line can set.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;   // no window, no sound, simulated clock
    bool offscreen = false;  // draw through SDL's offscreen driver (software GL)
    std::filesystem::path dataDir;
    std::optional<std::uint32_t> seed;
    std::vector<std::filesystem::path> scripts;  // run in order
    std::vector<std::string> commands;           // from -c, split on ';'
    std::string firstScene = "MainMenu";
    long long frames = -1;  // -1: until quit
    std::filesystem::path screenshot;
    double fps = 60;  // headless frame rate of the simulated clock
    bool verbose = false;
};

}  // namespace app
