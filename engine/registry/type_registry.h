#pragma once
// The type registry: every component type (and a few static targets such as the clock) is
// registered once with its name, fields and methods. Scene files, templates, button bindings,
// delayed calls by name and the console all reach members through it.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/registry/field_codec.h"

namespace engine {

class Game;
template <class T>
class TypeBuilder;

struct FieldInfo {
    std::string name;
    const FieldType* type = nullptr;
    std::function<Value(const void* self)> get;
    std::function<bool(void* self, const Value&, std::string& error)> set;
    // Copies the field from one instance to another, re-pointing references through `remap`.
    std::function<void(const void* src, void* dst, const RemapTable& remap)> copy;
};

// Why a call by name did not happen.
struct CallError {
    enum class Why { NoMethod, NoForm, BadArgument };
    Why why = Why::NoMethod;
    size_t argument = 0;  // BadArgument: which one, from 0
    std::string reason;   // BadArgument: what is wrong with it
};

// Reads argument `index` as a value of the parameter type `param`; false with the reason.
using ArgumentReader =
    std::function<bool(size_t index, const FieldType& param, Value& out, std::string& reason)>;

struct MethodInfo {
    std::string name;
    std::vector<const FieldType*> params;
    const FieldType* result = nullptr;  // null: returns nothing
    // Calls with arguments of the parameter types; false (not called) when one does not convert.
    std::function<bool(void* self, const ValueList& args, Value& result, CallError& error)> invoke;
};

class TypeInfo final : public ComponentType {
  public:
    explicit TypeInfo(std::string name) : name_(std::move(name)) {}
    ~TypeInfo() = default;

    const std::string& name() const override { return name_; }
    const TypeInfo* base() const { return base_; }
    // This type or one of its registered bases is called `name`.
    bool isA(std::string_view name) const;
    bool isComponent() const { return static_cast<bool>(create_); }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const FieldInfo* field(std::string_view name) const;
    const std::vector<MethodInfo>& methods() const { return methods_; }
    // The form of `name` taking `argc` arguments, or null.
    const MethodInfo* method(std::string_view name, size_t argc) const;
    bool hasMethod(std::string_view name) const;
    bool hasMethod(std::string_view name, size_t argc) const override {
        return method(name, argc) != nullptr;
    }

    // Component types only.
    std::unique_ptr<Component> create() const override;
    void* self(Component& c) const { return cast_(c); }
    const void* self(const Component& c) const { return cast_(const_cast<Component&>(c)); }
    bool accepts(const Component& c) const { return accepts_ && accepts_(c); }

    // Copies every registered field of `src` to `dst` (same type), re-pointing references.
    void copyFields(const Component& src, Component& dst, const RemapTable& remap) const override;
    // The one way a method is called by name (the console, button bindings and delayed calls all
    // come here): picks the form of `name` taking `argc` arguments, has `read` bring each
    // argument to its parameter's type and calls it. `result` is set when the form returns a
    // value. False, not called, with the reason in `error`.
    bool invoke(void* self, std::string_view name, size_t argc, const ArgumentReader& read,
                std::optional<Value>* result, CallError& error) const;
    // Calls `name` with `args` (numbers converted where nothing is lost); false with the reason
    // in words.
    bool call(void* self, std::string_view name, const ValueList& args, Value* result,
              std::string& error) const;
    bool call(Component& target, std::string_view name, std::string& error) const override;

  private:
    template <class T>
    friend class TypeBuilder;
    friend class Registry;
    std::string name_;
    const TypeInfo* base_ = nullptr;
    std::vector<FieldInfo> fields_;
    // State built in code that copies carry but no file or console reaches (copiedWith).
    std::vector<std::function<void(const void* src, void* dst)>> copies_;
    std::vector<MethodInfo> methods_;
    std::function<std::unique_ptr<Component>()> create_;
    void* (*cast_)(Component&) = nullptr;
    bool (*accepts_)(const Component&) = nullptr;
};

// Picks the form of a member function with the given parameter types: overload<int>(&X::F).
template <class... A>
struct Overload {
    template <class C, class R>
    constexpr auto operator()(R (C::*pmf)(A...)) const {
        return pmf;
    }
    template <class C, class R>
    constexpr auto operator()(R (C::*pmf)(A...) const) const {
        return pmf;
    }
};
template <class... A>
inline constexpr Overload<A...> overload{};

class Registry {
  public:
    static Registry& instance();

    // Registers a component type; T::reflect(TypeBuilder<T>&) lists its fields and methods.
    template <class T>
    TypeInfo& add(std::string name);
    // Registers a plain type reached through a static target (the clock, the application):
    // `instance` finds the one object the target stands for.
    template <class T>
    TypeInfo& addStatic(std::string name, std::function<T*(Game&)> instance,
                        const std::function<void(TypeBuilder<T>&)>& reflect);

    // Registers a plain type reached through scene objects (an object's transform, the object
    // itself), neither a component nor a static target.
    template <class T>
    TypeInfo& addPlain(std::string name, const std::function<void(TypeBuilder<T>&)>& reflect);

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* of(std::type_index type) const;
    // The registered type of a component; null while its type is not registered.
    const TypeInfo* of(const Component& c) const;
    template <class T>
    const TypeInfo* of() const {
        return of(std::type_index(typeid(T)));
    }

    struct StaticTarget {
        const TypeInfo* type;
        std::function<void*(Game&)> instance;
    };
    const StaticTarget* findStatic(std::string_view name) const;
    std::vector<std::string> staticNames() const;
    std::vector<const TypeInfo*> componentTypes() const;

  private:
    TypeInfo& insert(std::string name, std::type_index type);
    TypeInfo* registered(std::type_index type) const;
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::string, StaticTarget, std::less<>> statics_;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A data member of T or of one of its bases.
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& field(const char* name, M C::*member) {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::type();
        f.get = [member](const void* self) { return Codec<M>::get(static_cast<const T*>(self)->*member); };
        f.set = [member](void* self, const Value& v, std::string& err) {
            return Codec<M>::set(static_cast<T*>(self)->*member, v, err);
        };
        f.copy = [member](const void* src, void* dst, const RemapTable& remap) {
            M& d = static_cast<T*>(dst)->*member;
            d = static_cast<const T*>(src)->*member;
            Codec<M>::remap(d, remap);
        };
        return add(std::move(f));
    }

    // A data member that copies of the object carry, out of reach of files and the console: state
    // made in code, such as a mesh built for this object.
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& copiedWith(M C::*member) {
        info_.copies_.push_back([member](const void* src, void* dst) {
            static_cast<T*>(dst)->*member = static_cast<const T*>(src)->*member;
        });
        return *this;
    }

    // A static variable, for static targets.
    template <class M>
    TypeBuilder& staticField(const char* name, M* variable) {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::type();
        f.get = [variable](const void*) { return Codec<M>::get(*variable); };
        f.set = [variable](void*, const Value& v, std::string& err) {
            return Codec<M>::set(*variable, v, err);
        };
        f.copy = [](const void*, void*, const RemapTable&) {};
        return add(std::move(f));
    }

    // A value that can be read but never written (a static target's constants).
    template <class M>
    TypeBuilder& constant(const char* name, M value) {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::type();
        f.get = [value](const void*) { return Codec<M>::get(value); };
        f.set = [name](void*, const Value&, std::string& err) {
            err = std::string(name) + " is read-only";
            return false;
        };
        f.copy = [](const void*, void*, const RemapTable&) {};
        return add(std::move(f));
    }

    // A field reached through accessors.
    template <class M>
    TypeBuilder& property(const char* name, std::function<M(const T&)> getter,
                          std::function<void(T&, M)> setter) {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::type();
        f.get = [getter](const void* self) { return Codec<M>::get(getter(*static_cast<const T*>(self))); };
        f.set = [setter, name](void* self, const Value& v, std::string& err) {
            if (!setter) {
                err = std::string(name) + " is read-only";
                return false;
            }
            M m{};
            if (!Codec<M>::set(m, v, err)) return false;
            setter(*static_cast<T*>(self), m);
            return true;
        };
        f.copy = [getter, setter](const void* src, void* dst, const RemapTable&) {
            if (setter) setter(*static_cast<T*>(dst), getter(*static_cast<const T*>(src)));
        };
        return add(std::move(f));
    }

    // A field reached through accessors whose setter may refuse a value, saying why in `error`.
    template <class M>
    TypeBuilder& checkedProperty(const char* name, std::function<M(const T&)> getter,
                                 std::function<bool(T&, M, std::string& error)> setter) {
        FieldInfo f;
        f.name = name;
        f.type = &Codec<M>::type();
        f.get = [getter](const void* self) { return Codec<M>::get(getter(*static_cast<const T*>(self))); };
        f.set = [setter](void* self, const Value& v, std::string& err) {
            M m{};
            return Codec<M>::set(m, v, err) && setter(*static_cast<T*>(self), m, err);
        };
        f.copy = [getter, setter](const void* src, void* dst, const RemapTable&) {
            std::string ignored;
            setter(*static_cast<T*>(dst), getter(*static_cast<const T*>(src)), ignored);
        };
        return add(std::move(f));
    }

    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)(A...)) {
        return addMethod<R, A...>(name, [fn](void* self, auto&&... args) -> R {
            return (static_cast<T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& method(const char* name, R (C::*fn)(A...) const) {
        return addMethod<R, A...>(name, [fn](void* self, auto&&... args) -> R {
            return (static_cast<const T*>(self)->*fn)(std::forward<decltype(args)>(args)...);
        });
    }
    template <class R, class... A>
    TypeBuilder& staticMethod(const char* name, R (*fn)(A...)) {
        return addMethod<R, A...>(
            name, [fn](void*, auto&&... args) -> R { return fn(std::forward<decltype(args)>(args)...); });
    }

    // Inherits every field and method registered for the base type B. B must be registered
    // first: inheriting from a type not yet known would silently leave its members out, so it
    // throws instead and start-up stops with the reason.
    template <class B>
    requires std::is_base_of_v<B, T> TypeBuilder& base() {
        const TypeInfo* b = Registry::instance().of<B>();
        if (!b)
            throw std::logic_error("registering " + info_.name() + ": its base type " + typeid(B).name() +
                                   " is not registered yet (register the base first)");
        info_.base_ = b;
        auto up = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        auto upc = [](const void* p) -> const void* {
            return static_cast<const B*>(static_cast<const T*>(p));
        };
        for (const FieldInfo& bf : b->fields()) {
            FieldInfo f = bf;
            f.get = [g = bf.get, upc](const void* self) { return g(upc(self)); };
            f.set = [s = bf.set, up](void* self, const Value& v, std::string& err) {
                return s(up(self), v, err);
            };
            f.copy = [c = bf.copy, up, upc](const void* src, void* dst, const RemapTable& r) {
                c(upc(src), up(dst), r);
            };
            add(std::move(f));
        }
        for (const auto& bc : b->copies_)
            info_.copies_.push_back([bc, up, upc](const void* src, void* dst) { bc(upc(src), up(dst)); });
        for (const MethodInfo& bm : b->methods()) {
            MethodInfo m = bm;
            m.invoke = [i = bm.invoke, up](void* self, const ValueList& args, Value& result,
                                           CallError& error) { return i(up(self), args, result, error); };
            info_.methods_.push_back(std::move(m));
        }
        return *this;
    }

  private:
    TypeBuilder& add(FieldInfo f) {
        for (auto& existing : info_.fields_)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A, class F>
    TypeBuilder& addMethod(const char* name, F call) {
        MethodInfo m;
        m.name = name;
        m.params = {&Codec<std::decay_t<A>>::type()...};
        if constexpr (!std::is_void_v<R>) m.result = &Codec<std::decay_t<R>>::type();
        m.invoke = [call](void* self, const ValueList& args, Value& result, CallError& error) {
            return invokeWith<R, std::decay_t<A>...>(call, self, args, result, error,
                                                     std::index_sequence_for<A...>{});
        };
        // A form with the same argument count replaces the earlier one (a derived override).
        for (auto& existing : info_.methods_)
            if (existing.name == m.name && existing.params.size() == m.params.size()) {
                existing = std::move(m);
                return *this;
            }
        info_.methods_.push_back(std::move(m));
        return *this;
    }

    template <class A>
    static bool convertArgument(A& out, const Value& in, size_t index, CallError& error) {
        std::string reason;
        if (Codec<A>::set(out, in, reason)) return true;
        error = CallError{CallError::Why::BadArgument, index, std::move(reason)};
        return false;
    }

    template <class R, class... A, class F, size_t... I>
    static bool invokeWith(F& call, void* self, const ValueList& args, Value& result, CallError& error,
                           std::index_sequence<I...>) {
        std::tuple<A...> converted;
        if (!(convertArgument<A>(std::get<I>(converted), args[I], I, error) && ...)) return false;
        if constexpr (std::is_void_v<R>)
            call(self, std::get<I>(converted)...);
        else
            result = Codec<std::decay_t<R>>::get(call(self, std::get<I>(converted)...));
        return true;
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo& Registry::add(std::string name) {
    // Registering twice (every test builds its own game) keeps the first registration.
    if (TypeInfo* known = registered(std::type_index(typeid(T)))) return *known;
    TypeInfo& info = insert(std::move(name), std::type_index(typeid(T)));
    if constexpr (!std::is_abstract_v<T>)
        info.create_ = [] { return std::unique_ptr<Component>(new T()); };
    else
        info.create_ = [] { return std::unique_ptr<Component>(); };
    info.cast_ = [](Component& c) -> void* { return static_cast<T*>(&c); };
    info.accepts_ = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> builder(info);
    T::reflect(builder);
    return info;
}

template <class T>
TypeInfo& Registry::addPlain(std::string name, const std::function<void(TypeBuilder<T>&)>& reflect) {
    if (TypeInfo* known = registered(std::type_index(typeid(T)))) return *known;
    TypeInfo& info = insert(std::move(name), std::type_index(typeid(T)));
    TypeBuilder<T> builder(info);
    reflect(builder);
    return info;
}

template <class T>
TypeInfo& Registry::addStatic(std::string name, std::function<T*(Game&)> instance,
                              const std::function<void(TypeBuilder<T>&)>& reflect) {
    if (TypeInfo* known = registered(std::type_index(typeid(T)))) return *known;
    TypeInfo& info = insert(name, std::type_index(typeid(T)));
    TypeBuilder<T> builder(info);
    reflect(builder);
    statics_[name] = StaticTarget{&info, [instance](Game& g) -> void* { return instance(g); }};
    return info;
}

}  // namespace engine
