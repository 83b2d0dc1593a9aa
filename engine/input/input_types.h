#pragma once

namespace engine {

// Registers the "Input" target, so the console, delayed calls and on-screen buttons can press and
// release inputs, and the MouseCapture component.
void registerInputTypes();

}  // namespace engine
