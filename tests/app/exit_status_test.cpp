// The exit statuses of headless runs and the FAIL / ERROR lines that come with them, from the
// game executable itself.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/app/sniper_process_fixture.h"
#include "tests/support/test_env.h"

namespace {

// One run of the game: its extra arguments, the exit status, and one line it must print. Both args
// and line may contain the words SCRIPT and ASSETS, which expand() replaces before use.
struct Case {
    // Also serves as the GoogleTest case name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string line;  // a whole line of stdout
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// The assets and the script are shared by the tests of a suite, while data_ is new for each test.
// Preferences saved by one run therefore do not show up in another, which prefs_get_missing
// depends on.
class ExitStatus : public ::testing::TestWithParam<Case> {
  protected:
    // GoogleTest runs this once per suite, and the TEST_P cases form a suite apart from the TEST_F
    // ones. It can thus run twice in a process, each time paired with TearDownTestSuite.
    static void SetUpTestSuite() {
        assets_ = new testing_support::TempDir();
        // A holds one ScriptProbe and B holds two. The scene total of 3 and the 2 on B appear in
        // the messages expected below, so changing this scene means changing those cases too.
        assets_->write("scenes/Pair.json", R"({"objects": [
            {"name": "A", "components": [{"type": "ScriptProbe", "label": "a"}]},
            {"name": "B", "components": [{"type": "ScriptProbe", "label": "b"}, {"type": "ScriptProbe"}]}
        ]})");
        // The name is a number where a string is required, so loading this scene must fail.
        assets_->write("scenes/Broken.json", R"({"objects": [{"name": 3}]})");
        // The bad get is on the fifth line. The expected SCRIPT:5 shows that comments and blank
        // lines count towards the line number. The expect before it holds and prints nothing.
        script_ =
            assets_->write("three.con", "# comment\n\necho three\nexpect Clock.scale 1\nget Clock.nothing\n");
    }
    static void TearDownTestSuite() {
        delete assets_;
        assets_ = nullptr;
    }
    // Static because SetUpTestSuite fills these before a test object exists.
    static testing_support::TempDir* assets_;
    static std::filesystem::path script_;
    testing_support::TempDir data_;
};
testing_support::TempDir* ExitStatus::assets_ = nullptr;
std::filesystem::path ExitStatus::script_;

// Stands the fixture's paths in for SCRIPT and ASSETS.
std::string expand(std::string text, const std::filesystem::path& script,
                   const std::filesystem::path& assets) {
    // Replaces each occurrence of one word, then of the other: "ERROR SCRIPT:5: ..." becomes the
    // script's path followed by ":5: ...". Text with neither word comes back unchanged.
    for (auto [word, path] : {std::pair{"SCRIPT", &script}, std::pair{"ASSETS", &assets}})
        for (size_t at; (at = text.find(word)) != std::string::npos;)
            text.replace(at, std::strlen(word), path->string());
    return text;
}

// Runs the executable with the shared arguments first and those of the case after them. The
// expected line is expanded with the same paths, since messages contain the full file name.
TEST_P(ExitStatus, StatusAndMessage) {
    const Case& c = GetParam();
    std::vector<std::string> args{"--headless", "--data-dir", data_.path().string(), "--assets",
                                  assets_->path().string()};
    for (const std::string& a : c.args) args.push_back(expand(a, script_, assets_->path()));
    app_test::ProcessResult r = app_test::runSniper(args);
    std::string line = expand(c.line, script_, assets_->path());
    // Not an ASSERT, so a wrong status still lets the missing line be reported.
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_TRUE(r.printed(line)) << "missing line: " << line << "\nstdout:\n"
                                 << r.out << "stderr:\n"
                                 << r.err;
}

TEST_F(ExitStatus, AFailedExpectationEndsTheRun) {
    app_test::ProcessResult r = app_test::runSniper(
        {"--headless", "--data-dir", data_.path().string(), "-c", "expect Clock.scale 2; echo after"});
    EXPECT_EQ(r.status, 1);
    // The whole output is compared, which proves that the echo after the failed expect did not
    // run.
    EXPECT_EQ(r.out, "FAIL -c:1: expected 2, got 1\n");
}

// The sources are mixed on the command line to show that scripts and -c lists keep their places
// among each other. "two" is missing from the output because the script's error ended the run
// before the last list.
TEST_F(ExitStatus, SourcesRunInCommandLineOrderAndTheFirstErrorEndsThem) {
    app_test::ProcessResult r =
        app_test::runSniper({"--headless", "--data-dir", data_.path().string(), "-c", "echo one", "--script",
                             script_.string(), "-c", "echo two"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "one\nthree\nERROR " + script_.string() + ":5: Clock has no field nothing\n");
}

// A raw string, as the message itself contains quotes.
const std::string kNoSuchTarget =
    R"(ERROR -c:1: no target "Nope": "Nope" is neither a static target nor a component type)";

// Status 0 is a finished run, 1 a failed expectation and 2 an error. The number after -c: counts
// the commands in the list, so the expect behind one echo fails at -c:2. Several cases sit just
// past a limit: item 40 of a list of 40, ScriptProbe[3] of three, and frame count 5184001, where
// the limit of 5184000 is 86400 seconds at 60 frames each. quit gives 0 because the unknown
// command after it is not reached.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitStatus,
    ::testing::Values(
        Case{"get", {"-c", "get Clock.scale"}, 0, "Clock.scale = 1"},
        Case{"quit_ends_the_scripts", {"-c", "echo bye; quit; no-such-command"}, 0, "bye"},
        Case{"failed_expect", {"-c", "echo before; expect Clock.scale 2"}, 1, "FAIL -c:2: expected 2, got 1"},
        Case{"prefs_get", {"-c", "prefs set coins 7; prefs get coins"}, 0, "prefs.coins = 7"},
        Case{"prefs_get_float", {"-c", "prefs setf volume 0.75; prefs get volume"}, 0, "prefs.volume = 0.75"},
        Case{"prefs_get_missing", {"-c", "prefs get coins"}, 0, "prefs.coins = none"},
        Case{"failed_expect_pref", {"-c", "expect-pref coins 5"}, 1, "FAIL -c:1: expected 5, got none"},
        Case{"failed_expect_log",
             {"-c", "expect-log \"never written\""},
             1,
             R"(FAIL -c:1: expected a log line "never written", got none)"},
        Case{"failed_expect_no_log",
             {"--scene", "Pair", "-c", "expect-no-log \"a: started\""},
             1,
             R"(FAIL -c:1: expected no log line "a: started", got 1)"},
        Case{"script_file_line", {"--script", "SCRIPT"}, 2, "ERROR SCRIPT:5: Clock has no field nothing"},
        Case{"unknown_command", {"-c", "jump"}, 2, R"(ERROR -c:1: unknown command "jump" (help lists them))"},
        Case{"wrong_argument_count", {"-c", "get"}, 2, "ERROR -c:1: usage: get TARGET.FIELD"},
        Case{"unknown_target", {"-c", "get Nope.x"}, 2, kNoSuchTarget},
        Case{"unknown_field", {"-c", "set Clock.speed 2"}, 2, "ERROR -c:1: Clock has no field speed"},
        Case{"unknown_method",
             {"-c", "call Application.leave"},
             2,
             "ERROR -c:1: Application has no method leave"},
        Case{"no_form_with_that_many_arguments",
             {"-c", "call Application.quit now"},
             2,
             "ERROR -c:1: Application.quit has no form taking 1 argument"},
        Case{"value_does_not_parse",
             {"-c", "set Clock.scale fast"},
             2,
             R"(ERROR -c:1: expected a number, got "fast")"},
        Case{"argument_does_not_parse",
             {"--scene", "Pair", "-c", "call A:ScriptProbe.pingLater soon"},
             2,
             R"(ERROR -c:1: argument 1 of pingLater: expected a number, got "soon")"},
        Case{"read_only_field", {"-c", "set Clock.playTime 3"}, 2, "ERROR -c:1: playTime is read-only"},
        Case{"not_a_list", {"-c", "get Clock.scale[0]"}, 2, "ERROR -c:1: Clock.scale is not a list"},
        Case{"index_out_of_range",
             {"-c", "get GameConstants.oneStar[40]"},
             2,
             "ERROR -c:1: oneStar[40] is out of range: the list has 40 items"},
        Case{"no_component",
             {"-c", "get ScriptProbe.label"},
             2,
             "ERROR -c:1: the scene holds 0 ScriptProbe components"},
        Case{"several_components",
             {"--scene", "Pair", "-c", "get ScriptProbe.label"},
             2,
             "ERROR -c:1: the scene holds 3 ScriptProbe components; use ScriptProbe[N] or PATH:ScriptProbe"},
        Case{"several_on_one_object",
             {"--scene", "Pair", "-c", "get B:ScriptProbe.label"},
             2,
             R"(ERROR -c:1: "B" holds 2 ScriptProbe components; use B:ScriptProbe[N])"},
        Case{"type_index_out_of_range",
             {"--scene", "Pair", "-c", "get ScriptProbe[3].label"},
             2,
             "ERROR -c:1: ScriptProbe[3]: the scene holds 3 ScriptProbe components"},
        Case{"no_object_at_path",
             {"--scene", "Pair", "-c", "get C:ScriptProbe.label"},
             2,
             R"(ERROR -c:1: no object at "C")"},
        Case{
            "scene_with_errors",
            {"-c", "load Broken"},
            2,
            R"(ERROR -c:1: cannot load scene "Broken": ASSETS/scenes/Broken.json: objects[0].name: expected a string, got 3)"},
        Case{"open_quote", {"-c", "echo \"abc"}, 2, "ERROR -c:1: a quote is not closed"},
        Case{
            "screenshot_up_out_of_its_folder",
            {"-c", "screenshot ../prefs.json"},
            2,
            R"(ERROR -c:1: screenshot "../prefs.json": a relative name stays inside the screenshots folder (no ".."))"},
        // Accepted, these never ended.
        Case{"wait_beyond_a_day",
             {"-c", "wait 1e308"},
             2,
             R"(ERROR -c:1: wait needs a number of seconds from 0 to 86400 (a day), got "1e308")"},
        Case{"frames_beyond_a_day",
             {"-c", "frames 5184001"},
             2,
             R"(ERROR -c:1: frames needs a whole number from 0 to 5184000 (a day of frames), got "5184001")"},
        Case{"out_of_frames",
             {"--frames", "3", "-c", "frames 10"},
             2,
             "ERROR -c:1: the run ended after 3 frames (--frames), before the scripts did"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
