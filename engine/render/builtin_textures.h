#pragma once
// The pictures the game draws without any file: a crosshair, hit markers, a rifle scope (a round
// view with a reticle and a black surround), the rear aperture of open sights, star, coin and lock
// icons, and plain white.

#include <string_view>

#include "engine/render/image.h"

namespace engine {

// The "scope" picture's lens, as a share of the picture's side; its thick posts start at
// kScopePosts of the lens's radius, and what is drawn over the reticle stays inside them.
inline constexpr float kScopeLens = 0.26f;
inline constexpr float kScopePosts = 0.6f;

// What draws the picture of a built-in texture name; null for any other name.
using BuiltinPainter = Image (*)();
BuiltinPainter builtinTexturePainter(std::string_view name);

}  // namespace engine
