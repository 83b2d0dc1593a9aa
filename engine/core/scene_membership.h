#pragma once
// An engine component that belongs to a per-scene world W (a scene extension: the render world,
// the UI world, the physics world) exactly while it is active and enabled, and follows its
// object into the next scene when the object survives a load. The component's hooks call the
// three steps:
//   enabled()             join(*this)
//   disabled()            leave(*this, scene())
//   movedToScene(from)    follow(*this, from)
// W keeps its members (LiveMembers) in a LiveList, or adds and removes them itself.

#include <type_traits>

#include "engine/core/live_list.h"
#include "engine/core/scene.h"

namespace engine {

template <class W, class T>
class SceneMembership {
  public:
    constexpr explicit SceneMembership(LiveList<T> W::*list) requires std::is_base_of_v<LiveMember, T>
        : list_(list) {}
    constexpr SceneMembership(void (W::*add)(T&),
                              void (W::*remove)(T&)) requires(!std::is_base_of_v<LiveMember, T>)
        : add_(add), remove_(remove) {}

    // Joins the W of the component's scene, made on first use.
    void join(T& c) const {
        if (Scene* s = c.scene()) add(s->template ext<W>(), c);
    }
    // Leaves the W of `from`, when it has one.
    void leave(T& c, Scene* from) const {
        if (from)
            if (W* w = from->template findExt<W>()) remove(*w, c);
    }
    void follow(T& c, Scene& from) const {
        leave(c, &from);
        if (c.isActiveAndEnabled()) join(c);
    }

  private:
    void add(W& w, T& c) const {
        if constexpr (std::is_base_of_v<LiveMember, T>)
            (w.*list_).add(c);
        else
            (w.*add_)(c);
    }
    void remove(W& w, T& c) const {
        if constexpr (std::is_base_of_v<LiveMember, T>)
            (w.*list_).remove(c);
        else
            (w.*remove_)(c);
    }

    LiveList<T> W::*list_ = nullptr;
    void (W::*add_)(T&) = nullptr;
    void (W::*remove_)(T&) = nullptr;
};

}  // namespace engine
