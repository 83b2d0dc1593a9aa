#include "engine/core/object.h"

namespace engine {

// Never destroyed: objects held by static caches (loaded templates) die after every
// function-local static made later than the cache, and they still need the table then.
std::vector<HandleTable::Slot>& HandleTable::slots() {
    static auto* s = new std::vector<Slot>;
    return *s;
}

std::vector<std::uint32_t>& HandleTable::freeList() {
    static auto* f = new std::vector<std::uint32_t>;
    return *f;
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
