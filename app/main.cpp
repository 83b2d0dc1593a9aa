/*
 * Turns the command line into an exit status: bad arguments report to stderr and give 2, help and
 * version print to stdout and give 0, and a normal run gives whatever runApp returns.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLine cl = app::parseCommandLine(args);
    switch (cl.action) {
        case app::CommandLine::Action::Bad:
            std::fprintf(stderr, "sniper: %s\n%s\n", cl.error.c_str(), app::usageText().c_str());
            return 2;
        case app::CommandLine::Action::Help:
            std::fputs(app::helpText().c_str(), stdout);
            return 0;
        case app::CommandLine::Action::Version:
            std::puts(app::versionText().c_str());
            return 0;
        case app::CommandLine::Action::Run:
            break;
    }
    return app::runApp(cl.options);
}
