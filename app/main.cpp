#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"

int main(int argc, char** argv) {
    app::AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--headless") options.headless = true;
        else if (a == "--offscreen") options.offscreen = true;
        else if (a == "--screenshot") options.screenshot = value();
        else if (a == "--data-dir") options.dataDir = value();
        else if (a == "--scene") options.firstScene = value();
        else if (a == "--frames") options.frames = std::atoll(value().c_str());
        else if (a == "--seed") options.seed = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        else {
            std::fprintf(stderr, "usage: sniper [--headless | --offscreen] [--screenshot FILE] [--data-dir DIR] [--scene NAME] [--frames N] [--seed N]\n");
            return 2;
        }
    }
    return app::runApp(options);
}
