#include "engine/core/layers.h"

namespace engine {
namespace {
std::array<std::string, Layers::kCount> defaultNames() {
    std::array<std::string, Layers::kCount> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
}
}  // namespace

std::array<std::string, Layers::kCount>& Layers::names() {
    static std::array<std::string, kCount> n = defaultNames();
    return n;
}

int Layers::byName(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names()[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[static_cast<size_t>(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::resetNames() { names() = defaultNames(); }

std::uint32_t Layers::defaultQueryMask() {
    int ignore = byName("Ignore Raycast");
    return ~maskOf(ignore < 0 ? kIgnoreRaycast : ignore);
}

}  // namespace engine
