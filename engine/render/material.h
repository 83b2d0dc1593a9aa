#pragma once
// What a surface is made of. The renderer lays the material's tiling detail over the renderer's
// colour (grain, not a new colour: the colour still says what the thing is), and the game can ask
// it what a bullet struck. "plain" is the colour alone; "glow" is a surface that gives off its
// colour (a lit window, a lamp), which neither sun nor shadow changes.

#include <utility>

#include "engine/registry/enum_codec.h"

namespace engine {

enum class Material {
    Plain,
    Sand,
    Grass,
    Dirt,
    Snow,
    Asphalt,
    Brick,
    Plaster,
    Wood,
    Bark,
    Metal,
    Rock,
    Cloth,
    Skin,
    Glow
};
inline constexpr int kMaterialCount = 15;

template <>
struct EnumNames<Material> {
    static constexpr std::pair<Material, const char*> values[] = {
        {Material::Plain, "plain"}, {Material::Sand, "sand"},       {Material::Grass, "grass"},
        {Material::Dirt, "dirt"},   {Material::Snow, "snow"},       {Material::Asphalt, "asphalt"},
        {Material::Brick, "brick"}, {Material::Plaster, "plaster"}, {Material::Wood, "wood"},
        {Material::Bark, "bark"},   {Material::Metal, "metal"},     {Material::Rock, "rock"},
        {Material::Cloth, "cloth"}, {Material::Skin, "skin"},       {Material::Glow, "glow"}};
};

}  // namespace engine
