/*
 * Converts registry values to text and reads text back as values of a given field type. toText
 * picks the form from the alternative a Value holds, parseText from the kind in the FieldType, and
 * both call themselves for list elements. Parsing trims and splits the text with file-local
 * helpers, then finds objects through the resolver, component types through the Registry and
 * assets through the type's asset source. A failed parse returns false with a reason and leaves
 * the output value as it was.
 */
#include "engine/registry/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/registry/type_registry.h"

namespace engine {

SceneObject* SceneResolver::findObject(std::string_view path) {
    return scene_.find(path);
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "a bool";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Vec2:
            return "a 2D vector";
        case Kind::Vec3:
            return "a 3D vector";
        case Kind::Rotation:
            return "a rotation (Euler degrees)";
        case Kind::Color:
            return "a colour";
        case Kind::Object:
            return "an object path";
        case Kind::Component:
            return "a component reference";
        case Kind::Asset:
            return "an asset name";
        case Kind::List:
            return "a list";
    }
    return "a value";
}

// Builds the phrase parseText puts after "expected" in its errors. List types recurse, so a list
// of floats reads "a list of a number".
std::string describe(const FieldType& type) {
    switch (type.kind) {
        case Kind::List:
            return "a list of " + std::string(type.element ? describe(*type.element) : "values");
        case Kind::Component:
            return std::string("a reference to ") +
                   (type.componentTypeName ? type.componentTypeName() : "a component");
        case Kind::Asset:
            return std::string("the name of a ") + (type.assetKind ? type.assetKind->name() : "asset");
        default:
            return kindName(type.kind);
    }
}

// Six significant digits print 0.1f as "0.1" but 1234567 as "1.23457e+06". Further digits are
// lost, so text read back can differ slightly from the original float.
std::string formatFloat(float f) {
    if (f == 0) return "0";  // also folds -0
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(f));
    return buf;
}

namespace {

std::string vecText(const float* v, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += formatFloat(v[i]);
    }
    return s + ")";
}

}  // namespace

std::string toText(const Value& value) {
    // std::visit needs a call for every alternative of Value::data, so a new alternative calls for
    // its own operator here.
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return formatFloat(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vec2& v) const { return vecText(&v.x, 2); }
        std::string operator()(const Vec3& v) const { return vecText(&v.x, 3); }
        std::string operator()(const Quat& q) const {
            // Prints the three Euler angles that parseText hands to fromEuler, not the
            // quaternion's components.
            Vec3 e = toEuler(q);
            return vecText(&e.x, 3);
        }
        std::string operator()(const Color& c) const {
            float v[4] = {c.r, c.g, c.b, c.a};
            return vecText(v, 4);
        }
        std::string operator()(const ObjectRefValue& r) const { return r.object ? r.object->path() : "none"; }
        // Only the object's path is printed, without a type name, so reading it back leaves the
        // choice of component to pickComponent.
        std::string operator()(const ComponentRefValue& r) const {
            return r.component ? r.component->object().path() : "none";
        }
        std::string operator()(const AssetValue& a) const { return a.name.empty() ? "none" : a.name; }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (size_t i = 0; i < l.size(); ++i) {
                if (i) s += ", ";
                s += toText(l[i]);
            }
            return s + "]";
        }
    };
    return std::visit(Visitor{}, value.data);
}

namespace {

// The result is a view into the caller's text and is valid only as long as that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Splits "a, (b, c), [d]" at top-level commas.
std::vector<std::string_view> splitTopLevel(std::string_view s) {
    std::vector<std::string_view> parts;
    // Round and square brackets share one count, and a comma splits only at depth 0: "(1, 2), 3"
    // gives "(1, 2)" and "3".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '(' || c == '[') ++depth;
        if (c == ')' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    std::string_view last = trim(s.substr(start));
    // An empty last part is kept after a comma, so "1, 2," gives three parts and fails as a
    // vector. Blank text gives no parts, which makes "[]" an empty list.
    if (!last.empty() || !parts.empty()) parts.push_back(last);
    return parts;
}

bool parseFloat(std::string_view s, float& out) {
    s = trim(s);
    if (s.empty()) return false;
    // strtof needs a terminating null, which a string_view does not promise.
    std::string tmp(s);
    char* end = nullptr;
    out = std::strtof(tmp.c_str(), &end);
    // The whole text must be used up, so "1.5x" fails. isfinite refuses "inf", "nan" and numbers
    // too large for a float, which strtof returns as infinity.
    return end == tmp.c_str() + tmp.size() && std::isfinite(out);
}

bool parseInt(std::string_view s, int& out) {
    s = trim(s);
    // from_chars takes a minus sign but no plus, so a leading "+" is dropped first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && !s.empty();
}

bool parseVector(std::string_view s, float* out, int minN, int maxN, int& n) {
    s = trim(s);
    if (s.size() < 2 || s.front() != '(' || s.back() != ')') return false;
    auto parts = splitTopLevel(s.substr(1, s.size() - 2));
    n = static_cast<int>(parts.size());
    // Checking the count before writing keeps the loop within `out`, which must have room for maxN
    // floats.
    if (n < minN || n > maxN) return false;
    for (int i = 0; i < n; ++i)
        if (!parseFloat(parts[static_cast<size_t>(i)], out[i])) return false;
    return true;
}

}  // namespace

bool parseText(const FieldType& type, std::string_view text, Value& out, std::string& error,
               RefResolver* resolver) {
    std::string_view t = trim(text);
    auto fail = [&] {
        error = "expected " + describe(type) + ", got \"" + std::string(t) + "\"";
        return false;
    };
    switch (type.kind) {
        case Kind::Bool:
            if (t == "true")
                out = true;
            else if (t == "false")
                out = false;
            else
                return fail();
            return true;
        case Kind::Int: {
            int i;
            if (!parseInt(t, i)) return fail();
            out = i;
            return true;
        }
        case Kind::Float: {
            float f;
            if (!parseFloat(t, f)) return fail();
            out = f;
            return true;
        }
        case Kind::String:
            // Takes the untrimmed text, so blanks at either end are kept; list elements arrive
            // already trimmed by splitTopLevel.
            out = std::string(text);
            return true;
        case Kind::Vec2: {
            float v[2];
            int n;
            if (!parseVector(t, v, 2, 2, n)) return fail();
            out = Vec2(v[0], v[1]);
            return true;
        }
        case Kind::Vec3:
        case Kind::Rotation: {
            float v[3];
            int n;
            if (!parseVector(t, v, 3, 3, n)) return fail();
            if (type.kind == Kind::Vec3)
                out = Vec3(v[0], v[1], v[2]);
            else
                out = fromEuler(Vec3(v[0], v[1], v[2]));
            return true;
        }
        case Kind::Color: {
            // Alpha stays 1 when only three parts are given: "(1, 0, 0)" becomes (1, 0, 0, 1).
            float v[4] = {1, 1, 1, 1};
            int n;
            if (!parseVector(t, v, 3, 4, n)) return fail();
            out = Color{v[0], v[1], v[2], v[3]};
            return true;
        }
        case Kind::Object:
        case Kind::Component: {
            // Tested before any lookup, so "none" works without a resolver and is never taken as a
            // path.
            if (t == "none") {
                if (type.kind == Kind::Object)
                    out = ObjectRefValue{};
                else
                    out = ComponentRefValue{};
                return true;
            }
            std::string_view path = t;
            // Only component references split, at the last colon: "Door:Lever" means the object at
            // "Door" and its component type "Lever". Object references keep colons as part of the
            // path.
            size_t colon = t.rfind(':');
            if (type.kind == Kind::Component && colon != std::string_view::npos) path = t.substr(0, colon);
            SceneObject* obj = resolver ? resolver->findObject(path) : nullptr;
            if (!obj) {
                error = "no object at \"" + std::string(path) + "\"";
                return false;
            }
            if (type.kind == Kind::Object) {
                out = ObjectRefValue{obj};
                return true;
            }
            Component* c = nullptr;
            if (colon != std::string_view::npos) {
                // Takes the first component whose registered type, or one of its bases, has this
                // name; components of unregistered types are passed over.
                std::string_view typeName = t.substr(colon + 1);
                for (const auto& comp : obj->components())
                    if (const TypeInfo* ct = Registry::instance().of(*comp); ct && ct->isA(typeName)) {
                        c = comp.get();
                        break;
                    }
                // The text may name a type the field cannot hold, so the field's own check, where
                // it has one, decides last.
                if (c && type.acceptsComponent && !type.acceptsComponent(*c)) c = nullptr;
            } else if (type.pickComponent) {
                c = type.pickComponent(*obj);
            }
            if (!c) {
                error = "\"" + std::string(path) + "\" has no " +
                        (colon != std::string_view::npos
                             ? std::string(t.substr(colon + 1))
                             : std::string(type.componentTypeName ? type.componentTypeName() : "such")) +
                        " component";
                return false;
            }
            out = ComponentRefValue{c};
            return true;
        }
        case Kind::Asset: {
            if (t == "none") {
                out = AssetValue{};
                return true;
            }
            std::string why;
            auto asset = type.assetKind ? type.assetKind->load(t, why) : nullptr;
            if (!asset) {
                error = "no " + (type.assetKind ? type.assetKind->name() : std::string("asset")) + " \"" +
                        std::string(t) + "\"" + (why.empty() ? "" : " (" + why + ")");
                return false;
            }
            // The name is kept beside the pointer because toText prints it and AssetValue compares
            // by it.
            out = AssetValue{std::string(t), asset};
            return true;
        }
        case Kind::List: {
            if (t.size() < 2 || t.front() != '[' || t.back() != ']') return fail();
            // Elements gather in a local list, so a bad one leaves `out` untouched.
            ValueList list;
            for (std::string_view part : splitTopLevel(t.substr(1, t.size() - 2))) {
                Value v;
                // List types must have `element` set. With 2D vector elements, "[(1, 2), (3, 4)]"
                // arrives here as "(1, 2)" and then "(3, 4)"; the first bad element ends the parse
                // with its own error.
                if (!parseText(*type.element, part, v, error, resolver)) return false;
                list.push_back(std::move(v));
            }
            out = std::move(list);
            return true;
        }
    }
    return fail();
}

}  // namespace engine
