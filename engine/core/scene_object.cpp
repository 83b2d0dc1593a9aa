/*
 * Keeps an object's active state, component list and place in the hierarchy consistent with its
 * scene. A change of active state runs down from the object through its children, and each one
 * whose effective state changes passes that on to its components through the scene. Hooks run in
 * the middle of these walks and may change the object, so the loops allow for that.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first, while the object they belong to is still whole.
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::setLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: 40 becomes 31, -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

// An unchanged result stops the descent, so a child switched off itself keeps its whole subtree
// untouched when its parent toggles.
void SceneObject::refreshActiveInHierarchy() {
    Transform* parent = transform_.parent();
    bool now = activeSelf_ && (parent ? parent->object().activeInHierarchy_ : true);
    if (now == activeInHierarchy_) return;
    // Runs while activeInHierarchy_ is still false, so components attached here by the build wait
    // for the loop below instead of being activated by attachComponent as well.
    if (now && contentDeferred_ && scene_) scene_->buildDeferredContent(*this);
    activeInHierarchy_ = now;
    if (live_ && scene_) {
        // Hooks may add components; index so the loop survives it.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (now) {
                scene_->componentBecameActive(c);
            } else if (c.created_ && c.enabled_) {
                scene_->leaveDispatch(c);
                c.disabled();
            }
            if (activeInHierarchy_ != now) return;  // a hook flipped us back; that call did the rest
        }
    }
    // Iterates over a copy, since a hook that reparents or adds a child would alter the list being
    // walked.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) k->object().refreshActiveInHierarchy();
}

std::string SceneObject::path() const {
    std::string p = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

void SceneObject::markSurvivesLoads() {
    if (transform_.parent()) transform_.setParent(nullptr, true);
    survivesLoads_ = true;
}

Component& SceneObject::attachComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    if (scene_) {
        scene_->registerComponent(c);
        if (live_ && activeInHierarchy_) scene_->componentBecameActive(c);
    }
    return c;
}

// Reads the old parent_ to choose the list to leave, then clears it; a new parent must be set
// before attachToParent, or the object becomes a root.
void SceneObject::detachFromParent() {
    if (Transform* p = transform_.parent_) {
        auto& kids = p->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), &transform_), kids.end());
    } else if (scene_) {
        auto& roots = scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    transform_.parent_ = nullptr;
}

void SceneObject::attachToParent() {
    if (Transform* p = transform_.parent_)
        p->children_.push_back(&transform_);
    else if (scene_)
        scene_->roots_.push_back(this);
}

// Gives -1 for an object its scene doesn't list as a root, such as a child.
int SceneObject::rootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void SceneObject::setPendingDestroyRecursive() {
    pendingDestroy_ = true;
    for (Transform* k : transform_.children()) k->object().setPendingDestroyRecursive();
}

}  // namespace engine
