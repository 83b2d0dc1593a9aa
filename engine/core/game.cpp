/*
 * Owns the running scene and drives it frame by frame: clock, physics steps, frame hooks,
 * scheduled calls, animation, drawing, and last a quit or a scene change. Loads are only recorded
 * when asked for and carried out at the end of a frame, either whole or a slice per frame. Both
 * ways end in the same switch, which moves surviving objects over before the old scene is
 * destroyed.
 */
#include "engine/core/game.h"

#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"

namespace engine {
namespace {
// More steps than this in one frame means the step is tiny; the rest of the time is dropped
// rather than stalling the frame.
constexpr int kMaxPhysicsStepsPerFrame = 8;
// How many object nodes an asynchronous load builds per frame.
constexpr size_t kAsyncBuildBudget = 64;
}  // namespace

// An empty variable counts as unset, and the working directory is the last resort.
std::filesystem::path Game::defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "sniper";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "sniper";
    return std::filesystem::current_path() / ".sniper-data";
}

Game::Game(GameOptions options)
    : options_(std::move(options)),
      dataDir_(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir),
      scheduler_(clock_),
      random_(options_.seed),
      app_(*this) {
    // Comes before the log and the files, which are both given this directory. A failure is logged
    // and start-up goes on.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) Log::error("cannot create the data directory " + dataDir_.string() + ": " + ec.message());
    if (options_.logToFile) Log::setFile((dataDir_ / "sniper.log").string());
    if (options_.openFiles) files_ = options_.openFiles(dataDir_);
    // An empty scene stands in until the first load, since frames and switches dereference scene_
    // without a check.
    scene_ = std::make_unique<Scene>(this, "");
}

Game::~Game() {
    // The scene goes first, while the scheduler and subsystems its objects may use still exist.
    scene_.reset();
    scheduler_.clear();
    // Later subsystems may lean on earlier ones (input on the event pump), so they go first.
    while (!subsystems_.empty()) subsystems_.pop_back();
    if (options_.logToFile) Log::setFile("");
}

bool TimeState::possible() const {
    // The accumulator never holds more than a frame can feed it.
    if (!std::isfinite(physicsAccumulator) || physicsAccumulator < 0 ||
        physicsAccumulator > Clock::kMaxFrameTime * Clock::kMaxTimeScale)
        return false;
    // A throwaway clock does the checking, so asking changes nothing.
    Clock probe;
    return probe.setValues(clock);
}

bool Game::setTimeState(const TimeState& state) {
    if (!state.possible()) return false;
    clock_.setValues(state.clock);
    physicsAccumulator_ = state.physicsAccumulator;
    return true;
}

PreferenceStore& Game::prefs() {
    if (!files_) {
        // A reference has to be returned and there is no store to refer to, so the program ends
        // here.
        Log::error("the game was made without its files: there is no preference store");
        std::abort();
    }
    return files_->prefs();
}

std::unique_ptr<SceneBuild> Game::openScene(Scene& scene) {
    if (files_) return files_->openScene(scene, scene.name());
    Log::error("cannot load the scene \"" + scene.name() + "\": the game was made without its files");
    return nullptr;
}

void Game::loadScene(const std::string& name) {
    // A second request in the same frame replaces the first, and an empty name reads as no
    // request.
    pendingLoad_ = name;
}

std::shared_ptr<SceneLoad> Game::loadSceneAsync(const std::string& name) {
    // The newer load supersedes one still under way, which ends failed rather than never.
    if (asyncLoad_) asyncLoad_->failed_ = asyncLoad_->done_ = true;
    auto op = std::make_shared<SceneLoad>();
    op->name = name;
    asyncLoad_ = op;
    return op;
}

bool Game::loadSceneNow(const std::string& name) {
    auto next = std::make_unique<Scene>(this, name);
    std::unique_ptr<SceneBuild> builder = openScene(*next);
    if (!builder) return false;
    // The new scene is built completely before the current one is touched, so a failed load leaves
    // the game where it was.
    if (!builder->finish()) {
        builder->logProblems();
        return false;
    }
    switchTo(std::move(next));
    return true;
}

void Game::setScene(std::unique_ptr<Scene> scene) {
    switchTo(std::move(scene));
}

void Game::switchTo(std::unique_ptr<Scene> next) {
    std::unique_ptr<Scene> old = std::move(scene_);
    for (auto& [root, rest] : old->takeSurvivors()) next->adopt(std::move(root), std::move(rest), *old);
    // The new scene is in place before the old one is destroyed, so code run by that destruction
    // finds the new one through the game.
    scene_ = std::move(next);
    old.reset();
    // A scene left in slow motion or paused may have scaled the step down (to 0 at a time
    // scale of 0); the next one starts at the normal step.
    clock_.setPhysicsStep(clock_.normalPhysicsStep());
    clock_.thaw();
    eachSubsystem([&](Subsystem& s) { s.sceneStarting(*scene_); });
    scene_->activateAll();
    eachSubsystem([&](Subsystem& s) { s.sceneChanged(*scene_); });
}

void Game::advanceScene() {
    if (!pendingLoad_.empty()) {
        // Taken out before loading, so that a loadScene() made while the new scene activates is
        // kept for the next frame instead of being wiped.
        std::string name = std::move(pendingLoad_);
        pendingLoad_.clear();
        // A plain load supersedes an asynchronous one still under way.
        if (asyncLoad_) {
            asyncLoad_->failed_ = asyncLoad_->done_ = true;
            asyncLoad_.reset();
        }
        loadSceneNow(name);
        return;
    }
    stepAsyncLoad();
}

void Game::stepAsyncLoad() {
    if (!asyncLoad_) return;
    SceneLoad& op = *asyncLoad_;
    if (!op.builder) {
        op.scene = std::make_unique<Scene>(this, op.name);
        op.builder = openScene(*op.scene);
        if (!op.builder) {
            op.scene.reset();
            op.failed_ = op.done_ = true;
            asyncLoad_.reset();
            return;
        }
    }
    SceneBuild& b = *op.builder;
    if (!b.isFinished()) b.step(kAsyncBuildBudget);
    if (b.failed()) {
        b.logProblems();
        op.builder.reset();
        op.scene.reset();
        op.failed_ = op.done_ = true;
        asyncLoad_.reset();
        return;
    }
    // Reported progress never moves backwards, even if the builder's own figure does.
    op.progress_ = std::max(op.progress_, b.progress());
    if (b.isFinished() && op.allowSceneActivation) {
        // The member is emptied before the switch, so a loadSceneAsync() made during activation
        // starts afresh and does not mark this load failed. The local pointer keeps the load alive
        // meanwhile.
        auto keep = std::move(asyncLoad_);
        keep->builder.reset();
        switchTo(std::move(keep->scene));
        keep->done_ = true;
    }
}

double Game::measureFrame() {
    auto now = std::chrono::steady_clock::now();
    if (!measuredOnce_) {
        measuredOnce_ = true;
        lastFrame_ = now;
        // There is no earlier frame to measure from, so the first one gets the nominal length.
        return 1.0 / options_.fps;
    }
    if (const int target = app_.frameRateCap(); target > 0) {
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / target));
        const auto due = pacer_.due(now, period);
        if (due > now) {
            std::this_thread::sleep_until(due);
            now = std::chrono::steady_clock::now();
        }
    }
    auto micros = std::chrono::round<std::chrono::microseconds>(now - lastFrame_);
    // Advances by the rounded length, not to `now`, so the rounding remainder carries into the
    // next frame and the measured times add up without drift.
    lastFrame_ += micros;
    return static_cast<double>(micros.count()) / 1e6;
}

void Game::runFrame() {
    runFrame(options_.simulatedClock ? 1.0 / options_.fps : measureFrame());
}

void Game::runFrame(double realSeconds) {
    if (hasQuit_) return;
    clock_.beginFrame(realSeconds);
    eachSubsystem([&](Subsystem& s) { s.beginFrame(*this); });

    Scene& sc = *scene_;
    sc.runPendingStarts();
    // Time too short for a step is carried over: a 0.05 s frame with 0.02 s steps runs two and
    // leaves about 0.01.
    physicsAccumulator_ += clock_.frameTime();
    int steps = 0;
    // A step that stopped time (a level failed in a trigger) runs no more steps after it.
    while (clock_.physicsStep() > 0 && clock_.scale() > 0 && physicsAccumulator_ >= clock_.physicsStep()) {
        // Eight steps run and the ninth is refused: a 0.2 s frame with 0.02 s steps simulates 0.16
        // s and drops the rest.
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0;
            break;
        }
        // Copied because a hook may change the step length; the accumulator, subsystems and
        // physics clock must all use the same one.
        float step = clock_.physicsStep();
        physicsAccumulator_ -= step;
        sc.runPendingStarts();
        eachSubsystem([&](Subsystem& s) { s.beforePhysicsStep(sc); });
        sc.dispatchPhysicsStep();
        eachSubsystem([&](Subsystem& s) { s.physicsStep(sc, step); });
        clock_.advancePhysics(step);
    }
    sc.runPendingStarts();
    sc.dispatchFrame();
    scheduler_.runDue();
    sc.dispatchAfterFrame();
    eachSubsystem([&](Subsystem& s) { s.animate(sc); });
    sc.flushDestroyed();
    eachSubsystem([&](Subsystem& s) { s.render(sc); });

    if (quitRequested_) {
        finishQuit();
        return;
    }
    // Has to come last, because a switch destroys the scene that `sc` refers to.
    advanceScene();
}

void Game::finishQuit() {
    scene_->dispatchQuitting();
    eachSubsystem([&](Subsystem& s) { s.quitting(*this); });
    // Saved after the quitting hooks, so that what they change in the files is included.
    if (files_) files_->save();
    hasQuit_ = true;
}

void Game::run(long long maxFrames) {
    // A negative `maxFrames` means no limit, and 0 runs nothing.
    for (long long n = 0; !hasQuit_ && (maxFrames < 0 || n < maxFrames); ++n) runFrame();
}

}  // namespace engine
