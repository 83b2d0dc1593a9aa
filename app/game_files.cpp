/*
 * Makes a fresh scene builder for each name asked for, while all preference access goes through
 * one store held by the returned object. References from prefs() are valid only as long as that
 * object lives.
 */
#include "app/game_files.h"

#include "engine/assets/scene_file.h"
#include "engine/prefs/preference_store.h"

namespace app {
namespace {

class Files : public engine::GameFiles {
  public:
    explicit Files(const std::filesystem::path& dataDir) : prefs_(dataDir / "prefs.json") {}

    std::unique_ptr<engine::SceneBuild> openScene(engine::Scene& scene, const std::string& name) override {
        return std::make_unique<engine::SceneBuilder>(scene, engine::scenePath(name));
    }
    engine::PreferenceStore& prefs() override { return prefs_; }
    void save() override { prefs_.save(); }

  private:
    engine::PreferenceStore prefs_;
};

}  // namespace

std::unique_ptr<engine::GameFiles> openGameFiles(const std::filesystem::path& dataDir) {
    return std::make_unique<Files>(dataDir);
}

}  // namespace app
