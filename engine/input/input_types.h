#pragma once

namespace engine {

// Registers the "Input" target, so the console and delayed calls can press and release inputs.
void registerInputTypes();

}  // namespace engine
