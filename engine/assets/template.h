#pragma once
// An object template: a hierarchy read from assets/templates/<name>.json, copied into a scene by
// Scene::instantiate. The prototype objects live in a scene of their own that never runs.

#include <memory>
#include <string>

#include "engine/assets/asset.h"
#include "engine/core/prototype.h"

namespace engine {

class Scene;

class Template : public Prototype {
  public:
    Template(std::string name, std::unique_ptr<Scene> holder, SceneObject* root);
    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    const std::string& name() const { return name_; }
    const SceneObject* prototype() const override { return root_; }

    static AssetKind& assetKind();
    // Builds a template from JSON text (tests, tools); null with the problems in `error`.
    static std::shared_ptr<const Template> fromText(const std::string& name, const std::string& text,
                                                    std::string& error);

  private:
    std::string name_;
    std::unique_ptr<Scene> holder_;
    SceneObject* root_;
};

}  // namespace engine
