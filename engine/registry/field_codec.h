/*
 * Translates between typed C++ fields and the generic Value, with one Codec specialisation for
 * each supported field type. The specialisations offer the same four static functions, so code
 * that knows only T can describe a field, read it, write it, or redirect its references after a
 * copy. Writing checks the kind and reports a mismatch as text, leaving the field unchanged. Lists
 * delegate to the codec of their element, so they nest to any depth.
 */
#pragma once
// How each C++ field type maps to a Value: its FieldType, reading, writing, and re-pointing the
// references of a copied hierarchy.

#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/registry/value.h"

namespace engine {

// Declared without a body: a field type that has no specialisation fails to compile instead of
// failing at run time.
template <class T>
struct Codec;

// The registered name of a C++ type (or its C++ name while unregistered).
const char* registeredName(std::type_index type);
// Gives a plain function whose address a FieldType can keep. The name is then looked up when asked
// for, so a type registered later still shows its registered name.
template <class T>
const char* registeredName() {
    return registeredName(std::type_index(typeid(T)));
}

namespace detail {
// For types that a Value stores directly. T is the type looked for in the Value, and K is the kind
// reported for it, so the two must belong together.
template <class T, Kind K>
struct PlainCodec {
    // The function-local static gives one FieldType with a lasting address, which the list codec
    // relies on when it keeps a pointer to its element's type.
    static const FieldType& type() {
        static const FieldType t{K};
        return t;
    }
    static Value get(const T& v) { return Value(v); }
    static bool set(T& out, const Value& v, std::string& err) {
        if (const T* p = v.as<T>()) {
            out = *p;
            return true;
        }
        err = std::string("expected ") + kindName(K);
        return false;
    }
    static void remap(T&, const RemapTable&) {}
};
}  // namespace detail

template <>
struct Codec<bool> : detail::PlainCodec<bool, Kind::Bool> {};
template <>
struct Codec<std::string> : detail::PlainCodec<std::string, Kind::String> {};
template <>
struct Codec<Vec2> : detail::PlainCodec<Vec2, Kind::Vec2> {};
template <>
struct Codec<Vec3> : detail::PlainCodec<Vec3, Kind::Vec3> {};
template <>
struct Codec<Quat> : detail::PlainCodec<Quat, Kind::Rotation> {};
template <>
struct Codec<Color> : detail::PlainCodec<Color, Kind::Color> {};

template <>
struct Codec<int> : detail::PlainCodec<int, Kind::Int> {
    // A float is refused even when whole, so 2.0 does not set an int field. Method arguments are
    // more lenient: coerce in type_registry.cpp turns 2.0 into 2 first.
    static bool set(int& out, const Value& v, std::string& err) {
        if (const int* p = v.as<int>())
            out = *p;
        else
            return detail::PlainCodec<int, Kind::Int>::set(out, v, err);
        return true;
    }
};

template <>
struct Codec<float> : detail::PlainCodec<float, Kind::Float> {
    // Integers are numbers too.
    static bool set(float& out, const Value& v, std::string& err) {
        // Integers are exact in a float up to 16777216; 16777217 is stored as 16777216.
        if (const int* i = v.as<int>()) {
            out = static_cast<float>(*i);
            return true;
        }
        return detail::PlainCodec<float, Kind::Float>::set(out, v, err);
    }
};

template <>
struct Codec<Ref<SceneObject>> {
    static const FieldType& type() {
        static const FieldType t{Kind::Object};
        return t;
    }
    static Value get(const Ref<SceneObject>& r) { return ObjectRefValue{r.get()}; }
    static bool set(Ref<SceneObject>& out, const Value& v, std::string& err) {
        if (const auto* p = v.as<ObjectRefValue>()) {
            out = p->object;
            return true;
        }
        // A none value clears the reference, just as an ObjectRefValue holding null does.
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        err = "expected an object reference";
        return false;
    }
    static void remap(Ref<SceneObject>& r, const RemapTable& table) {
        // A reference to something outside the copied hierarchy is not in the table and keeps
        // pointing at the original.
        if (auto it = table.objects.find(r.get()); it != table.objects.end()) r = it->second;
    }
};

template <class T>
requires std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    static const FieldType& type() {
        // The null is the element type, which only lists have. The two functions let code without
        // T find such a component on an object and test whether a given one fits.
        static const FieldType t{Kind::Component, nullptr, &registeredName<T>,
                                 [](SceneObject& o) -> Component* { return o.getComponent<T>(); },
                                 [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }};
        return t;
    }
    static Value get(const Ref<T>& r) { return ComponentRefValue{r.get()}; }
    static bool set(Ref<T>& out, const Value& v, std::string& err) {
        if (const auto* p = v.as<ComponentRefValue>()) {
            // Tested before the cast, because dynamic_cast also yields null for a null pointer,
            // and clearing a reference would be reported as a wrong type.
            if (!p->component) {
                out = nullptr;
                return true;
            }
            // Accepts classes derived from T as well as T itself.
            if (T* t = dynamic_cast<T*>(p->component)) {
                out = t;
                return true;
            }
            err = "the component is of another type";
            return false;
        }
        if (v.isNone()) {
            out = nullptr;
            return true;
        }
        err = "expected a component reference";
        return false;
    }
    static void remap(Ref<T>& r, const RemapTable& table) {
        // The cast is unchecked: it relies on the table pairing a component with a copy of the
        // same type.
        if (auto it = table.components.find(r.get()); it != table.components.end())
            r = static_cast<T*>(it->second);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static const FieldType& type() {
        static const FieldType t{Kind::List, &Codec<T>::type()};
        return t;
    }
    static Value get(const std::vector<T>& list) {
        ValueList out;
        out.reserve(list.size());
        for (const T& item : list) out.push_back(Codec<T>::get(item));
        return out;
    }
    static bool set(std::vector<T>& out, const Value& v, std::string& err) {
        const ValueList* list = v.as<ValueList>();
        if (!list) {
            err = "expected a list";
            return false;
        }
        // Built aside so that a bad item leaves the old list whole.
        std::vector<T> result;
        result.reserve(list->size());
        for (size_t i = 0; i < list->size(); ++i) {
            T item{};
            if (!Codec<T>::set(item, (*list)[i], err)) {
                // Positions count from zero, and nested lists stack their prefixes: a bad first
                // entry in the third inner list reads "item 2: item 0: " and then the reason.
                err = "item " + std::to_string(i) + ": " + err;
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
    static void remap(std::vector<T>& list, const RemapTable& table) {
        // A vector of bool hands out proxies that cannot bind to a T&, and bools hold no
        // references, so the loop is compiled out for it.
        if constexpr (!std::is_same_v<T, bool>)
            for (T& item : list) Codec<T>::remap(item, table);
    }
};

}  // namespace engine
