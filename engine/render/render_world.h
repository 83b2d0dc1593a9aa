#pragma once
// What a scene holds for drawing: its live cameras, mesh renderers, particle bursts and
// environments. Components join in enabled() and leave in disabled(), so the renderer never
// walks the whole scene to find them.

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine {

class Camera;
class Environment;
class MeshRenderer;
class ParticleBurst;

// An unordered set of live components; each member remembers its slot for a constant-time
// removal.
template <class T>
class LiveList {
  public:
    void add(T& c) {
        if (c.liveSlot_ >= 0) return;
        c.liveSlot_ = static_cast<int>(items_.size());
        items_.emplace_back(&c);
    }
    void remove(T& c) {
        const int slot = c.liveSlot_;
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        c.liveSlot_ = -1;
        items_[static_cast<size_t>(slot)] = items_.back();
        items_.pop_back();
        if (slot < static_cast<int>(items_.size()))
            if (T* moved = items_[static_cast<size_t>(slot)].get()) moved->liveSlot_ = slot;
    }
    size_t size() const { return items_.size(); }
    // Calls f(T&) for every member still alive.
    template <class F>
    void each(F&& f) const {
        for (const Ref<T>& r : items_)
            if (T* t = r.get()) f(*t);
    }

  private:
    std::vector<Ref<T>> items_;
};

class RenderWorld : public SceneExtension {
  public:
    explicit RenderWorld(Scene&) {}

    LiveList<Camera> cameras;
    LiveList<MeshRenderer> meshes;
    LiveList<ParticleBurst> particles;
    LiveList<Environment> environments;

    // Cameras that draw, in drawing order: by depth, equal depths in the order they were made.
    std::vector<Camera*> drawingCameras() const;
    // The environment in force: the first live one, or null for the defaults.
    const Environment* environment() const;
};

// A number that rises with every call, for breaking ties in the order things were made.
std::uint64_t nextCreationOrder();

// Joins and leaves the list of a component's scene; for the components' hooks.
template <class T>
void joinRenderWorld(T& c, LiveList<T> RenderWorld::*list) {
    if (Scene* s = c.scene()) (s->ext<RenderWorld>().*list).add(c);
}
template <class T>
void leaveRenderWorld(T& c, LiveList<T> RenderWorld::*list, Scene* from) {
    if (from)
        if (RenderWorld* w = from->findExt<RenderWorld>()) (w->*list).remove(c);
}
// A surviving object has moved to another scene: follow it.
template <class T>
void moveRenderWorld(T& c, LiveList<T> RenderWorld::*list, Scene& from) {
    leaveRenderWorld(c, list, &from);
    if (c.isActiveAndEnabled()) joinRenderWorld(c, list);
}

}  // namespace engine
