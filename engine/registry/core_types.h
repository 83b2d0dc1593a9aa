#pragma once

namespace engine {

// Registers the static targets of the core: "Clock" and "Application".
void registerCoreTypes();

}  // namespace engine
