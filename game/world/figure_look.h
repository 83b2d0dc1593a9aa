#pragma once
// What a figure wears, by role, varied per figure: skin, hair, clothes, headgear and gear. The
// roles are the people of the levels: enemies (soldiers, gunmen, kidnappers, convicts, winter
// sentries...) carry a weapon and wear dark or uniform clothes; innocents (civilians, loggers,
// mechanics, villagers, hostages...) go unarmed in everyday clothes, so they read as innocents
// at a glance.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace game {

enum class FigureHair { Bald, Short, Long, Bun };
enum class FigureHeadgear { None, Helmet, Cap, Beanie, Hood, Headscarf, HardHat, Beret, Balaclava, FurHat };
// The weapon an armed figure holds across its body.
enum class FigureWeapon { None, Rifle, Pistol };

struct FigureLook {
    bool female = false;
    bool armed = false;
    engine::Color skin{0.85f, 0.66f, 0.5f, 1};
    engine::Color hair{0.2f, 0.14f, 0.08f, 1};
    FigureHair hairStyle = FigureHair::Short;
    bool beard = false;
    engine::Color top{0.4f, 0.4f, 0.4f, 1};      // shirt, jacket, coat
    engine::Color bottom{0.2f, 0.2f, 0.25f, 1};  // trousers or skirt
    engine::Color shoes{0.15f, 0.12f, 0.1f, 1};
    bool longSleeves = true;
    bool skirt = false;     // a skirt or a dress's lower half instead of trousers
    bool longCoat = false;  // the top reaches the knees
    FigureHeadgear headgear = FigureHeadgear::None;
    engine::Color gear{0.3f, 0.3f, 0.3f, 1};  // headgear
    bool vest = false;                        // a vest over the top: webbing, a hi-vis vest, a body warmer
    engine::Color vestColor{0.3f, 0.3f, 0.2f, 1};
    bool backpack = false;
    engine::Color pack{0.25f, 0.25f, 0.25f, 1};
    bool gloves = false;
    FigureWeapon weapon = FigureWeapon::None;
    float build = 1;  // width over the usual for the figure's height
};

// True for a role the game knows; the look of an unknown role is a plain civilian's.
bool isFigureRole(std::string_view role);
// The roles, for messages.
std::string figureRoleNames();
// The look of a figure of `role` drawn from `seed` (the same seed, the same look). `sex`: "male",
// "female", or empty for the role's usual mix.
FigureLook figureLook(std::string_view role, std::string_view sex, std::uint32_t seed);

}  // namespace game
