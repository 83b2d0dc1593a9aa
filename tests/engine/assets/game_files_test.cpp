// Reading the files the game is pointed at: only regular files below a limit, and a number too
// large for a double reported with its file and place by every reader.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"
#include "engine/assets/game_file.h"
#include "engine/assets/settings.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "tests/support/test_env.h"

using namespace engine;
using testing_support::TempDir;

namespace {

struct FileCase {
    const char* name;
    // Makes the thing to read at `file`; a path of its own when it returns one.
    std::filesystem::path (*make)(const std::filesystem::path& file);
    const char* error;  // empty: read whole
};

// GoogleTest finds this overload by the argument's type and uses it to show the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class GameFileReads : public ::testing::TestWithParam<FileCase> {};

TEST_P(GameFileReads, TakeOnlyRegularFilesBelowTheLimit) {
    const FileCase& c = GetParam();
    TempDir dir;
    std::filesystem::path file = c.make(dir.path() / "file");
    // The marker text lets the failing cases show that the output string is left untouched, not
    // merely emptied.
    std::string text = "before", error;
    bool read = readGameFile(file, kSmallFileLimit, text, error);
    if (*c.error == '\0') {
        EXPECT_TRUE(read) << error;
        // Comparing with the size on disk shows that a file at exactly the limit isn't cut short.
        EXPECT_EQ(text.size(), std::filesystem::file_size(file));
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, "before") << "nothing is read on failure";
    }
}

// Makes a file of an exact size without writing that much data: growing it fills the rest with
// zero bytes.
std::filesystem::path sized(const std::filesystem::path& file, std::uintmax_t size) {
    // The temporary stream closes at the end of this statement, before the resize. If it were
    // still open, its buffered "x" could land after the resize and make the empty file one byte
    // long.
    std::ofstream(file) << "x";
    std::filesystem::resize_file(file, size);
    return file;
}

// The limit itself is allowed, and one byte more is refused. The devices and the fifo have to be
// refused by their type, since their reported size says nothing about how much a read would give.
INSTANTIATE_TEST_SUITE_P(
    Files, GameFileReads,
    ::testing::Values(
        FileCase{"text",
                 [](const std::filesystem::path& f) {
                     std::ofstream(f) << "echo one\n";
                     return f;
                 },
                 ""},
        FileCase{"empty", [](const std::filesystem::path& f) { return sized(f, 0); }, ""},
        FileCase{"at_the_limit", [](const std::filesystem::path& f) { return sized(f, kSmallFileLimit); },
                 ""},
        FileCase{"over_the_limit",
                 [](const std::filesystem::path& f) { return sized(f, kSmallFileLimit + 1); },
                 "larger than 4 MiB"},
        FileCase{"missing", [](const std::filesystem::path& f) { return f; }, "No such file or directory"},
        FileCase{"directory",
                 [](const std::filesystem::path& f) {
                     std::filesystem::create_directory(f);
                     return f;
                 },
                 "is a directory"},
        FileCase{"fifo",
                 [](const std::filesystem::path& f) {
                     // Opening a fifo for reading normally blocks until something opens it for
                     // writing, which never happens here, so a reader without the type check would
                     // hang the test.
                     mkfifo(f.c_str(), 0600);
                     return f;
                 },
                 "is not a regular file"},
        FileCase{"endless_device",
                 [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
                 "is not a regular file"},
        FileCase{"link_to_an_endless_device",
                 [](const std::filesystem::path& f) {
                     // The type that counts is that of the link's target, not of the link.
                     std::filesystem::create_symlink("/dev/zero", f);
                     return f;
                 },
                 "is not a regular file"}),
    [](const auto& info) { return info.param.name; });

// Every kind of file the game reads, with a number no double can hold: each reader reports the
// file and the place of the number (the JSON reader's range error used to abort the game).
struct ReaderCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // The path below the asset root where the bad text is written; it must match the name that
    // `read` loads.
    const char* relative;
    // The error of reading the file, logged or returned.
    std::string (*read)(const std::filesystem::path& file);
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HugeNumbers : public ::testing::TestWithParam<ReaderCase> {
  protected:
    testing_support::TestGame t;
};

// The largest double is about 1.8e308, so 1e999 can't be held.
TEST_P(HugeNumbers, AreAnErrorWithTheFileAndPlace) {
    const ReaderCase& c = GetParam();
    std::filesystem::path file = t.assets().write(c.relative, "{\"length\":\n  [0, 1e999]}");
    std::string error = c.read(file);
    std::string expected = file.string() + ": line 2, column 7: the number 1e999 is too large";
    EXPECT_NE(error.find(expected), std::string::npos) << "expected: " << expected << "\ngot: " << error;
}

template <class T>
std::string loadError(const char* name) {
    // A helper that returns a value can't use ASSERT, so a load that wrongly succeeds is reported
    // here and the error comes back empty, which fails the caller's check too.
    std::string error;
    EXPECT_EQ(T::assetKind().load(name, error), nullptr);
    return error;
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HugeNumbers,
    ::testing::Values(
        ReaderCase{"settings", "settings.json",
                   [](const std::filesystem::path& file) {
                       // Settings::load logs its error instead of returning it, so the capture
                       // must be in place before the call.
                       LogCapture log;
                       EXPECT_FALSE(Settings::load(file));
                       // The settings are shared by the process; loading an empty object
                       // afterwards leaves nothing of this case to later tests.
                       Settings::loadText("empty", "{}");
                       return log.lines().empty() ? std::string() : log.lines().front();
                   }},
        ReaderCase{"template", "templates/Huge.json",
                   [](const std::filesystem::path&) { return loadError<Template>("Huge"); }},
        ReaderCase{"animation", "animations/Huge.json",
                   [](const std::filesystem::path&) { return loadError<AnimationClip>("Huge"); }},
        ReaderCase{"animator", "animators/Huge.json",
                   [](const std::filesystem::path&) { return loadError<AnimatorController>("Huge"); }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
