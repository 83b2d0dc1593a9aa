#pragma once
// The game: one loop for windowed and headless runs, the current scene, and the services every
// component reaches (clock, scheduler, random numbers, application, preference store). Scene
// files and the preference store live on the floors above the core; whoever wires a game plugs
// them in through GameOptions::openFiles (the app's wiring does, see app/game_files.h).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_build.h"
#include "engine/core/scheduler.h"
#include "engine/core/subsystem.h"

namespace engine {

class PreferenceStore;
class SceneLoad;

// The game's files: scenes by name and the preference store.
class GameFiles {
  public:
    virtual ~GameFiles() = default;
    // Starts building the scene called `name` into `scene`.
    virtual std::unique_ptr<SceneBuild> openScene(Scene& scene, const std::string& name) = 0;
    virtual PreferenceStore& prefs() = 0;
    // The game is ending: writes what must outlive it.
    virtual void save() = 0;
};

struct GameOptions {
    // Saved data (preferences, log, screenshots); empty: $XDG_DATA_HOME/sniper.
    std::filesystem::path dataDir;
    std::uint32_t seed = Random::kDefaultSeed;
    // A simulated clock of 1/fps seconds per frame instead of the wall clock.
    bool simulatedClock = true;
    double fps = 60;
    // Write the log to a file in the data directory.
    bool logToFile = false;
    // Opens the game's files once the data directory is there.
    std::function<std::unique_ptr<GameFiles>(const std::filesystem::path& dataDir)> openFiles;
};

// The progress of an asynchronous scene load.
class SceneLoad {
  public:
    // 0..1; never goes backwards; 1 once the scene is built.
    float progress() const { return progress_; }
    // The new scene has replaced the old one (or the load failed).
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    // While false, a built scene waits instead of replacing the current one.
    bool allowSceneActivation = true;

  private:
    friend class Game;
    std::string name;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuild> builder;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// Where the game's time stands: the clock and the scaled time the physics has not stepped yet.
// A recording keeps the one its level started at, and the replay puts it back, so that every
// frame and physics step of the level comes out as it did.
struct TimeState {
    Clock::Values clock;
    double physicsAccumulator = 0;
    // A state a game can be in (see Clock::setValues).
    bool possible() const;
};

class Game {
  public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Clock& clock() { return clock_; }
    TimeState timeState() const { return {clock_.values(), physicsAccumulator_}; }
    // False, with nothing changed, for a state that is not possible().
    bool setTimeState(const TimeState& state);
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }
    Application& app() { return app_; }
    // Only for a game wired with its files (GameOptions::openFiles).
    PreferenceStore& prefs();
    bool hasFiles() const { return files_ != nullptr; }
    const GameOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    static std::filesystem::path defaultDataDir();

    Scene& scene() { return *scene_; }

    template <class T>
    T& addSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        subsystems_.push_back(std::move(subsystem));
        return ref;
    }
    template <class T>
    T* subsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Replaces the current scene at the end of this frame.
    void loadScene(const std::string& name);
    void reloadScene() { loadScene(scene_->name()); }
    // Builds the scene over the coming frames; it replaces the current one once built and
    // allowed to activate.
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    // Loads at once, outside the frame (start-up, tests). False, with the problems logged, when
    // the file has errors (or the game has no files); the current scene then stays.
    bool loadSceneNow(const std::string& name);
    // Installs a scene built in code, as a load would.
    void setScene(std::unique_ptr<Scene> scene);

    // One frame: of the simulated length, or of the time measured since the last one (in whole
    // microseconds, so that a recording holds every frame's length exactly).
    void runFrame();
    void runFrame(double realSeconds);
    // Runs until quit (or until `maxFrames` frames have run, when not negative).
    void run(long long maxFrames = -1);

    // Ends the game at the end of this frame, after a quitting() pass.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }

  private:
    void advanceScene();
    void switchTo(std::unique_ptr<Scene> next);
    void stepAsyncLoad();
    void finishQuit();
    std::unique_ptr<SceneBuild> openScene(Scene& scene);
    double measureFrame();
    // By index: a hook may add a subsystem (one made on first use), which then joins the pass.
    template <class F>
    void eachSubsystem(F&& f) {
        for (size_t i = 0; i < subsystems_.size(); ++i) f(*subsystems_[i]);
    }

    GameOptions options_;
    std::filesystem::path dataDir_;
    Clock clock_;
    Scheduler scheduler_;
    Random random_;
    Application app_;
    std::unique_ptr<GameFiles> files_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::string pendingLoad_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    double physicsAccumulator_ = 0;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    bool measuredOnce_ = false;
    FramePacer pacer_;
};

}  // namespace engine
