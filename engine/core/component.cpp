/*
 * Passes a component's requests on to its object, scene and game, and keeps its enabled flag in
 * step with the scene's dispatch lists. The game is reached through the scene, so clock, random
 * numbers, delayed calls and routines need an object that is in one.
 */
#include "engine/core/component.h"

#include <typeinfo>

#include "engine/core/component_type.h"
#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
Scene* Component::scene() const {
    return object_->scene();
}
Game& Component::game() const {
    return object_->scene()->game();
}
Clock& Component::clock() const {
    return game().clock();
}
Random& Component::random() const {
    return game().random();
}

const ComponentType* Component::type() const {
    // Only a found type sticks in the cache; after a null the lookup repeats, so a type registered
    // later is still picked up.
    if (!type_) type_ = ComponentType::of(std::type_index(typeid(*this)));
    return type_;
}

std::string Component::typeName() const {
    const ComponentType* t = type();
    return t ? t->name() : typeid(*this).name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the early return, so a component on an inactive object still remembers the
    // setting although no hook runs.
    enabled_ = enabled;
    SceneObject& o = *object_;
    if (!o.live_ || !o.scene_ || !o.activeInHierarchy_ || !created_) return;
    if (enabled) {
        this->enabled();
        // The enabled() hook may have disabled the component or deactivated its object, so both
        // are tested again before joining.
        if (enabled_ && o.activeInHierarchy_) {
            o.scene_->joinDispatch(*this);
            o.scene_->queueStart(*this);
        }
    } else {
        o.scene_->leaveDispatch(*this);
        disabled();
    }
}

void Component::destroy(SceneObject& obj) const {
    if (obj.scene()) obj.scene()->destroy(obj);
}
void Component::destroy(SceneObject& obj, float seconds) const {
    if (obj.scene()) obj.scene()->destroy(obj, seconds);
}
void Component::destroy(Component& component) const {
    if (component.scene()) component.scene()->destroy(component);
}

SceneObject* Component::instantiate(const Prototype& tmpl, const Vec3& position, const Quat& rotation) const {
    return scene()->instantiate(tmpl, position, rotation);
}

void Component::callLater(std::string_view method, float seconds) {
    game().scheduler().callLater(*this, method, seconds);
}

void Component::startRoutine(Routine routine) {
    game().scheduler().start(*this, std::move(routine));
}

// Reaching a base hook marks it unused and the scene then stops calling it, so an override must
// not call up to its base version.
void Component::frame() {
    unusedHooks_ |= kFrame;
}
void Component::physicsStep() {
    unusedHooks_ |= kPhysicsStep;
}
void Component::afterFrame() {
    unusedHooks_ |= kAfterFrame;
}
void Component::paintOverlay(Overlay&) {
    unusedHooks_ |= kPaintOverlay;
}

}  // namespace engine
