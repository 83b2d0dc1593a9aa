/*
 * Maps C++ types to their registered component types, giving null for a type that was not
 * enrolled.
 */
#include "engine/core/component_type.h"

namespace engine {
namespace {
std::unordered_map<std::type_index, const ComponentType*>& enrolled() {
    static std::unordered_map<std::type_index, const ComponentType*> types;
    return types;
}
}  // namespace

const ComponentType* ComponentType::of(std::type_index type) {
    auto it = enrolled().find(type);
    return it == enrolled().end() ? nullptr : it->second;
}

void ComponentType::enrol(std::type_index type, const ComponentType& registered) {
    // Keeps only the address, so the registered type must outlive its use; enrolling again
    // replaces the entry.
    enrolled()[type] = &registered;
}

}  // namespace engine
