#pragma once
// Builds the objects of a scene file or a template file (see docs/scene-format.md). Building can
// run in one go or a few objects at a time (asynchronous loads). Every problem is collected with
// the file, the JSON path and what was expected; a file with problems builds nothing usable and
// the caller discards the target scene. A level file ("levels/...") that cannot be built is the
// exception: it is logged and left out, its group stays empty and references into it are dropped.
// A "deferred" instance is made as an empty object at load and filled in when first needed (see
// Scene::deferContent); until then references into it are dropped, and set again once it is built.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_build.h"

namespace engine {

class Component;
class Scene;
class SceneObject;
class Transform;

// The file of the scene called `name`: scenes/NAME.json in the assets (or their overlay).
std::filesystem::path scenePath(const std::string& name);

class SceneBuilder : public SceneBuild {
  public:
    enum class FileKind { Scene, Template };

    SceneBuilder(Scene& target, std::filesystem::path file, FileKind kind = FileKind::Scene);
    // From text already in memory; `label` names it in messages.
    SceneBuilder(Scene& target, std::string label, std::string text, FileKind kind = FileKind::Scene);
    ~SceneBuilder() override;

    // Builds about `budget` objects; true once everything is built (or it failed).
    bool step(size_t budget) override;
    // Builds the rest; true when the file had no problems.
    bool finish() override;
    bool isFinished() const override { return phase_ == Phase::Done; }
    bool failed() const override { return !problems_.empty(); }
    // 0..1 over reading, creating objects and setting their fields.
    float progress() const override;
    const std::vector<std::string>& problems() const { return problems_; }
    void logProblems() const override;
    Scene& scene() const { return scene_; }

  private:
    struct Groups;
    // Fills in the deferred instance `into`, made from `node` at `path` of the file `groups` knows.
    SceneBuilder(Scene& target, std::shared_ptr<Groups> groups, const nlohmann::json& node, std::string path,
                 SceneObject& into);

    enum class Phase { Read, Create, Fields, Done };
    struct Pending {
        Component* component;
        const nlohmann::json* json;
        std::string path;
    };
    struct Node {
        const nlohmann::json* json;
        int parent;
        std::string path;
        SceneObject* object = nullptr;
        std::vector<Pending> components;
    };

    bool read();
    void collect(const nlohmann::json& j, int parent, const std::string& path);
    void create(Node& node);
    // The object of a template instance: a copy of the template, the deferred object being filled
    // in, or an empty group for a level file that cannot be built; null on a problem.
    SceneObject* instantiate(Node& node, const std::string& templateName, const std::string* name,
                             Transform* parent);
    void defer(Node& node, SceneObject& object);
    bool checkDeferral(const Node& node);
    void addComponents(Node& node, SceneObject& obj, bool mergeWithExisting);
    void setFields(Node& node);
    void problem(const std::string& path, const std::string& what);
    // Once deferred content is built: the fields that name objects in it are set again.
    void settleFilledGroup();

    Scene& scene_;
    std::string label_;
    std::filesystem::path file_;
    std::string text_;
    bool fromText_;
    FileKind kind_;
    Phase phase_ = Phase::Read;
    nlohmann::json doc_;
    std::vector<Node> nodes_;
    size_t cursor_ = 0;
    std::vector<std::string> problems_;
    // Groups not built (left out, or deferred and not yet needed), and what deferral keeps of the
    // file; shared with the scene's deferred content and the builders that fill it in.
    std::shared_ptr<Groups> groups_;
    const nlohmann::json* fillNode_ = nullptr;
    SceneObject* fillTarget_ = nullptr;
};

}  // namespace engine
