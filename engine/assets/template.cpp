/*
 * Builds prototype hierarchies with SceneBuilder, each in a Scene of its own that the finished
 * Template then owns. Text and files share build(), which turns collected problems into one error
 * string. An object that names a template leads from the builder back into the loader here, so
 * loads nest, and the set of names under construction stops a cycle.
 */
#include "engine/assets/template.h"

#include <set>

#include "engine/assets/scene_file.h"
#include "engine/core/scene.h"

namespace engine {

// `root` points into the scene that `holder` owns, so it lives exactly as long as the template
// does.
Template::Template(std::string name, std::unique_ptr<Scene> holder, SceneObject* root)
    : name_(std::move(name)), holder_(std::move(holder)), root_(root) {}

// Defined here, where Scene is a complete type, as the unique_ptr needs to delete it.
Template::~Template() = default;

namespace {

std::shared_ptr<const Template> build(const std::string& name, SceneBuilder& builder,
                                      std::unique_ptr<Scene> holder, std::string& error) {
    if (!builder.finish()) {
        error.clear();
        for (const auto& p : builder.problems()) error += (error.empty() ? "" : "; ") + p;
        return nullptr;
    }
    if (holder->roots().size() != 1) {
        error = "a template holds exactly one root object";
        return nullptr;
    }
    // Taken before `holder` is moved from. The Scene itself stays at its address, so the pointer
    // remains good.
    SceneObject* root = holder->roots().front();
    return std::make_shared<Template>(name, std::move(holder), root);
}

// Names of templates being built right now, to catch a template that contains itself.
std::set<std::string>& underConstruction() {
    static std::set<std::string> s;
    return s;
}

}  // namespace

std::shared_ptr<const Template> Template::fromText(const std::string& name, const std::string& text,
                                                   std::string& error) {
    auto holder = std::make_unique<Scene>(nullptr, "template:" + name);
    SceneBuilder builder(*holder, name + ".json", text, SceneBuilder::FileKind::Template);
    return build(name, builder, std::move(holder), error);
}

AssetKind& Template::assetKind() {
    static AssetKind kind = [] {
        AssetKind k("template");
        k.setLoader([](std::string_view name, std::string& error) -> std::shared_ptr<const void> {
            std::string n(name);
            // If A holds B and B holds A, the inner request for A arrives while A is still in the
            // set. It is refused here, which ends a recursion that would otherwise not stop.
            if (underConstruction().contains(n)) {
                error = "the template contains itself";
                return nullptr;
            }
            if (n.find("..") != std::string::npos) {
                error = "a template name may not leave its folder";
                return nullptr;
            }
            // "levels/level-01" names a level's content file; every other name a template.
            const bool level = n.starts_with("levels/");
            auto file = AssetKind::locate(level ? std::filesystem::path(n + ".json")
                                                : std::filesystem::path("templates") / (n + ".json"));
            // With an error_code `exists` does not throw; a path that cannot be examined counts as
            // missing.
            std::error_code ec;
            if (!std::filesystem::exists(file, ec)) {
                error = "no file " + file.string();
                return nullptr;
            }
            // Entered only after the early returns above, so a refused name does not stay in the
            // set. It is taken out again whether the build succeeded or not.
            underConstruction().insert(n);
            auto holder = std::make_unique<Scene>(nullptr, "template:" + n);
            SceneBuilder builder(*holder, file, SceneBuilder::FileKind::Template);
            auto t = build(n, builder, std::move(holder), error);
            underConstruction().erase(n);
            return t;
        });
        return k;
    }();
    return kind;
}

}  // namespace engine
