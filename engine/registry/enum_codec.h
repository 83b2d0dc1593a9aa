#pragma once
// Enumerations as registered fields: written and read as one of a fixed set of names, so a scene
// file says "DepthOnly" and a typo is reported with the names that would have been accepted.
//
// A module makes an enum E usable as a field by specialising EnumNames:
//   template <> struct EnumNames<Shape> {
//       static constexpr std::pair<Shape, const char*> values[] = {{Shape::Box, "box"}, ...};
//   };

#include <string>
#include <type_traits>
#include <utility>

#include "engine/registry/field_codec.h"

namespace engine {

template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <NamedEnum E>
const char* enumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return "";
}

// False when `name` is none of the enum's names.
template <NamedEnum E>
bool enumFromName(std::string_view name, E& out) {
    for (const auto& [v, n] : EnumNames<E>::values)
        if (name == n) {
            out = v;
            return true;
        }
    return false;
}

template <NamedEnum E>
std::string enumChoices() {
    std::string out;
    for (const auto& [v, name] : EnumNames<E>::values) {
        if (!out.empty()) out += ", ";
        out += '"';
        out += name;
        out += '"';
    }
    return out;
}

template <NamedEnum E>
struct Codec<E> {
    static const FieldType& type() {
        static const FieldType t{Kind::String};
        return t;
    }
    static Value get(const E& v) { return std::string(enumName(v)); }
    static bool set(E& out, const Value& v, std::string& err) {
        const std::string* s = v.as<std::string>();
        if (s && enumFromName(*s, out)) return true;
        err = "expected one of " + enumChoices<E>() + (s ? ", got \"" + *s + "\"" : "");
        return false;
    }
    static void remap(E&, const RemapTable&) {}
};

}  // namespace engine
