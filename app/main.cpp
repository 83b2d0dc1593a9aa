#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/registration.h"
#include "engine/assets/settings.h"
#include "engine/core/game.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
    engine::GameOptions options;
    std::string firstScene = "MainMenu";
    long long frames = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") options.simulatedClock = true;
        else if (a == "--data-dir") options.dataDir = value();
        else if (a == "--scene") firstScene = value();
        else if (a == "--frames") frames = std::atoll(value().c_str());
        else if (a == "--seed") options.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        else {
            std::fprintf(stderr, "usage: sniper [--headless] [--data-dir DIR] [--scene NAME] [--frames N] [--seed N]\n");
            return 2;
        }
    }
    app::registerAllTypes();
    engine::Settings::load();
    options.logToFile = true;
    engine::Game game(options);
    if (!game.loadSceneNow(firstScene)) return 1;
    game.run(frames < 0 ? 600 : frames);
    return 0;
}
