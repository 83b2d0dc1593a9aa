#pragma once
// What a bullet's impact looks like on what it struck: dust on ground and stone (in the colour of
// the sand, soil, rock, brick or plaster), splinters on wood and bark, sparks on metal, a puff on
// snow, blood on a body. Where and when an impact is spawned stays the bullet's: it spawns one
// where the struck receiver, or the bullet itself, has an effect; this chooses which one is seen
// from the struck renderer's material (or the ground's) and what the struck object is. Glass,
// lamps and plain surfaces keep the effect the bullet was given. One per scene; bullets find it.

#include <optional>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/raycast_hit.h"
#include "engine/registry/type_registry.h"
#include "engine/render/material.h"

namespace game {

class SurfaceImpacts : public engine::Component {
  public:
    engine::Asset<engine::Template> Dust;
    engine::Asset<engine::Template> Splinters;
    engine::Asset<engine::Template> Sparks;
    engine::Asset<engine::Template> Snow;
    engine::Asset<engine::Template> Blood;

    enum class Kind { Given, Dust, Splinters, Sparks, Snow, Blood };
    // What a bullet struck, as far as its impact goes.
    struct Surface {
        engine::Material material = engine::Material::Plain;
        engine::Color color{0.8f, 0.8f, 0.8f, 1};
        bool ground = false;  // the level's ground (terrain or the scene's floor)
        bool body = false;    // a character, living or dead
    };
    static Surface surfaceOf(const engine::RaycastHit& hit);
    static Kind kindOf(const Surface& surface);
    // The colour of what the impact throws up (dust, splinters); none where the effect keeps its own.
    static std::optional<engine::Color> debrisColor(const Surface& surface);

    struct Look {
        const engine::Asset<engine::Template>* effect = nullptr;
        std::optional<engine::Color> tint;
        float bitsShade = 0.55f;  // the bursts below the first, against the tint
    };
    // The effect to spawn for `hit` in place of `given` (the receiver's or the bullet's own).
    Look lookOf(const engine::RaycastHit& hit, const engine::Asset<engine::Template>& given) const;
    // Tints a spawned effect's bursts: the first in the debris colour, the ones below it shaded.
    static void dress(engine::SceneObject& effect, const Look& look);

    static void reflect(engine::TypeBuilder<SurfaceImpacts>& t);
};

}  // namespace game
