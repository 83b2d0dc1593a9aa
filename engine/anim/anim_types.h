#pragma once

namespace engine {

// Registers ClipPlayer and Animator.
void registerAnimTypes();

}  // namespace engine
