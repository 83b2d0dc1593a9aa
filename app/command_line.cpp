#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/autoplay.h"
#include "engine/assets/game_file.h"
#include "game/replay/build_id.h"

namespace app {
namespace {

// The value text does two jobs: it is the placeholder printed in help and errors, and its being
// non-null is what makes the parser demand a value.
struct Flag {
    const char* name;
    const char* value;  // null: takes none
    const char* help;
};

const Flag kFlags[] = {
    {"--headless", nullptr, "no window and no sound; a simulated clock of 1/fps seconds per frame"},
    {"--offscreen", nullptr,
     "draw through SDL's offscreen video driver (software GL), for machines without a display"},
    {"--data-dir", "DIR", "where preferences, the log and screenshots live (default $XDG_DATA_HOME/sniper)"},
    {"--seed", "N",
     "seed of the game's random numbers (0 to 4294967295; headless runs default to a fixed one)"},
    {"--script", "FILE",
     "run the console commands in FILE once the first scene has started; repeatable, run in order"},
    {"-c", "\"CMD; CMD\"", "run console commands separated by ';' (in order with --script)"},
    {"--scene", "NAME", "the first scene (default MainMenu)"},
    {"--frames", "N", "run N frames, then quit"},
    {"--screenshot", "FILE", "save a PNG of the last frame (with --frames; not with --headless)"},
    {"--fps", "N", "frame rate of the simulated clock of --headless (default 60)"},
    {"--window-size", "WxH",
     "the window's size in pixels at start (default: as the options screen left it, else 1280x720)"},
    {"--assets", "DIR",
     "find scene and template files in DIR before the game's own (test scenes, levels in the works)"},
    {"--verbose", nullptr, "echo every engine log line to stdout as \"log: TEXT\""},
    {"--autoplay", "LEVELS",
     "a bot plays LEVELS (1-40, 7 or 3,9,12; all 40 when left out) and reports each; headless unless "
     "--offscreen or --window"},
    {"--autoplay-report", "FILE", "with --autoplay: write the report as JSON to FILE"},
    {"--stars", "N",
     "with --autoplay: the stars (1 to 3, default 3) every level must reach for exit status 0"},
    {"--autoplay-replays", "DIR", "with --autoplay: write a recording of each level to DIR/level-NN.replay"},
    {"--screenshots", "DIR",
     "with --autoplay: save per level a picture from the firing point and one through the scope; with "
     "--replay: pictures of the replay, at the start, each shot, its bullet camera and the end (needs "
     "--offscreen or a window)"},
    {"--window", nullptr, "with --autoplay: play in a window on the display"},
    {"--replay", "FILE",
     "play back the recording FILE (repeatable): in a window, with --headless checking it comes out as "
     "recorded"},
    {"--final-shot", nullptr, "with --replay: only the last trigger pull and its bullet camera"},
    {"--help", nullptr, "print this help and exit"},
    {"--version", nullptr, "print the version and exit"},
};

// The result points into the static table, so it and its name stay valid for the whole run; null
// means the flag is unknown.
const Flag* findFlag(std::string_view name) {
    for (const Flag& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

// Takes plain decimal digits only: "12x" fails because parsing stops before the end, and a number
// too big for the type fails through ec. A number above max also returns false but has already
// been written to out, so callers use out only on success.
bool parseWhole(const std::string& text, unsigned long long max, unsigned long long& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && p == text.data() + text.size() && out <= max;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string> args) {
    CommandLine cl;
    AppOptions& o = cl.options;
    AutoplayOptions autoplay;
    bool autoplayAsked = false;
    std::vector<std::string> seen;
    auto bad = [&](std::string why) {
        cl.action = CommandLine::Action::Bad;
        cl.error = std::move(why);
        return cl;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const Flag* flag = findFlag(name);
        if (!flag) return bad("unknown flag " + name);
        seen.push_back(flag->name);
        // The levels of --autoplay may be left out.
        if (name == "--autoplay" && !inlineValue && (i + 1 >= args.size() || args[i + 1].starts_with("-"))) {
            value = kAllLevels;
        } else if (flag->value && !inlineValue) {
            if (i + 1 >= args.size()) return bad(name + " needs a value (" + flag->value + ")");
            value = args[++i];
        } else if (!flag->value && inlineValue) {
            return bad(name + " takes no value");
        }
        auto badValue = [&](const std::string& expected) {
            return bad(name + " " + flag->value + ": expected " + expected + ", got \"" + value + "\"");
        };

        if (name == "--help")
            cl.action = CommandLine::Action::Help;
        else if (name == "--version")
            cl.action = CommandLine::Action::Version;
        else if (name == "--headless")
            o.headless = true;
        else if (name == "--offscreen")
            o.offscreen = true;
        else if (name == "--verbose")
            o.verbose = true;
        else if (name == "--data-dir" || name == "--assets" || name == "--screenshot" || name == "--scene") {
            if (value.empty()) return badValue(name == "--scene" ? "a scene name" : "a path");
            // Files missing from the overlay come from the game's own folder, so a mistyped
            // folder would go unnoticed.
            if (std::error_code ec; name == "--assets" && !std::filesystem::is_directory(value, ec))
                return badValue("a directory");
            if (name == "--data-dir")
                o.dataDir = value;
            else if (name == "--assets")
                o.assets = value;
            else if (name == "--screenshot")
                o.screenshot = value;
            else
                o.firstScene = value;
        } else if (name == "--seed") {
            unsigned long long n;
            if (!parseWhole(value, 0xffffffffull, n)) return badValue("a whole number from 0 to 4294967295");
            o.seed = static_cast<std::uint32_t>(n);
        } else if (name == "--frames") {
            unsigned long long n;
            if (!parseWhole(value, 1ull << 62, n) || n == 0) return badValue("a whole number of at least 1");
            o.frames = static_cast<long long>(n);
        } else if (name == "--fps") {
            char* end = nullptr;
            double fps = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !std::isfinite(fps) || fps <= 0 || fps > 10000)
                return badValue("a frame rate above 0 and up to 10000");
            o.fps = fps;
        } else if (name == "--window-size") {
            const size_t x = value.find('x');
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !parseWhole(value.substr(0, x), 16384, w) ||
                !parseWhole(value.substr(x + 1), 16384, h) || w < 64 || h < 64)
                return badValue("a size from 64x64 to 16384x16384");
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
            o.windowSizeGiven = true;
        } else if (name == "--script") {
            ScriptSource s{value, "", false};
            std::string why;
            if (!engine::readGameFile(value, engine::kSmallFileLimit, s.text, why))
                return bad("--script " + value + ": cannot be read (" + why + ")");
            o.scripts.push_back(std::move(s));
        } else if (name == "-c") {
            o.scripts.push_back(ScriptSource{"-c", value, true});
        } else if (name == "--autoplay") {
            std::vector<int> levels;
            std::string why;
            if (!parseLevelList(value, levels, why)) return bad("--autoplay LEVELS: " + why);
            autoplay.levels = std::move(levels);
            autoplayAsked = true;
        } else if (name == "--autoplay-report" || name == "--screenshots" || name == "--autoplay-replays") {
            if (value.empty()) return badValue(name == "--autoplay-report" ? "a path" : "a directory");
            (name == "--screenshots"        ? autoplay.screenshots
             : name == "--autoplay-replays" ? autoplay.replays
                                            : autoplay.report) = value;
        } else if (name == "--replay") {
            if (value.empty()) return badValue("a recording's file");
            o.replays.push_back(value);
        } else if (name == "--final-shot") {
            o.finalShot = true;
        } else if (name == "--stars") {
            unsigned long long n;
            if (!parseWhole(value, 3, n) || n == 0) return badValue("1, 2 or 3");
            autoplay.stars = static_cast<int>(n);
        } else if (name == "--window") {
            o.window = true;
        }
    }
    auto given = [&](const char* f) { return std::find(seen.begin(), seen.end(), f) != seen.end(); };
    if (!o.replays.empty()) {
        for (const char* f : {"--autoplay", "--scene", "--frames", "--screenshot", "--script", "-c"})
            if (given(f))
                return bad(std::string(f) + " does not go with --replay, which plays what was recorded");
        if (!autoplay.screenshots.empty() && o.headless)
            return bad("--screenshots needs frames to be drawn, so not headless (add --offscreen)");
        o.replayPictures = autoplay.screenshots;
        for (const char* f : {"--autoplay-report", "--stars", "--autoplay-replays", "--window"})
            if (given(f)) return bad(std::string(f) + " needs --autoplay");
    } else if (given("--final-shot")) {
        return bad("--final-shot needs --replay");
    } else if (autoplayAsked) {
        o.autoplay = autoplay;
        if (!o.offscreen && !o.window) o.headless = true;
        for (const char* f : {"--scene", "--frames", "--screenshot"})
            if (given(f))
                return bad(std::string(f) + " does not go with --autoplay, which arms its levels itself");
        if (!autoplay.screenshots.empty() && o.headless)
            return bad("--screenshots needs frames to be drawn, so not headless (add --offscreen)");
    } else {
        for (const char* f :
             {"--autoplay-report", "--stars", "--screenshots", "--window", "--autoplay-replays"})
            if (given(f)) return bad(std::string(f) + " needs --autoplay");
    }
    if (!o.screenshot.empty() && o.headless)
        return bad("--screenshot needs frames to be drawn, so not with --headless (try --offscreen)");
    return cl;
}

std::string usageText() {
    std::string s = "usage: sniper";
    for (const Flag& f : kFlags) {
        s += " [";
        s += f.name;
        if (f.value) s += std::string(" ") + f.value;
        s += "]";
    }
    return s;
}

std::string helpText() {
    std::string s = usageText() + "\n\nThe sniper game: a window with sound, or with --headless neither.\n\n";
    size_t width = 0;
    std::vector<std::string> heads;
    for (const Flag& f : kFlags) {
        heads.push_back(std::string(f.name) + (f.value ? std::string(" ") + f.value : ""));
        width = std::max(width, heads.back().size());
    }
    for (size_t i = 0; i < heads.size(); ++i)
        s += "  " + heads[i] + std::string(width + 2 - heads[i].size(), ' ') + kFlags[i].help + "\n";
    s += "\nConsole commands (scripts, -c, and the in-game console behind the ` key) are listed by\n"
         "  sniper --headless -c help\n"
         "\nExit status: 0 when every script ran to its end (or the game quit); 1 at the first failed\n"
         "expect, after \"FAIL FILE:LINE: expected X, got Y\"; 2 at the first script error, after\n"
         "\"ERROR FILE:LINE: REASON\", and for a bad flag or value. With --autoplay: 0 when every level\n"
         "reached the stars asked, 1 when one did not. With --replay: 0 when every recording came out as\n"
         "recorded, 1 when one did not, 2 when one cannot be read.\n";
    return s;
}

std::string versionText() {
    return std::string("sniper ") + SNIPER_VERSION + " (build " + game::buildId() + ")";
}

}  // namespace app
