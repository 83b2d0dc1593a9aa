/*
 * Describes the clock, the application, transforms and scene objects to the type registry, so that
 * their state can be read and set by name. Each property pairs a getter with a setter, and the
 * builder wraps both into functions that work on an untyped pointer and a Value. The two static
 * targets also bring a function that finds their object in a Game; for the plain types the caller
 * supplies the object. Running it again changes nothing, because the registry keeps the first
 * registration of a type.
 */
#include "engine/registry/core_types.h"

#include "engine/core/game.h"
#include "engine/registry/type_registry.h"

namespace engine {

void registerCoreTypes() {
    Registry& r = Registry::instance();
    // The registry stores the finder, not its result: it is handed a Game when the target is used,
    // so no Clock pointer outlives the game it came from.
    r.addStatic<Clock>(
        "Clock", [](Game& g) { return &g.clock(); },
        [](TypeBuilder<Clock>& t) {
            t.property<float>(
                "scale", [](const Clock& c) { return c.scale(); }, [](Clock& c, float v) { c.setScale(v); });
            // A null setter makes the property read-only: setting it fails with "frozen is
            // read-only", and copying passes over it.
            t.property<bool>(
                "frozen", [](const Clock& c) { return c.frozen(); }, nullptr);
            // The cast costs precision as the time grows: from 131072 on, neighbouring floats lie
            // 1/64 apart.
            t.property<float>(
                "playTime", [](const Clock& c) { return static_cast<float>(c.playTime()); }, nullptr);
            t.property<float>(
                "realTime", [](const Clock& c) { return static_cast<float>(c.realTime()); }, nullptr);
            t.property<float>(
                "frameTime", [](const Clock& c) { return c.frameTime(); }, nullptr);
            t.property<float>(
                "physicsStep", [](const Clock& c) { return c.physicsStep(); },
                [](Clock& c, float v) { c.setPhysicsStep(v); });
            // An int reaches 2147483647, about 414 days at 60 frames a second.
            t.property<int>(
                "frameCount", [](const Clock& c) { return static_cast<int>(c.frameCount()); }, nullptr);
        });
    r.addStatic<Application>(
        "Application", [](Game& g) { return &g.app(); },
        [](TypeBuilder<Application>& t) {
            t.property<bool>(
                "online", [](const Application& a) { return a.online(); },
                [](Application& a, bool v) { a.setOnline(v); });
            t.property<int>(
                "targetFrameRate", [](const Application& a) { return a.targetFrameRate(); },
                [](Application& a, int v) { a.setTargetFrameRate(v); });
            t.method("quit", &Application::quit);
        });
    // Plain types get no factory and no cast from Component, so they are absent from
    // componentTypes(), and the pointer given to their accessors must really point to a Transform.
    r.addPlain<Transform>("Transform", [](TypeBuilder<Transform>& t) {
        using T = Transform;
        t.property<Vec3>(
            "position", [](const T& x) { return x.position(); }, [](T& x, Vec3 v) { x.setPosition(v); });
        t.property<Quat>(
            "rotation", [](const T& x) { return x.rotation(); }, [](T& x, Quat v) { x.setRotation(v); });
        t.property<Vec3>(
            "eulerAngles", [](const T& x) { return x.eulerAngles(); },
            [](T& x, Vec3 v) { x.setEulerAngles(v); });
        t.property<Vec3>(
            "localPosition", [](const T& x) { return x.localPosition(); },
            [](T& x, Vec3 v) { x.setLocalPosition(v); });
        t.property<Quat>(
            "localRotation", [](const T& x) { return x.localRotation(); },
            [](T& x, Quat v) { x.setLocalRotation(v); });
        t.property<Vec3>(
            "localScale", [](const T& x) { return x.localScale(); },
            [](T& x, Vec3 v) { x.setLocalScale(v); });
        t.property<Vec3>(
            "forward", [](const T& x) { return x.forward(); }, nullptr);
        t.property<int>(
            "childCount", [](const T& x) { return x.childCount(); }, nullptr);
    });
    // Found by name as "Object", but by C++ type as SceneObject.
    r.addPlain<SceneObject>("Object", [](TypeBuilder<SceneObject>& t) {
        using O = SceneObject;
        t.property<std::string>(
            "name", [](const O& o) { return o.name(); }, [](O& o, std::string v) { o.setName(v); });
        t.property<std::string>(
            "tag", [](const O& o) { return o.tag(); }, [](O& o, std::string v) { o.setTag(v); });
        t.property<int>(
            "layer", [](const O& o) { return o.layer(); }, [](O& o, int v) { o.setLayer(v); });
        // Reads the object's own flag, the counterpart of setActive(); the state in the hierarchy
        // is the separate read-only property below.
        t.property<bool>(
            "active", [](const O& o) { return o.activeSelf(); }, [](O& o, bool v) { o.setActive(v); });
        t.property<bool>(
            "activeInHierarchy", [](const O& o) { return o.activeInHierarchy(); }, nullptr);
    });
}

}  // namespace engine
