#pragma once
// What the object model needs of a component's registered type: its name, a fresh instance, a
// copy of its fields and a call by name. The type registry beside the core is the one that
// provides them; the core never sees fields, values or how arguments are converted.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;
class SceneObject;

// Old-to-new pointers of a hierarchy being copied.
struct RemapTable {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
};

class ComponentType {
  public:
    virtual const std::string& name() const = 0;
    // A new instance; null for types that are not components or are abstract.
    virtual std::unique_ptr<Component> create() const = 0;
    // Copies every registered field of `src` to `dst` (same type), re-pointing references.
    virtual void copyFields(const Component& src, Component& dst, const RemapTable& remap) const = 0;
    // Whether there is a form of `method` taking `argc` arguments.
    virtual bool hasMethod(std::string_view method, size_t argc) const = 0;
    // Calls the form of `method` without arguments; false with the reason in `error`.
    virtual bool call(Component& target, std::string_view method, std::string& error) const = 0;

    // The type registered for a C++ type, or null.
    static const ComponentType* of(std::type_index type);
    // Records the type registered for a C++ type (the registry does, as it registers).
    static void enrol(std::type_index type, const ComponentType& registered);

  protected:
    ~ComponentType() = default;
};

}  // namespace engine
