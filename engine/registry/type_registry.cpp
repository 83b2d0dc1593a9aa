/*
 * Looks up registered types and their members, and calls methods by name. The registry owns one
 * TypeInfo per name and enrols it with ComponentType, which answers lookups by C++ type. A call
 * runs from call() through invoke(): pick the form by name and argument count, bring each argument
 * to its parameter's type, then run the stored function. Types must be registered before they are
 * looked up, and a base before the types that inherit from it.
 */
#include "engine/registry/type_registry.h"

namespace engine {

const char* registeredName(std::type_index type) {
    const TypeInfo* info = Registry::instance().of(type);
    // The fallback is the runtime's own type name, whose spelling depends on the toolchain.
    return info ? info->name().c_str() : type.name();
}

bool TypeInfo::isA(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base_)
        if (t->name_ == name) return true;
    return false;
}

const FieldInfo* TypeInfo::field(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

// Forms are told apart by argument count alone, so two overloads with equally many parameters
// cannot both be reached by one name.
const MethodInfo* TypeInfo::method(std::string_view name, size_t argc) const {
    for (const auto& m : methods_)
        if (m.name == name && m.params.size() == argc) return &m;
    return nullptr;
}

bool TypeInfo::hasMethod(std::string_view name) const {
    for (const auto& m : methods_)
        if (m.name == name) return true;
    return false;
}

std::unique_ptr<Component> TypeInfo::create() const {
    // Null for plain and static types, which have no factory. An abstract component type does have
    // one, which itself returns null, so callers must check the result either way.
    if (!create_) return nullptr;
    return create_();
}

void TypeInfo::copyFields(const Component& src, Component& dst, const RemapTable& remap) const {
    // self() goes through cast_, which only component types have, and it is an unchecked static
    // cast: both objects must be of this type or derived from it.
    const void* s = self(src);
    void* d = self(dst);
    for (const auto& f : fields_) f.copy(s, d, remap);
    for (const auto& c : copies_) c(s, d);
}

namespace {
// Brings an argument to the kind a parameter wants where that loses nothing.
bool coerce(const FieldType& type, const Value& in, Value& out) {
    if (type.kind == Kind::Float) {
        if (const int* i = in.as<int>()) {
            out = static_cast<float>(*i);
            return true;
        }
        if (in.as<float>()) return out = in, true;
        return false;
    }
    if (type.kind == Kind::Int) {
        if (in.as<int>()) return out = in, true;
        // The round trip lets whole numbers through: 3.0 becomes 3, while 3.5 turns into 3,
        // compares unequal and is refused.
        if (const float* f = in.as<float>(); f && *f == static_cast<float>(static_cast<int>(*f))) {
            out = static_cast<int>(*f);
            return true;
        }
        return false;
    }
    // Other kinds pass unchanged; the parameter's codec checks them inside MethodInfo::invoke.
    out = in;
    return true;
}
}  // namespace

bool TypeInfo::invoke(void* self, std::string_view name, size_t argc, const ArgumentReader& read,
                      std::optional<Value>* result, CallError& error) const {
    const MethodInfo* m = method(name, argc);
    if (!m) {
        error = CallError{hasMethod(name) ? CallError::Why::NoForm : CallError::Why::NoMethod, 0, {}};
        return false;
    }
    // All arguments are read before the method runs, so a bad one stops the call with no side
    // effects from the method.
    ValueList args(argc);
    for (size_t i = 0; i < argc; ++i) {
        std::string reason;
        if (!read(i, *m->params[i], args[i], reason)) {
            error = CallError{CallError::Why::BadArgument, i, std::move(reason)};
            return false;
        }
    }
    Value returned;
    if (!m->invoke(self, args, returned, error)) return false;
    // A form that returns nothing leaves `result` untouched, which is how call() tells it from one
    // that returned a value.
    if (result && m->result) *result = std::move(returned);
    return true;
}

bool TypeInfo::call(void* self, std::string_view name, const ValueList& args, Value* result,
                    std::string& error) const {
    auto read = [&](size_t i, const FieldType& param, Value& out, std::string& reason) {
        if (coerce(param, args[i], out)) return true;
        reason = "expected " + describe(param);
        return false;
    };
    std::optional<Value> returned;
    CallError why;
    if (!invoke(self, name, args.size(), read, &returned, why)) {
        const std::string member = name_ + "." + std::string(name);
        switch (why.why) {
            case CallError::Why::NoMethod:
                error = name_ + " has no method " + std::string(name);
                break;
            case CallError::Why::NoForm:
                error = member + " has no form taking " + std::to_string(args.size()) + " argument(s)";
                break;
            case CallError::Why::BadArgument:
                // Arguments count from 0 inside and from 1 in the message: index 0 is reported as
                // "argument 1".
                error = "argument " + std::to_string(why.argument + 1) + " of " + member + ": " + why.reason;
                break;
        }
        return false;
    }
    if (result) *result = returned ? std::move(*returned) : Value{};
    return true;
}

bool TypeInfo::call(Component& target, std::string_view name, std::string& error) const {
    return call(self(target), name, {}, nullptr, error);
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

TypeInfo& Registry::insert(std::string name, std::type_index type) {
    auto& slot = byName_[name];
    // Holding the TypeInfo by pointer keeps its address fixed while the map grows; base_ and
    // StaticTarget::type point straight at it.
    slot = std::make_unique<TypeInfo>(name);
    ComponentType::enrol(type, *slot);
    return *slot;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// Every registered type is enrolled with the core, which finds the types of components by it.
TypeInfo* Registry::registered(std::type_index type) const {
    // The downcast holds because insert() enrols TypeInfo objects. They are created non-const, so
    // dropping const is valid, and a null result stays null.
    return const_cast<TypeInfo*>(static_cast<const TypeInfo*>(ComponentType::of(type)));
}

const TypeInfo* Registry::of(std::type_index type) const {
    return registered(type);
}

const TypeInfo* Registry::of(const Component& c) const {
    return static_cast<const TypeInfo*>(c.type());
}

const Registry::StaticTarget* Registry::findStatic(std::string_view name) const {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::staticNames() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : statics_) out.push_back(name);
    return out;
}

std::vector<const TypeInfo*> Registry::componentTypes() const {
    std::vector<const TypeInfo*> out;
    // Comes out in name order, as the map is sorted. Abstract component types are included, since
    // they too have a factory.
    for (const auto& [_, t] : byName_)
        if (t->isComponent()) out.push_back(t.get());
    return out;
}

}  // namespace engine
