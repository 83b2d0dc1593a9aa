#pragma once
// Shared test helpers: scratch directories, a game with its own assets folder, and frame
// stepping.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/game.h"

namespace testing_support {

// A fresh directory, removed when the object goes away.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

// Runs `work` in a child process and kills it at a random moment, within `maxDelay` after the
// first value it reports through `report` (one per round done: a value saved, a level won). The
// work loops for ever and ends the child with _exit(code) on an error of its own. Returns what
// was reported, in order, and the scratch folders the child could not remove are removed. A
// child that reported nothing or ended by itself is a test failure, and gives nothing back.
std::vector<int> killMidWork(std::mt19937& rng, std::chrono::microseconds maxDelay,
                             const std::function<void(const std::function<void(int)>& report)>& work);

// The whole of a file; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// A headless game whose assets root is a scratch folder the test fills in (asset caches start
// empty); every type of the project is registered. Its data (preferences, logs) goes to a
// scratch folder of its own, or to `dataDir` when given.
class TestGame {
  public:
    explicit TestGame(std::uint32_t seed = 1, const std::filesystem::path& dataDir = {});
    ~TestGame();
    engine::Game& game() { return *game_; }
    engine::Scene& scene() { return game_->scene(); }
    const TempDir& assets() const { return assets_; }
    // Uses the game's own assets folder and settings (layers, bindings) instead of the scratch one,
    // for running the shipped scenes.
    void useShippedAssets();
    void writeScene(const std::string& name, const std::string& json) const;
    void writeTemplate(const std::string& name, const std::string& json) const;
    // Runs `n` frames of 1/60 s.
    void frames(int n);
    // Runs frames until `seconds` of game time have passed.
    void seconds(double s);

  private:
    TempDir assets_;
    TempDir data_;
    std::filesystem::path previousRoot_;
    std::unique_ptr<engine::Game> game_;
};

}  // namespace testing_support
