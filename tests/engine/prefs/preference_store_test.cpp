// The preference store: values, recovery from bad files, and surviving a kill mid-save.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>

#include "engine/assets/game_file.h"
#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "tests/support/test_env.h"

using namespace engine;
using testing_support::TempDir;

namespace {

TEST(PreferenceStore, ValuesSurviveASaveAndAReload) {
    TempDir dir;
    auto file = dir.path() / "prefs.json";
    {
        PreferenceStore s(file);
        s.setInt("currency", 100);
        s.setFloat("volume", 0.15f);
        s.setInt("gone", 1);
        s.remove("gone");
        // The file cannot hold these; saved as null they made the whole file unreadable.
        LogCapture log;
        s.setFloat("volume", std::nanf(""));
        s.setFloat("sensitivity", std::numeric_limits<float>::infinity());
        EXPECT_EQ(log.lines().size(), 2u) << "each refusal is logged";
        ASSERT_TRUE(s.save());
    }
    PreferenceStore s(file);
    EXPECT_EQ(s.getInt("currency"), 100);
    EXPECT_FLOAT_EQ(s.getFloat("volume"), 0.15f);
    EXPECT_FALSE(s.has("gone"));
    EXPECT_FALSE(s.has("sensitivity"));
    // Missing keys, and keys of the other kind, give the default.
    EXPECT_EQ(s.getInt("unlockedLevels"), 0);
    EXPECT_EQ(s.getInt("unlockedLevels", 1), 1);
    EXPECT_EQ(s.getInt("volume", 5), 5);
    EXPECT_FLOAT_EQ(s.getFloat("currency", 2.5f), 2.5f);
}

// A quit saves the store; with nothing changed since it was read or written, the file is left
// alone. Anything that changes what the file would hold writes it.
TEST(PreferenceStore, ASaveWritesOnlyWhatChanged) {
    // Written by hand, in a layout the store never writes: a rewrite shows.
    const std::string byHand = R"({"int": {"currency": 100}, "float": {"volume": 0.5}})";
    struct Case {
        const char* name;
        void (*change)(PreferenceStore&);
        bool writes;
    };
    const Case cases[] = {
        {"nothing", [](PreferenceStore&) {}, false},
        {"the same integer", [](PreferenceStore& s) { s.setInt("currency", 100); }, false},
        {"the same float", [](PreferenceStore& s) { s.setFloat("volume", 0.5f); }, false},
        {"a missing key removed", [](PreferenceStore& s) { s.remove("stars7"); }, false},
        {"a float it cannot hold", [](PreferenceStore& s) { s.setFloat("volume", std::nanf("")); }, false},
        {"another integer", [](PreferenceStore& s) { s.setInt("currency", 101); }, true},
        {"a new key of 0", [](PreferenceStore& s) { s.setInt("stars7", 0); }, true},
        {"an integer made a float", [](PreferenceStore& s) { s.setFloat("currency", 100); }, true},
        {"a key removed", [](PreferenceStore& s) { s.remove("currency"); }, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir.write("prefs.json", byHand);
        PreferenceStore s(file);
        c.change(s);
        ASSERT_TRUE(s.save()) << c.name;
        EXPECT_EQ(testing_support::readFile(file) != byHand, c.writes) << c.name;
        // Once written, a second save has nothing new to write.
        const std::string saved = testing_support::readFile(file);
        ASSERT_TRUE(s.save()) << c.name;
        EXPECT_EQ(testing_support::readFile(file), saved) << c.name;
    }
    // A store with no file yet writes one, even empty.
    TempDir dir;
    PreferenceStore fresh(dir.path() / "prefs.json");
    ASSERT_TRUE(fresh.save());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
}

struct CorruptCase {
    const char* name;
    const char* text;
    // Puts something other than a file of `text` in the file's place.
    void (*make)(const std::filesystem::path& file) = nullptr;
};
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptFiles : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptFiles, AreMovedAsideAndTheGameGoesOnFromDefaults) {
    TempDir dir;
    auto file = dir.path() / "prefs.json";
    if (GetParam().make)
        GetParam().make(file);
    else
        dir.write("prefs.json", GetParam().text);
    LogCapture log;
    PreferenceStore s(file);
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.getInt("currency", 0), 0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("moved to"), std::string::npos) << log.lines()[0];
    EXPECT_FALSE(std::filesystem::exists(file));
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    // The store works normally afterwards.
    s.setInt("currency", 5);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(PreferenceStore(file).getInt("currency"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CorruptFiles,
    ::testing::Values(
        CorruptCase{"empty", ""}, CorruptCase{"truncated", "{\"int\": {\"currency\": 1"},
        CorruptCase{"not_json", "currency=100"}, CorruptCase{"not_an_object", "[1, 2]"},
        // Read without a limit, these ran out of memory or blocked for ever.
        CorruptCase{"link_to_an_endless_device", "",
                    [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        CorruptCase{"fifo", "",
                    [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        CorruptCase{"larger_than_the_limit", "",
                    [](const std::filesystem::path& f) {
                        std::ofstream(f) << "{}";
                        std::filesystem::resize_file(f, kSmallFileLimit + 1);
                    }}),
    [](const auto& info) { return info.param.name; });

// One value that does not fit its kind moved the whole file aside, and the player started again
// from nothing: now only that key is lost, named in the log, and every other key is kept.
TEST(PreferenceStore, ABadValueCostsItsKeyAloneAndTheRestIsKept) {
    struct Case {
        const char* name;
        const char* section;  // where the bad entry sits: "int", "float" or a section of its own
        const char* value;
        const char* logged;  // what the one log line names
    };
    const Case cases[] = {
        {"huge", "int", "1e300", "\"bad\" holds 1e+300, not an integer"},
        {"text", "int", "\"abc\"", "\"bad\" holds \"abc\", not an integer"},
        {"two_to_the_63", "int", "9223372036854775808", "\"bad\" holds 9223372036854775808, not an integer"},
        {"beyond_int", "int", "99999999999", "\"bad\" holds 99999999999, not an integer"},
        {"largest_unsigned", "int", "18446744073709551615", "\"bad\" holds 18446744073709551615"},
        {"fraction", "int", "1.5", "\"bad\" holds 1.5, not an integer"},
        {"null", "int", "null", "\"bad\" holds null"},
        {"list", "int", "[1, 2]", "\"bad\" holds [1,2]"},
        {"long_text", "int", "\"gggggggggggggggggggggggggggggggggggggggggggggggggg\"",
         "g..., not an integer"},
        {"beyond_float", "float", "1e39", "\"bad\" holds 1e+39, not a number"},
        {"text_float", "float", "\"x\"", "\"bad\" holds \"x\", not a number"},
        {"unknown_section", "strings", "\"b\"", "\"strings\" is not a section of integers or floats"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const std::string bad = std::string("\"bad\": ") + c.value;
        std::string text = R"({"int": {"currency": 2500, "unlockedLevels": 7)";
        if (std::string(c.section) == "int") text += ", " + bad;
        text += R"(}, "float": {"volume": 0.5)";
        if (std::string(c.section) == "float") text += ", " + bad;
        text += "}";
        if (std::string(c.section) != "int" && std::string(c.section) != "float")
            text += std::string(", \"") + c.section + "\": {" + bad + "}";
        text += "}";
        const auto file = dir.write("prefs.json", text);
        LogCapture log;
        PreferenceStore s(file);
        EXPECT_EQ(s.getInt("currency"), 2500) << c.name;
        EXPECT_EQ(s.getInt("unlockedLevels"), 7) << c.name;
        EXPECT_FLOAT_EQ(s.getFloat("volume"), 0.5f) << c.name;
        EXPECT_FALSE(s.has("bad")) << c.name;
        ASSERT_EQ(log.lines().size(), 1u) << c.name;
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << c.name << ": " << log.lines()[0];
        EXPECT_TRUE(std::filesystem::exists(file)) << c.name << ": the file stays where it is";
        // Saved again, the file holds every good key and reads without a word.
        ASSERT_TRUE(s.save());
        LogCapture reread;
        PreferenceStore again(file);
        EXPECT_EQ(again.size(), 3u) << c.name;
        EXPECT_TRUE(reread.lines().empty()) << c.name;
    }
}

// A child process sets and saves a counter in a loop and reports each saved value; the parent
// kills it at a random moment and reads the file. The file must always be whole and hold the
// last reported value (or the one being saved when the kill came).
TEST(PreferenceStore, AKillMidSaveNeverLosesASavedValue) {
    TempDir dir;
    auto file = dir.path() / "prefs.json";
    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        const std::vector<int> reports =
            testing_support::killMidWork(rng, std::chrono::microseconds(3000), [&](const auto& report) {
                PreferenceStore s(file);
                for (int i = s.getInt("counter") + 1;; ++i) {
                    s.setInt("counter", i);
                    s.setFloat("half", static_cast<float>(i) / 2);
                    if (!s.save()) _exit(3);
                    report(i);
                }
            });
        ASSERT_FALSE(reports.empty()) << "round " << round;
        const int reported = reports.back();

        LogCapture log;
        PreferenceStore s(file);
        ASSERT_TRUE(log.lines().empty()) << "round " << round << ": " << log.lines()[0];
        int saved = s.getInt("counter");
        EXPECT_TRUE(saved == reported || saved == reported + 1)
            << "round " << round << ": file holds " << saved << ", child reported " << reported;
        EXPECT_FLOAT_EQ(s.getFloat("half"), static_cast<float>(saved) / 2);
    }
}

}  // namespace
