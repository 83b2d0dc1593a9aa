#pragma once
// An unordered set of live components with constant-time removal, and the base its members
// share: the slot each remembers in its list and the order it was made in (for breaking ties).
// The render and UI worlds keep their cameras, meshes and canvases in these.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A number that rises with every call, for breaking ties in the order things were made.
std::uint64_t nextCreationOrder();

class LiveMember {
  public:
    std::uint64_t creationOrder() const { return order_; }

  protected:
    LiveMember() : order_(nextCreationOrder()) {}
    ~LiveMember() = default;

  private:
    template <class T>
    friend class LiveList;
    int liveSlot_ = -1;
    std::uint64_t order_;
};

template <class T>
class LiveList {
  public:
    void add(T& c) {
        LiveMember& m = c;
        if (m.liveSlot_ >= 0) return;
        m.liveSlot_ = static_cast<int>(items_.size());
        items_.emplace_back(&c);
    }
    void remove(T& c) {
        LiveMember& m = c;
        const int slot = m.liveSlot_;
        if (slot < 0 || slot >= static_cast<int>(items_.size())) return;
        m.liveSlot_ = -1;
        items_[static_cast<size_t>(slot)] = items_.back();
        items_.pop_back();
        if (slot < static_cast<int>(items_.size()))
            if (T* moved = items_[static_cast<size_t>(slot)].get())
                static_cast<LiveMember&>(*moved).liveSlot_ = slot;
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

}  // namespace engine
