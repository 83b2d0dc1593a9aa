#include "engine/core/object.h"

namespace engine {

std::vector<HandleTable::Slot>& HandleTable::slots() {
    static std::vector<Slot> s;
    return s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static std::vector<std::uint32_t> f;
    return f;
}

Object* HandleTable::resolve(std::uint32_t index, std::uint32_t generation) {
    auto& s = slots();
    if (index >= s.size()) return nullptr;
    const Slot& slot = s[index];
    return slot.generation == generation ? slot.ptr : nullptr;
}

Object::Object() {
    auto& s = HandleTable::slots();
    auto& f = HandleTable::freeList();
    if (!f.empty()) {
        index_ = f.back();
        f.pop_back();
    } else {
        index_ = static_cast<std::uint32_t>(s.size());
        s.emplace_back();
    }
    s[index_].ptr = this;
    generation_ = s[index_].generation;
}

Object::~Object() {
    auto& slot = HandleTable::slots()[index_];
    slot.ptr = nullptr;
    // Generation 0 is reserved for "never set", so skip it on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    HandleTable::freeList().push_back(index_);
}

}  // namespace engine
