// Impacts per surface: what a bullet struck (the material of its renderer, the ground, a body)
// chooses the effect that is seen, in place of the one the receiver or the bullet was given; dust
// and splinters take the surface's colour; a surface that says nothing keeps the given effect.

#include "game/ballistics/surface_impacts.h"

#include <string>

#include "engine/core/scene.h"
#include "engine/physics/ground_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "game/ballistics/status.h"
#include "tests/game/ballistics/ballistics_fixture.h"

using namespace engine;
using namespace game;

namespace ballistics_test {
namespace {

using Kind = SurfaceImpacts::Kind;

// Runs without a scene, as the choice depends on nothing but the material and the two flags. The
// rows also fix which of these wins: a body gives blood whatever its material, snow on the ground
// stays snow, and the ground flag alone turns a plain surface to dust.
TEST(SurfaceImpactKinds, EachMaterialGivesWhatAPlayerExpects) {
    struct Case {
        Material material;
        bool ground, body;
        Kind expected;
    };
    const Case cases[] = {
        {Material::Sand, true, false, Kind::Dust},
        {Material::Grass, true, false, Kind::Dust},
        {Material::Dirt, true, false, Kind::Dust},
        {Material::Rock, false, false, Kind::Dust},
        {Material::Asphalt, true, false, Kind::Dust},
        {Material::Brick, false, false, Kind::Dust},
        {Material::Plaster, false, false, Kind::Dust},
        {Material::Cloth, false, false, Kind::Dust},
        {Material::Wood, false, false, Kind::Splinters},
        {Material::Bark, false, false, Kind::Splinters},
        {Material::Metal, false, false, Kind::Sparks},
        {Material::Snow, true, false, Kind::Snow},
        {Material::Skin, false, false, Kind::Blood},
        // Whatever a character wears or carries, a hit on it draws blood.
        {Material::Metal, false, true, Kind::Blood},
        {Material::Cloth, false, true, Kind::Blood},
        // Glass, lamps and plain things keep the given effect; a plain floor is still the ground.
        {Material::Glow, false, false, Kind::Given},
        {Material::Plain, false, false, Kind::Given},
        {Material::Plain, true, false, Kind::Dust},
    };
    for (const Case& c : cases) {
        // Names the flags as well as the material, because Metal, Cloth and Plain each appear more
        // than once in the table.
        SCOPED_TRACE(std::string(enumName(c.material)) + (c.ground ? " ground" : "") +
                     (c.body ? " body" : ""));
        SurfaceImpacts::Surface s;
        s.material = c.material;
        s.ground = c.ground;
        s.body = c.body;
        EXPECT_EQ(SurfaceImpacts::kindOf(s), c.expected);
        // Dust and splinters are the kinds that take on a colour. For the others there is no
        // debris colour at all, so a caller has to check before reading it.
        EXPECT_EQ(SurfaceImpacts::debrisColor(s).has_value(),
                  c.expected == Kind::Dust || c.expected == Kind::Splinters);
    }
}

// Sets up a scene whose SurfaceImpacts has a template for each look, while the bullets carry a
// different one, FxGiven. Each template's root bears the template's own name, so the name of what
// was spawned tells which effect was chosen. The colours are read from the bursts themselves.
class SurfaceImpactsTest : public BallisticsTest {
  protected:
    // The root burst is white at half strength, so a test can tell a changed colour from an alpha
    // that was left alone. The child burst gives the tint something to reach below the root.
    SurfaceImpactsTest() {
        for (const char* name : {"FxGiven", "FxDust", "FxSplinters", "FxSparks", "FxSnow", "FxBlood"})
            t.writeTemplate(name,
                            std::string(R"({"name": ")") + name +
                                R"(", "components": [{"type": "ParticleBurst", "color": [1, 1, 1, 0.5]}],
                                         "children": [{"name": "Bits", "components": [{"type": "ParticleBurst"}]}]})");
        auto& impacts = scene().createObject("Impacts").addComponent<SurfaceImpacts>();
        impacts.Dust = Asset<Template>::load("FxDust");
        impacts.Splinters = Asset<Template>::load("FxSplinters");
        impacts.Sparks = Asset<Template>::load("FxSparks");
        impacts.Snow = Asset<Template>::load("FxSnow");
        impacts.Blood = Asset<Template>::load("FxBlood");
    }
    // A bullet given "FxGiven" flies along +z through `target`; returns the effect it spawned.
    SceneObject* shoot(const BoxCollider& target) {
        // The bullet is placed 5 beyond the target and not before it, so the pass must find the
        // target on the way already flown.
        const Vec3 at = target.object().transform().position();
        AS_Bullet& b = bullet(at + Vec3(0, 0, 5));
        b.ParticleHit = Asset<Template>::load("FxGiven");
        trailingPass(b, at + Vec3(0, 0, 5), 10);
        SceneObject* fx = nullptr;
        // Effects of earlier shots may still be in the scene, so one counts only when it lies
        // within 1 of this target. The targets of one test stand 10 apart, which keeps them from
        // being mixed up. The result stays null when nothing was spawned.
        scene().visit([&](SceneObject& o) {
            if (o.name().starts_with("Fx") && glm::distance(o.transform().position(), at) < 1) fx = &o;
            return true;
        });
        return fx;
    }
    // Puts the renderer on the same object as the collider, the simplest place for the struck
    // material to be found.
    MeshRenderer& paint(BoxCollider& c, Material m, Color color) {
        auto& r = c.object().addComponent<MeshRenderer>();
        r.material = m;
        r.color = color;
        return r;
    }
};

// Wood and metal replace the bullet's effect and a glowing window keeps it. The torso's shirt is
// cloth, which by itself would give dust, so blood there shows that the Status on the root was
// noticed.
TEST_F(SurfaceImpactsTest, TheStruckSurfaceChoosesTheEffect) {
    BoxCollider& crate = wall("Crate", Vec3(0, 1, -20));
    paint(crate, Material::Wood, Color{0.4f, 0.3f, 0.2f, 1});
    BoxCollider& drum = wall("Drum", Vec3(10, 1, -20));
    paint(drum, Material::Metal, Color{0.3f, 0.3f, 0.3f, 1});
    BoxCollider& window = wall("Window", Vec3(20, 1, -20));
    paint(window, Material::Glow, Color{1, 0.9f, 0.6f, 1});
    // A character's part: the collider on the part, the pieces drawn below it, health on the root.
    SceneObject& figure = scene().createObject("Figure");
    figure.transform().setPosition(Vec3(30, 0, -20));
    figure.addComponent<Status>();
    BoxCollider& torso = wall("Torso", Vec3(30, 1, -20));
    torso.object().transform().setParent(&figure.transform(), true);
    // The torso has a collider but no renderer of its own, and what is drawn hangs below it,
    // unlike the crate, drum and window.
    SceneObject& shirt = scene().createObject("Shirt", &torso.object().transform());
    shirt.addComponent<MeshRenderer>().material = Material::Cloth;

    struct Case {
        BoxCollider* target;
        const char* effect;
    };
    for (const Case& c : {Case{&crate, "FxSplinters"}, Case{&drum, "FxSparks"}, Case{&window, "FxGiven"},
                          Case{&torso, "FxBlood"}}) {
        SCOPED_TRACE(c.target->object().name());
        SceneObject* fx = shoot(*c.target);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(fx->name(), c.effect);
        // Still turned out of the struck face, toward the shot, as every impact is.
        EXPECT_NEAR(fx->transform().forward().z, -1, 1e-4);
    }
}

// The floor has no renderer itself, so the brick colour must come from the child that draws it.
TEST_F(SurfaceImpactsTest, DustTakesTheGroundsColourAndItsBitsADarkerShade) {
    SceneObject& floor = scene().createObject("Floor");
    floor.addComponent<GroundCollider>();
    auto& look = scene().createObject("Paint", &floor.transform()).addComponent<MeshRenderer>();
    look.material = Material::Brick;
    look.color = Color{0.7f, 0.2f, 0.1f, 1};
    AS_Bullet& b = bullet(Vec3(0, 3, 0), Vec3(0, -1, 0));
    b.ParticleHit = Asset<Template>::load("FxGiven");
    // Moved by hand to just below the ground with a fast downward speed, as after a step that
    // carried it through, so that RayShoot has a crossing to find.
    b.transform().setPosition(Vec3(0, -0.5f, 0));
    b.getComponent<RigidBody>()->setVelocity(Vec3(0, -100, 0));
    b.runningmMagnitude = 5;
    b.RayShoot(false);
    SceneObject* fx = scene().find("FxDust");
    ASSERT_NE(fx, nullptr);
    const ParticleBurst& dust = *fx->getComponent<ParticleBurst>();
    const ParticleBurst& bits = *fx->transform().find("Bits")->object().getComponent<ParticleBurst>();
    SurfaceImpacts::Surface brick;
    brick.material = Material::Brick;
    brick.color = look.color;
    // Reading the value without a check is fine here, because brick gives dust and dust has a
    // colour. Asking the same function keeps the colour mix itself out of this test.
    const Color expected = *SurfaceImpacts::debrisColor(brick);
    EXPECT_NEAR(dust.color.r, expected.r, 1e-5);
    EXPECT_NEAR(dust.color.g, expected.g, 1e-5);
    EXPECT_EQ(dust.color.a, 0.5f) << "the template's own strength stays";
    // The child burst takes the same colour at 0.55 of its brightness.
    EXPECT_NEAR(bits.color.r, expected.r * 0.55f, 1e-5);
    // Brick dust is redder than grey.
    EXPECT_GT(dust.color.r, dust.color.b + 0.2f);
}

// An unset template must not leave the hit without an effect.
TEST_F(SurfaceImpactsTest, ALookTheSceneHasNoTemplateForKeepsTheGivenEffect) {
    // Only the snow look is cleared and the bank is still a snow surface, so the choice of kind is
    // unchanged and it is the missing template that brings back FxGiven.
    scene().find("Impacts")->getComponent<SurfaceImpacts>()->Snow = {};
    BoxCollider& bank = wall("Bank", Vec3(0, 1, -20));
    paint(bank, Material::Snow, Color{1, 1, 1, 1});
    SceneObject* fx = shoot(bank);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "FxGiven");
}

}  // namespace
}  // namespace ballistics_test
