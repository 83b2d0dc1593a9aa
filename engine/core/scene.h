#pragma once
// A scene: the objects of one screen or level, their hooks, and the per-scene state of the
// engine's subsystems (the physics world, for one).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

class Game;
class Prototype;

// Per-scene state of a subsystem, created on first use and destroyed after the scene's objects.
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
};

class Scene {
  public:
    Scene(Game* game, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Game& game() const { return *game_; }
    bool hasGame() const { return game_ != nullptr; }

    // A new, empty, active object (at the root, or under `parent`).
    SceneObject& createObject(std::string name, Transform* parent = nullptr);
    // A copy of a template at a pose (world), under `parent` when given.
    SceneObject* instantiate(const Prototype& tmpl, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);
    // A deep copy of an existing object and its children: registered field values are copied,
    // and references that point inside the copied hierarchy point at the copy.
    SceneObject& instantiate(const SceneObject& original, Transform* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             Transform* parent = nullptr);

    // Destruction happens at the end of the frame; the current pass completes first.
    void destroy(SceneObject& object);
    void destroy(SceneObject& object, float seconds);
    void destroy(Component& component);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }
    // By path of names from a root ("Player/ViewCamera"); inactive objects included. Deferred
    // content the path goes through is built on the way.
    SceneObject* find(std::string_view path);
    // Active objects only, in hierarchy order.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    size_t countActiveWithTag(std::string_view tag) const;

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        visit(
            [&](SceneObject& o) {
                if (!found) found = o.getComponent<T>();
                return !found;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(
            [&](SceneObject& o) {
                for (T* t : o.getComponents<T>()) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    // Depth-first in hierarchy order; `f` returns false to stop. Inactive subtrees are skipped
    // unless includeInactive.
    template <class F>
    void visit(F&& f, bool includeInactive = true) const {
        std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!includeInactive && !o->activeInHierarchy()) continue;
            if (!f(*o)) return;
            const auto& kids = o->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->object());
        }
    }

    template <class T>
    T& ext() {
        auto key = std::type_index(typeid(T));
        auto it = extensions_.find(key);
        if (it == extensions_.end()) {
            auto made = std::make_unique<T>(*this);
            T& ref = *made;
            extensionOrder_.push_back(key);
            extensions_.emplace(key, std::move(made));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <class T>
    T* findExt() const {
        auto it = extensions_.find(std::type_index(typeid(T)));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- Driven by the game loop ---
    void runPendingStarts();
    void dispatchPhysicsStep();
    void dispatchFrame();
    void dispatchAfterFrame();
    void dispatchOverlay(Overlay& overlay);
    void dispatchQuitting();
    // Destroys what was marked during the frame.
    void flushDestroyed();
    // Runs the created/enabled hooks of every active object; called once a loaded scene is in
    // place.
    void activateAll();
    // Takes over a surviving root object (and its subtree) from another scene.
    void adopt(std::unique_ptr<SceneObject> root, std::vector<std::unique_ptr<SceneObject>> subtree,
               Scene& from);
    // Removes and returns the objects that survive loads, subtree by subtree.
    std::vector<std::pair<std::unique_ptr<SceneObject>, std::vector<std::unique_ptr<SceneObject>>>>
    takeSurvivors();

    // --- For loaders: objects made without hooks until activate() ---
    SceneObject& createUnborn(std::string name, Transform* parent = nullptr);
    // A copy of a template's objects, not yet live.
    SceneObject* instantiateUnborn(const Prototype& tmpl, Transform* parent = nullptr);
    // Makes a loader-built subtree live and runs its hooks.
    void activate(SceneObject& root);

    // --- Content built when first needed ---
    // `build` fills `object` in (its components and children) the first time the object becomes
    // active in the hierarchy or a path given to find() goes through it, and never before: a scene
    // can hold many such groups and pay only for the ones it shows.
    void deferContent(SceneObject& object, std::function<void(SceneObject&)> build);
    // Builds `object`'s deferred content now; nothing when it has none waiting.
    void buildDeferredContent(SceneObject& object);
    // Copies a template's root components and its children into `target`, which keeps its own
    // name, flags and pose; nothing is live until activate().
    void instantiateUnbornInto(const Prototype& tmpl, SceneObject& target);

  private:
    friend class SceneObject;
    friend class Component;
    SceneObject& addObject(std::unique_ptr<SceneObject> object, Transform* parent);
    void registerComponent(Component& c);
    void componentBecameActive(Component& c);
    // The per-moment hooks go to the components that are enabled on active objects only: a
    // component joins the dispatch lists when it is enabled there and leaves them when it is
    // disabled (a scene holding forty levels, thirty-nine of them switched off, walked them all
    // every frame). Within a list components stand in the order they joined the scene.
    void joinDispatch(Component& c);
    void leaveDispatch(Component& c);
    // Puts the components that joined since the last dispatch into the lists, in order.
    void mergeJoins();
    void queueStart(Component& c);
    void destroyNow(SceneObject& object);
    // Takes one object out of the scene's ownership (its hierarchy links stay as they are).
    std::unique_ptr<SceneObject> release(SceneObject& object);
    void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out) const;
    // Builds the deferred content of `object` and of its descendants that are active in the
    // hierarchy.
    void buildShownContent(SceneObject& object);
    // A copy of `original` under `parent`; with `into`, the root's components and children go into
    // that object instead of a new one.
    SceneObject& cloneHierarchy(const SceneObject& original, Transform* parent, SceneObject* into = nullptr);
    template <class F>
    void dispatch(unsigned hook, F&& call);

    Game* game_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    struct Listed {
        Ref<Component> component;
        std::uint64_t order;
    };
    // One list per per-moment hook, indexed by the hook's bit (frame, physics step, after frame,
    // overlay).
    static constexpr int kHookLists = 4;
    std::array<std::vector<Listed>, kHookLists> lists_;
    std::vector<Ref<Component>> joining_;
    std::uint64_t nextDispatchOrder_ = 0;
    // The list being walked and where, so a component enabled during the walk, standing after
    // the walk's place, still gets this moment's hook.
    int walking_ = -1;
    size_t walkedTo_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::unordered_map<std::type_index, std::unique_ptr<SceneExtension>> extensions_;
    std::vector<std::type_index> extensionOrder_;
    std::vector<std::pair<Ref<SceneObject>, std::function<void(SceneObject&)>>> deferred_;
};

}  // namespace engine
