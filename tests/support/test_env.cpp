/*
 * Gives tests scratch directories, a child process that is killed partway through its work, and a
 * game instance to step. Scratch folder names carry the id of the process that made them, and
 * killMidWork relies on this to find and delete what a killed child left behind. TestGame points
 * the process-wide asset root at a scratch folder and drops the asset caches before it builds the
 * game. Its destructor undoes this in reverse, so the next test starts from the root that was set
 * before.
 */
#include "tests/support/test_env.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/game_files.h"
#include "app/registration.h"
#include "engine/assets/asset.h"
#include "engine/assets/settings.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"

namespace testing_support {

namespace {
// Where scratch folders go, each named after the process that made it.
std::filesystem::path scratchRoot() {
    // An empty variable counts as unset and falls back to the system's temporary directory.
    const char* base = std::getenv("SNIPER_TEST_TMP");
    return base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
}
// The closing dash keeps ids apart: the prefix for process 12 does not match a folder of process
// 123.
std::string scratchPrefix(pid_t pid) {
    return "sniper-test-" + std::to_string(pid) + "-";
}
}  // namespace

TempDir::TempDir() {
    // Tells apart the folders of one process; the second one made by process 4321 is
    // sniper-test-4321-1.
    static std::atomic<int> counter{0};
    path_ = scratchRoot() / (scratchPrefix(::getpid()) + std::to_string(counter++));
    // Process ids are reused, so a folder of this name may remain from an earlier run.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::write(const std::string& relative, const std::string& text) const {
    std::filesystem::path p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

std::vector<int> killMidWork(std::mt19937& rng, std::chrono::microseconds maxDelay,
                             const std::function<void(const std::function<void(int)>& report)>& work) {
    int fds[2];
    if (::pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe to the child";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ADD_FAILURE() << "no child process";
        return {};
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Each value goes through the pipe as a raw int, small enough for the write to be atomic,
        // so the kill cannot leave half a value behind.
        work([&](int value) {
            if (::write(fds[1], &value, sizeof value) != sizeof value) ::_exit(120);
        });
        ::_exit(121);
    }
    ::close(fds[1]);
    std::vector<int> reported;
    int value = 0;
    // Blocks until the first report, so the child's start-up time does not eat into the random
    // delay.
    if (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        reported.push_back(value);
        // A maxDelay of 5000 gives 0 to 4999 microseconds; the lower bound of 1 avoids a modulo by
        // zero.
        const auto delay =
            static_cast<std::chrono::microseconds::rep>(rng() % std::max<std::uint64_t>(1, maxDelay.count()));
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }
    ::kill(pid, SIGKILL);
    // Values written before the kill are still in the pipe. The loop ends at end of file, which
    // comes only because the parent closed its own write end.
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        reported.push_back(value);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Killed, it could not remove its own.
    const std::string prefix = scratchPrefix(pid);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratchRoot(), ec))
        if (entry.path().filename().string().starts_with(prefix))
            std::filesystem::remove_all(entry.path(), ec);
    if (!WIFSIGNALED(status)) {
        ADD_FAILURE() << "the child ended by itself with " << WEXITSTATUS(status);
        return {};
    }
    if (reported.empty()) ADD_FAILURE() << "the child was killed before it reported a round";
    return reported;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TestGame::TestGame(std::uint32_t seed, const std::filesystem::path& dataDir)
    : previousRoot_(engine::AssetKind::root()) {
    app::registerAllTypes();
    engine::Log::setQuiet(true);
    engine::AssetKind::setRoot(assets_.path());
    engine::AssetKind::clearAllCaches();
    engine::GameOptions options;
    options.dataDir = dataDir.empty() ? data_.path() : dataDir;
    options.seed = seed;
    options.openFiles = app::openGameFiles;
    game_ = std::make_unique<engine::Game>(options);
}

TestGame::~TestGame() {
    // The game goes first, while the assets it was built on are still cached and the root is
    // unchanged.
    game_.reset();
    engine::AssetKind::clearAllCaches();
    engine::AssetKind::setRoot(previousRoot_);
}

void TestGame::useShippedAssets() {
    const std::filesystem::path shipped = std::filesystem::path(SNIPER_SOURCE_DIR) / "assets";
    engine::Settings::load(shipped / "settings.json");
    engine::AssetKind::setRoot(shipped);
    engine::AssetKind::clearAllCaches();
}

void TestGame::writeScene(const std::string& name, const std::string& json) const {
    assets_.write("scenes/" + name + ".json", json);
}

void TestGame::writeTemplate(const std::string& name, const std::string& json) const {
    assets_.write("templates/" + name + ".json", json);
    // Drops templates already loaded, so that a rewritten one is read from disk again.
    engine::Template::assetKind().clearCache();
}

void TestGame::frames(int n) {
    for (int i = 0; i < n; ++i) game_->runFrame();
}

void TestGame::seconds(double s) {
    double until = game_->clock().playTime() + s;
    // A guard against a time scale of 0 holding game time forever.
    for (int i = 0; game_->clock().playTime() < until - 1e-9 && i < 1000000; ++i) game_->runFrame();
}

}  // namespace testing_support
