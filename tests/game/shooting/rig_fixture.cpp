/*
 * Builds a small playable world from strings. The constructor fills the test's asset store with
 * what the scene will refer to by name: the rifle clips and the case and puff templates. load()
 * then composes the scene's JSON, loads it at once, runs a frame and keeps pointers to the main
 * components, which the accessors hand out. A test therefore calls load() before any accessor, and
 * calling it again replaces the scene and those pointers.
 */
#include "tests/game/shooting/rig_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/settings.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics_subsystem.h"

namespace shooting_test {

using namespace engine;

RigTest::RigTest() {
    t.game().addSubsystem(std::make_unique<PhysicsSubsystem>());
    // The controls as the game ships them.
    EXPECT_TRUE(Settings::load(std::filesystem::path(SNIPER_SOURCE_DIR) / "assets/settings.json"));
    // The bindings are built from the settings loaded just above, so the two steps have to stay in
    // this order.
    Input::of(t.game()).setBindings(InputBindings::fromSettings());
    // The rifles play the clips the game ships.
    for (const char* clip : {"rifle_idle", "rifle_shoot", "rifle_bolt", "rifle_reload"}) {
        std::ifstream in(std::filesystem::path(SNIPER_SOURCE_DIR) / "assets/animations" /
                         (std::string(clip) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        // The clips are copied under the names that the ClipPlayer entries in load() list.
        t.assets().write(std::string("animations/") + clip + ".json", text.str());
    }
    // A case that lands dead, once per drop, and its puff. The ejection point lies outside the
    // player's capsule.
    t.writeTemplate("Puff", R"({"name": "Puff", "components": [{"type": "ParticleBurst", "count": 3}]})");
    t.writeTemplate("Case", R"({"name": "Case", "components": [
        {"type": "SphereCollider", "radius": 0.01, "bounciness": 0},
        {"type": "RigidBody", "mass": 0.02, "maxAngularVelocity": 50},
        {"type": "AudioSource", "playOnAwake": false},
        {"type": "ShellDrop", "Sounds": ["case_clink1", "case_clink2", "case_clink3"], "ParticleHit": "Puff"}]})");
}

// Settings are reached through static calls and outlive the fixture. Loading an empty object keeps
// the shipped ones from leaking into later tests.
RigTest::~RigTest() {
    Settings::loadText("empty", "{}");
}

// Needs at least one entry: the JSON before the rifle list ends in a comma. An empty string is a
// rifle with the default fields.
void RigTest::load(const std::vector<std::string>& rifles) {
    std::string list;
    for (size_t i = 0; i < rifles.size(); ++i) {
        // Object names count from 1 while gun() counts from 0, so gun(0) is Rifle1.
        std::string name = "Rifle" + std::to_string(i + 1);
        // The comma is added for a non-empty entry alone, which keeps the JSON well formed. The
        // extra fields come after the defaults, so a test can repeat a key such as ZoomFOVLists
        // and rely on the later value.
        std::string extra = rifles[i].empty() ? "" : ", " + rifles[i];
        list += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "position": [0.1, -0.1, 0.4],
            "components": [
                {"type": "Gun", "ZoomFOVLists": [40, 20, 10], "SoundGunFire": "shot_rifle1", "Shell": "Case",
                 "ShellSpawn": "Player/Pivot/View/)" +
                name + R"(/Port")" + extra + R"(},
                {"type": "ClipPlayer", "clips": ["rifle_idle", "rifle_shoot", "rifle_bolt", "rifle_reload"]},
                {"type": "AudioSource", "playOnAwake": false}],
            "children": [{"name": "Model", "children": [{"name": "Bolt"}, {"name": "Magazine"}]},
                         {"name": "Port", "position": [0.5, 0, 0]}]})";
    }
    t.writeScene("Rig", R"({"objects": [
        {"name": "Ground", "components": [{"type": "GroundCollider"}]},
        {"name": "Player", "tag": "Player", "position": [0, 1, 0], "components": [
            {"type": "CharacterMotor"},
            {"type": "FPSController", "FPSCamera": "Player/Pivot/View", "FPSmain": "Player/Pivot",
             "GunView": "Player/Pivot/View/Rifle View"},
            {"type": "FPSInputController"},
            {"type": "GunHanddle", "FPScamera": "Player/Pivot/View"}],
         "children": [{"name": "Pivot", "position": [0, 0.5, 0], "children": [
            {"name": "View", "components": [{"type": "Camera", "fieldOfView": 60}], "children": [
                {"name": "Rifle View", "components": [{"type": "Camera", "depth": 1, "clearFlags": "DepthOnly"}]},
                )" + list + R"(]}]}]}]})");
    ASSERT_TRUE(t.game().loadSceneNow("Rig"));
    t.frames(1);
    Scene& s = t.scene();
    view_ = s.findObjectOfType<game::FPSController>();
    guns_ = s.findObjectOfType<game::GunHanddle>();
    camera_ = s.find("Player/Pivot/View")->getComponent<Camera>();
    rifleCamera_ = s.find("Player/Pivot/View/Rifle View")->getComponent<Camera>();
    ASSERT_TRUE(view_ && guns_ && camera_ && rifleCamera_);
    // The switcher has to have found as many rifles as were asked for, or indices passed to gun()
    // would not match the entries.
    ASSERT_EQ(guns_->Guns.size(), rifles.size());
}

// An index past the end throws from at(), and a slot whose rifle is gone is reported as a failure
// first.
game::Gun& RigTest::gun(size_t i) const {
    game::Gun* g = guns_->Guns.at(i).get();
    EXPECT_NE(g, nullptr);
    return *g;
}

SceneObject& RigTest::pivot() {
    return *t.scene().find("Player/Pivot");
}

NullAudioBackend& RigTest::audio() {
    return *AudioSystem::of(t.game()).silentBackend();
}

// Returns copies, so the result stays as it was while later frames play more sounds.
std::vector<NullAudioBackend::Play> RigTest::plays(const std::string& clip) {
    std::vector<NullAudioBackend::Play> out;
    for (const auto& p : audio().plays())
        if (p.clip == clip) out.push_back(p);
    return out;
}

}  // namespace shooting_test
