#pragma once

namespace engine {

// Registers the static targets of the core ("Clock" and "Application") and the plain types
// "Transform" and "Object", which the console reaches as PATH:Transform and PATH:Object.
void registerCoreTypes();

}  // namespace engine
