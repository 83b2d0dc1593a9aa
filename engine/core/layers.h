#pragma once
// The 32 named layers objects can be put on. Names come from assets/settings.json; unnamed
// layers are "" and can only be given by number.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;

    // The number of a named layer, or -1.
    static int byName(std::string_view name);
    static const std::string& name(int layer);
    static void setName(int layer, std::string name);
    static void resetNames();
    // Every layer but "Ignore Raycast".
    static std::uint32_t defaultQueryMask();
    static constexpr std::uint32_t maskOf(int layer) {
        return layer >= 0 && layer < kCount ? 1u << layer : 0u;
    }

  private:
    static std::array<std::string, kCount>& names();
    static std::uint32_t& cachedMask();
    static std::uint32_t computeMask();
};

}  // namespace engine
