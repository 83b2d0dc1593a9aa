/*
 * Turns a binding's text into a method call. parse() only checks the form and splits the text into
 * path, type, method and argument; invoke() looks up the target and the method through the type
 * registry on each call. An empty path selects a static target, otherwise the scene is searched
 * for the object. Either way the error is a message ready to log.
 */
#include "engine/ui/method_binding.h"

#include "engine/core/game.h"
#include "engine/core/scene.h"
#include "engine/registry/type_registry.h"

namespace engine {
namespace {

// Accepts letters, digits and underscores. The cast matters because isalnum is undefined for
// negative char values.
bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// Resolves object paths in an argument within the scene of the call. It holds a reference, so it
// must not outlive that scene; invoke() keeps it only for one call.
class SceneRefs : public RefResolver {
  public:
    explicit SceneRefs(Scene& scene) : scene_(scene) {}
    SceneObject* findObject(std::string_view path) override { return scene_.find(path); }

  private:
    Scene& scene_;
};

}  // namespace

// Builds the result in a local and moves it out at the end, so `out` is untouched when parsing
// fails.
bool MethodBinding::parse(std::string_view text, MethodBinding& out, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "\"" + std::string(text) + "\": " + why;
        return false;
    };
    MethodBinding b;
    std::string_view head = text;
    // The argument is cut off first, so colons, dots and further brackets inside it cannot disturb
    // the splits below.
    if (size_t open = text.find('('); open != std::string_view::npos) {
        if (text.back() != ')') return fail("the argument must end with ')'");
        // For "A:B.c(12)" the bracket is at 5 and the size is 9, so 2 characters are taken from 6:
        // "12".
        b.argument_ = std::string(text.substr(open + 1, text.size() - open - 2));
        head = text.substr(0, open);
    }
    // Splits at the last colon, so the path may contain colons itself.
    if (size_t colon = head.rfind(':'); colon != std::string_view::npos) {
        b.path_ = std::string(head.substr(0, colon));
        if (b.path_.empty()) return fail("the object path before ':' is empty");
        head = head.substr(colon + 1);
    }
    size_t dot = head.find('.');
    if (dot == std::string_view::npos) return fail("expected PATH:Type.Method or PATH:Type.Method(ARG)");
    b.type_ = std::string(head.substr(0, dot));
    // A second dot stays in the method name and is refused by isName().
    b.method_ = std::string(head.substr(dot + 1));
    if (!isName(b.type_)) return fail("\"" + b.type_ + "\" is not a type name");
    if (!isName(b.method_)) return fail("\"" + b.method_ + "\" is not a method name");
    // An empty pair of brackets is a call without arguments.
    if (b.argument_ && b.argument_->empty()) b.argument_.reset();
    out = std::move(b);
    return true;
}

bool MethodBinding::invoke(Scene& scene, std::string& error) const {
    const TypeInfo* type = nullptr;
    void* self = nullptr;
    if (path_.empty()) {
        const Registry::StaticTarget* target = Registry::instance().findStatic(type_);
        if (!target) {
            error = "no static target " + type_;
            return false;
        }
        if (!scene.hasGame() || !(self = target->instance(scene.game()))) {
            error = type_ + " is not there in this run";
            return false;
        }
        type = target->type;
    } else {
        SceneObject* obj = scene.find(path_);
        if (!obj) {
            error = "no object at \"" + path_ + "\"";
            return false;
        }
        // Takes the first component that is of the named type or derives from it, passing over
        // those about to be destroyed.
        for (const auto& c : obj->components())
            if (const TypeInfo* t = Registry::instance().of(*c);
                t && t->isA(type_) && !c->isPendingDestroy()) {
                type = t;
                self = t->self(*c);
                break;
            }
        if (!type) {
            error = "\"" + path_ + "\" has no " + type_ + " component";
            return false;
        }
    }
    if (!argument_) return type->call(self, method_, {}, nullptr, error);
    SceneRefs refs(scene);
    // The argument stays text until here, where it is read as the type of the parameter it is
    // meant for.
    auto read = [&](size_t, const FieldType& param, Value& out, std::string& reason) {
        return parseText(param, *argument_, out, reason, &refs);
    };
    CallError why;
    if (type->invoke(self, method_, 1, read, nullptr, why)) return true;
    switch (why.why) {
        case CallError::Why::NoMethod:
            error = type_ + " has no method " + method_;
            break;
        case CallError::Why::NoForm:
            error = type_ + "." + method_ + " takes no single argument";
            break;
        case CallError::Why::BadArgument:
            error = "argument of " + type_ + "." + method_ + ": " + why.reason;
            break;
    }
    return false;
}

}  // namespace engine
