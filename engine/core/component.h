#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below at the moments they
// are named after; only enabled components on active objects get them, and within one moment
// components are called in the order they were created.

#include <coroutine>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider;
class Clock;
class Game;
class Overlay;
class Random;
class Scene;
class SceneObject;
class Transform;
class ComponentType;
struct Contact;
class Routine;
class Prototype;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    // The scene the object lives in; null for the objects of a template.
    Scene* scene() const;
    Game& game() const;
    Clock& clock() const;
    Random& random() const;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isPendingDestroy() const { return pendingDestroy_; }

    // The registered type of this component; null while its type is not registered.
    const ComponentType* type() const;
    std::string typeName() const;

    // Conveniences that read like the game's own vocabulary.
    template <class T>
    T* getComponent() const;
    void destroy(SceneObject& obj) const;
    void destroy(SceneObject& obj, float seconds) const;
    void destroy(Component& component) const;
    SceneObject* instantiate(const Prototype& tmpl, const Vec3& position, const Quat& rotation) const;
    // Calls the registered method `method` of this component `seconds` of game time from now.
    void callLater(std::string_view method, float seconds);
    void startRoutine(Routine routine);

    // Hooks. The base versions do nothing; a component overrides what it needs.
    virtual void created() {}
    virtual void enabled() {}
    virtual void started() {}
    virtual void frame();
    virtual void physicsStep();
    virtual void afterFrame();
    virtual void paintOverlay(Overlay&);
    virtual void disabled() {}
    virtual void quitting() {}
    virtual void triggerEntered(Collider&) {}
    virtual void touched(const Contact&) {}
    virtual void ikPass() {}
    // Engine components that hold per-scene resources move them when their object survives a
    // scene load.
    virtual void movedToScene(Scene& /*from*/) {}

    // Bits of the per-moment hooks a component left as the base version; the scene stops
    // calling those after the first call.
    enum Hook : unsigned { kFrame = 1, kPhysicsStep = 2, kAfterFrame = 4, kPaintOverlay = 8 };
    unsigned unusedHooks() const { return unusedHooks_; }

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    mutable const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool pendingDestroy_ = false;
    bool queuedForStart_ = false;
    unsigned unusedHooks_ = 0;
    // The scene's dispatch lists (see Scene::joinDispatch): where the component stands among
    // them, whether it belongs in them (enabled on an active object), which of them hold it now,
    // and whether it waits to join them.
    std::uint64_t dispatchOrder_ = 0;
    bool dispatchLive_ = false;
    bool joinQueued_ = false;
    unsigned listedIn_ = 0;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}
}  // namespace engine
