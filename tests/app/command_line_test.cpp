// The game executable's flags: what each sets, and what is refused.

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "engine/render/window.h"
#include "game/replay/build_id.h"
#include "tests/app/sniper_process_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/test_env.h"

namespace {

using app::CommandLine;
using Args = std::vector<std::string>;

// The argument list starts at the first flag, with no program name in front. Taking it by const
// reference lets a test pass a braced list straight in.
CommandLine parse(const Args& args) {
    return app::parseCommandLine(args);
}

// One long command line gives every option here a value other than its default, so an option that
// was parsed but never stored would show. Both spellings of a value are covered: "--seed N" as two
// words and "--scene=GamePlay" as one.
TEST(CommandLineFlags, SetTheirOptions) {
    testing_support::TempDir dir;
    auto script = dir.write("a.con", "echo a\n");
    CommandLine cl = parse({"--headless",
                            "--offscreen",
                            "--data-dir",
                            "/tmp/d",
                            "--seed",
                            "4294967295",
                            "-c",
                            "echo 1; echo 2",
                            "--script",
                            script.string(),
                            "--scene=GamePlay",
                            "--frames",
                            "30",
                            "--fps",
                            "120",
                            "--verbose",
                            "--assets",
                            dir.path().string(),
                            "--window-size",
                            "640x360"});
    // A refused line leaves nothing worth comparing, so the test stops here and prints the
    // parser's reason.
    ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
    const app::AppOptions& o = cl.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.offscreen);
    EXPECT_TRUE(o.verbose);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    // This is the top of the accepted range; the next number up, 4294967296, is among the refused
    // values below.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.firstScene, "GamePlay");
    EXPECT_EQ(o.frames, 30);
    EXPECT_EQ(o.fps, 120);
    EXPECT_EQ(o.assets, dir.path());
    EXPECT_EQ(o.windowWidth, 640);
    EXPECT_EQ(o.windowHeight, 360);
    // Scripts keep their command-line order.
    ASSERT_EQ(o.scripts.size(), 2u);
    // An inline script is labelled with its flag and a script file with its path. The inline text
    // arrives whole, not yet split at its semicolon.
    EXPECT_EQ(o.scripts[0].label, "-c");
    EXPECT_TRUE(o.scripts[0].commandList);
    EXPECT_EQ(o.scripts[0].text, "echo 1; echo 2");
    EXPECT_EQ(o.scripts[1].label, script.string());
    EXPECT_FALSE(o.scripts[1].commandList);
    // The file's text is already in the options, newline included, so parsing itself reads the
    // script; that is why an unreadable script is refused as a bad command line.
    EXPECT_EQ(o.scripts[1].text, "echo a\n");
}

// An empty command line is a valid one. The frame count of -1 lies outside what --frames accepts
// (at least 1), so it cannot be mistaken for a count somebody asked for.
TEST(CommandLineFlags, DefaultsWithoutFlags) {
    CommandLine cl = parse({});
    EXPECT_EQ(cl.action, CommandLine::Action::Run);
    EXPECT_FALSE(cl.options.headless);
    EXPECT_EQ(cl.options.firstScene, "MainMenu");
    EXPECT_EQ(cl.options.frames, -1);
    EXPECT_EQ(cl.options.fps, 60);
    EXPECT_FALSE(cl.options.seed);
}

// A command line that must be refused, with the whole message expected for it.
struct BadCase {
    Args args;
    std::string error;
};

// Holds no state; it only lets each BadCase run and fail as a test of its own.
class BadCommandLines : public ::testing::TestWithParam<BadCase> {};

// The message is compared in full, not searched for a part, so rewording an error in the parser
// means changing its case below as well.
TEST_P(BadCommandLines, AreRefusedWithAReason) {
    CommandLine cl = parse(GetParam().args);
    EXPECT_EQ(cl.action, CommandLine::Action::Bad);
    EXPECT_EQ(cl.error, GetParam().error);
}

// Number cases sit at or just past a limit: level 41 of 40, or 0 where counting starts at 1.
// "1-5,4" is a repeat because the range already covers 4, and "2-" complains about "" because
// nothing follows the dash. "--autoplay --stars 4" gets as far as the star check, so --autoplay
// does not swallow a following flag as its levels. The file cases count on Unix paths such as
// /dev/zero and on nothing existing under /nonexistent.
INSTANTIATE_TEST_SUITE_P(
    Values, BadCommandLines,
    ::testing::Values(
        BadCase{{"--fast"}, "unknown flag --fast"}, BadCase{{"-x"}, "unknown flag -x"},
        BadCase{{"--seed"}, "--seed needs a value (N)"},
        BadCase{{"--seed", "-1"}, "--seed N: expected a whole number from 0 to 4294967295, got \"-1\""},
        BadCase{{"--seed", "4294967296"},
                "--seed N: expected a whole number from 0 to 4294967295, got \"4294967296\""},
        BadCase{{"--frames", "0"}, "--frames N: expected a whole number of at least 1, got \"0\""},
        BadCase{{"--frames", "ten"}, "--frames N: expected a whole number of at least 1, got \"ten\""},
        BadCase{{"--fps", "0"}, "--fps N: expected a frame rate above 0 and up to 10000, got \"0\""},
        BadCase{{"--fps", "60x"}, "--fps N: expected a frame rate above 0 and up to 10000, got \"60x\""},
        BadCase{{"--scene", ""}, "--scene NAME: expected a scene name, got \"\""},
        BadCase{{"--window-size", "640"},
                "--window-size WxH: expected a size from 64x64 to 16384x16384, got \"640\""},
        BadCase{{"--window-size", "32x32"},
                "--window-size WxH: expected a size from 64x64 to 16384x16384, got \"32x32\""},
        BadCase{{"--window-size", "640x-360"},
                "--window-size WxH: expected a size from 64x64 to 16384x16384, got \"640x-360\""},
        BadCase{{"--headless=yes"}, "--headless takes no value"},
        BadCase{{"--script", "/nonexistent/x.con"},
                "--script /nonexistent/x.con: cannot be read (No such file or directory)"},
        BadCase{{"--script", "/"}, "--script /: cannot be read (is a directory)"},
        // Read without a limit, a device ran out of memory.
        BadCase{{"--script", "/dev/zero"}, "--script /dev/zero: cannot be read (is not a regular file)"},
        BadCase{{"--assets", "/nonexistent/assets"},
                "--assets DIR: expected a directory, got \"/nonexistent/assets\""},
        BadCase{{"--assets", "/dev/null"}, "--assets DIR: expected a directory, got \"/dev/null\""},
        BadCase{{"--headless", "--screenshot", "a.png"},
                "--screenshot needs frames to be drawn, so not with --headless (try --offscreen)"},
        // The bot's level lists and the flags that go with it.
        BadCase{{"--autoplay", "0"}, "--autoplay LEVELS: level 0 is not one of 1 to 40"},
        BadCase{{"--autoplay", "1-41"}, "--autoplay LEVELS: level 41 is not one of 1 to 40"},
        BadCase{{"--autoplay", "9-3"}, "--autoplay LEVELS: 9-3 runs backwards"},
        BadCase{{"--autoplay", "3,,4"}, "--autoplay LEVELS: an empty item in \"3,,4\""},
        BadCase{{"--autoplay", "3,"}, "--autoplay LEVELS: an empty item in \"3,\""},
        BadCase{{"--autoplay", "seven"}, "--autoplay LEVELS: \"seven\" is not a level number"},
        BadCase{{"--autoplay", "2-"}, "--autoplay LEVELS: \"\" is not a level number"},
        BadCase{{"--autoplay", "1 2"}, "--autoplay LEVELS: \"1 2\" is not a level number"},
        BadCase{{"--autoplay", "1-5,4"}, "--autoplay LEVELS: level 4 is listed twice"},
        BadCase{{"--autoplay="}, "--autoplay LEVELS: expected levels as 1-40, 7 or 3,9,12, got nothing"},
        BadCase{{"--autoplay", "--stars", "4"}, "--stars N: expected 1, 2 or 3, got \"4\""},
        BadCase{{"--autoplay", "--stars", "0"}, "--stars N: expected 1, 2 or 3, got \"0\""},
        BadCase{{"--stars", "2"}, "--stars needs --autoplay"},
        BadCase{{"--autoplay-report", "r.json"}, "--autoplay-report needs --autoplay"},
        BadCase{{"--autoplay", "--scene", "GamePlay"},
                "--scene does not go with --autoplay, which arms its levels itself"},
        BadCase{{"--autoplay", "--screenshots", "shots"},
                "--screenshots needs frames to be drawn, so not headless (add --offscreen)"}),
    [](const auto& info) {
        // GoogleTest wants parameterised names to be unique and made of letters, digits and
        // underscores, so the joined flags cannot serve as they are. The index goes along with
        // them to caseName.
        std::string args;
        for (const std::string& a : info.param.args) args += a + " ";
        return testing_support::caseName(info.index, args);
    });

// --stars stands before --autoplay on purpose: the rule that it needs --autoplay must hold for the
// whole line, whatever the order of the flags.
TEST(CommandLineFlags, AutoplaySetsItsOptions) {
    CommandLine cl = parse({"--stars", "2", "--autoplay", "3,9,12", "--autoplay-report", "r.json",
                            "--offscreen", "--screenshots", "shots"});
    ASSERT_EQ(cl.action, CommandLine::Action::Run) << cl.error;
    // The autoplay options are dereferenced on the next line, so a line that did not set them has
    // to end the test here.
    ASSERT_TRUE(cl.options.autoplay);
    const app::AutoplayOptions& a = *cl.options.autoplay;
    EXPECT_EQ(a.levels, (std::vector<int>{3, 9, 12}));
    EXPECT_EQ(a.stars, 2);
    EXPECT_EQ(a.report, "r.json");
    EXPECT_EQ(a.screenshots, "shots");
    // Autoplay by itself is headless, as the loop below checks; --offscreen has to switch that
    // off, or there would be no frames for --screenshots.
    EXPECT_FALSE(cl.options.headless);

    // Without levels it plays them all, in order, and headless unless a window is asked for.
    for (const Args& args : {Args{"--autoplay"}, Args{"--autoplay", "--verbose"}}) {
        // The level list may be left out both at the end of the line and before another flag;
        // "--verbose" must not be read as levels.
        CommandLine all = parse(args);
        ASSERT_TRUE(all.options.autoplay) << all.error;
        // front() and back() on an empty vector are undefined, so the size is asserted before they
        // are called.
        ASSERT_EQ(all.options.autoplay->levels.size(), 40u);
        EXPECT_EQ(all.options.autoplay->levels.front(), 1);
        EXPECT_EQ(all.options.autoplay->levels.back(), 40);
        EXPECT_EQ(all.options.autoplay->stars, 3);
        EXPECT_TRUE(all.options.headless);
    }
    // Levels keep the order they were given in, and a range opens up in its place: "7,1-3" becomes
    // 7, 1, 2, 3, not a sorted list.
    CommandLine windowed = parse({"--autoplay=7,1-3", "--window"});
    ASSERT_TRUE(windowed.options.autoplay) << windowed.error;
    EXPECT_EQ(windowed.options.autoplay->levels, (std::vector<int>{7, 1, 2, 3}));
    EXPECT_FALSE(windowed.options.headless);
}

// A flag that would otherwise start a run, given before --help, does not keep the help from being
// chosen.
TEST(CommandLineFlags, HelpAndVersionWinOverRunning) {
    EXPECT_EQ(parse({"--headless", "--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(parse({"--version"}).action, CommandLine::Action::Version);
}

// Reads the flags out of the usage text itself, so a flag added there without an entry in the help
// fails without any change here.
TEST(CommandLineFlags, HelpDocumentsEveryFlagOfTheUsage) {
    std::string usage = app::usageText(), help = app::helpText();
    for (size_t at = usage.find('['); at != std::string::npos; at = usage.find('[', at + 1)) {
        // The flag runs from after the bracket to the first space or closing bracket. With
        // "[--seed N]" starting at 10, the space is at 17, so 17 - 10 - 1 = 6 characters are
        // taken: "--seed".
        std::string flag = usage.substr(at + 1, usage.find_first_of(" ]", at) - at - 1);
        // An entry must begin its line after two spaces and end in a space, so a mention in
        // running text, or a longer flag such as --screenshots, does not count for --screenshot.
        EXPECT_NE(help.find("\n  " + flag + " "), std::string::npos) << flag;
    }
    // The loop above would pass on a usage text without a single bracket; this fixed list makes
    // sure these flags are in it.
    for (const char* flag : {"--headless", "--offscreen", "--data-dir", "--seed", "--script", "-c", "--scene",
                             "--frames", "--screenshot", "--fps", "--verbose", "--help", "--version"})
        EXPECT_NE(usage.find(std::string("[") + flag), std::string::npos) << flag;
}

// Runs the real executable, since the exit status, the "sniper: " prefix and the choice of output
// stream cannot be seen from the parser's result.
TEST(GameExecutable, BadValuePrintsTheUsageAndExits2) {
    // The scene name is only found bad once the game looks for its file.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--frames", "many"}, "sniper: --frames N: expected a whole number of at least 1, got \"many\""},
        {{"--headless", "--scene", "NoSuch"},
         "sniper: --scene NAME: expected the name of a file in scenes/, got \"NoSuch\""},
        {{"--autoplay", "2,40,41"}, "sniper: --autoplay LEVELS: level 41 is not one of 1 to 40"},
    };
    for (const auto& [args, message] : cases) {
        // Each run gets a data directory of its own, so no case starts from what another left
        // behind.
        testing_support::TempDir data;
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", data.path().string()});
        app_test::ProcessResult r = app_test::runSniper(all);
        EXPECT_EQ(r.status, 2) << message;
        EXPECT_TRUE(r.printedToStderr(message)) << r.err;
        EXPECT_TRUE(r.printedToStderr(app::usageText())) << r.err;
        // Both the reason and the usage belong on stderr; a script reading the game's output must
        // get nothing from a refused start.
        EXPECT_EQ(r.out, "");
    }
}

// Standard output is compared whole, so one stray line printed before the help or the version
// fails the test.
TEST(GameExecutable, HelpAndVersionPrintAndExit0) {
    app_test::ProcessResult help = app_test::runSniper({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, app::helpText());
    app_test::ProcessResult version = app_test::runSniper({"--version"});
    EXPECT_EQ(version.status, 0);
    // The build id is worked out in the test process, so the test and the game must arrive at the
    // same one. SNIPER_VERSION has to be a string literal, as it is joined to its neighbours at
    // compile time.
    EXPECT_EQ(version.out, std::string("sniper " SNIPER_VERSION " (build ") + game::buildId() + ")\n");
}

// Under the address sanitizer the graphics and sound drivers' own allocations made the leak
// report abort the game at exit; the game runs under the same rules as the GL tests.
TEST(GameExecutable, DrawsOffscreenAndExits0) {
    std::string error;
    engine::WindowOptions wo;
    wo.offscreen = true;
    // The test first tries to open such a window itself: a machine that cannot provide one skips
    // the test instead of failing it.
    if (!engine::Window::open(wo, error)) GTEST_SKIP() << "no offscreen window on this machine: " << error;
    testing_support::TempDir data;
    const std::filesystem::path shot = data.path() / "shot.png";
    app_test::ProcessResult r = app_test::runSniper(
        {"--offscreen", "--frames", "3", "--data-dir", data.path().string(), "--screenshot", shot.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // An exit status of 0 alone would not show that the screenshot was written.
    EXPECT_TRUE(std::filesystem::exists(shot)) << r.err;
}

}  // namespace
