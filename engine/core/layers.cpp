/*
 * Keeps one program-wide table of layer names and a query mask derived from it. Both are created
 * on first use, and changing the names through setName() or resetNames() recomputes the mask, so
 * queries read a stored value instead of searching names.
 */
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

std::uint32_t& Layers::cachedMask() {
    static std::uint32_t mask = computeMask();
    return mask;
}

std::uint32_t Layers::computeMask() {
    int ignore = byName("Ignore Raycast");
    // If no layer bears the name, layer 2 is excluded instead: ~(1 << 2) is 0xFFFFFFFB.
    return ~maskOf(ignore < 0 ? kIgnoreRaycast : ignore);
}

int Layers::byName(std::string_view name) {
    // Unnamed slots such as layer 3 hold empty names, so without this check an empty name would
    // match the first of them.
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
    // A renamed layer may gain or lose the name that the mask depends on.
    cachedMask() = computeMask();
}

void Layers::resetNames() {
    names() = defaultNames();
    cachedMask() = computeMask();
}

// Asked on every query, so it is worked out when the names change, not each time.
std::uint32_t Layers::defaultQueryMask() {
    return cachedMask();
}

}  // namespace engine
