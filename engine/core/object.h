#pragma once
// Identity and weak handles for everything that lives in a scene. A Ref<T> never keeps its
// target alive and reads as empty once the target has been destroyed, so a field, a stored
// callback or a scheduled call that outlives its target is harmless.

#include <cstdint>
#include <vector>

namespace engine {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t handleIndex() const { return index_; }
    std::uint32_t handleGeneration() const { return generation_; }

  private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

// The table every handle resolves through: slot index plus generation.
class HandleTable {
  public:
    static Object* resolve(std::uint32_t index, std::uint32_t generation);

  private:
    friend class Object;
    struct Slot {
        Object* ptr = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<std::uint32_t>& freeList();
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* o = target;
            index_ = o->handleIndex();
            generation_ = o->handleGeneration();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0) return nullptr;
        return static_cast<T*>(HandleTable::resolve(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { generation_ = 0; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: never pointed at anything
};

}  // namespace engine
