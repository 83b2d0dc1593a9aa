#pragma once
// The pictures the game draws without any file: a crosshair, hit markers, a rifle scope (a round view with a
// reticle and a black surround), open sights (front post and rear aperture), star, coin and lock icons, and
// plain white.

#include <string_view>

#include "engine/render/image.h"

namespace engine {

// What draws the picture of a built-in texture name; null for any other name.
using BuiltinPainter = Image (*)();
BuiltinPainter builtinTexturePainter(std::string_view name);

}  // namespace engine
