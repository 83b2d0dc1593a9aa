#pragma once
// A first-person rig in a scene of its own, as the gameplay scene builds it: the motor standing
// on the ground, the view controller, input controller and weapon switcher on the root, a pivot
// with the view camera and the rifle's camera, and the rifles a test asks for. Frames run with
// the physics, animation and (silent) audio of a headless game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/null_audio_backend.h"
#include "engine/render/camera.h"
#include "game/shooting/fps_controller.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "tests/support/test_env.h"

namespace shooting_test {

class RigTest : public ::testing::Test {
  protected:
    RigTest();
    ~RigTest() override;

    // Loads the rig with one rifle per entry; each entry is extra JSON fields of its Gun
    // ("\"SemiAuto\": true"). Every rifle has the shipped rifle clips and an audio source.
    void load(const std::vector<std::string>& rifles = {""});

    game::FPSController& view() const { return *view_; }
    game::GunHanddle& guns() const { return *guns_; }
    game::Gun& gun(size_t i = 0) const;
    engine::Camera& camera() const { return *camera_; }
    engine::Camera& rifleCamera() const { return *rifleCamera_; }
    engine::SceneObject& pivot();
    engine::NullAudioBackend& audio();
    // The plays of the silent backend of one clip name, oldest first.
    std::vector<engine::NullAudioBackend::Play> plays(const std::string& clip);

    void frames(int n) { t.frames(n); }
    // One frame of exactly `seconds` of real (and, at time scale 1, game) time.
    void frame(double seconds) { t.game().runFrame(seconds); }

    testing_support::TestGame t;

  private:
    game::FPSController* view_ = nullptr;
    game::GunHanddle* guns_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::Camera* rifleCamera_ = nullptr;
};

}  // namespace shooting_test
