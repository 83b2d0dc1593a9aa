#pragma once
// A fired bullet: a physics body that finds what it strikes with rays. Every physics step it
// casts a ray back over the stretch just flown and, until its first real hit, a ray ahead; at
// launch it predicts its path so the bullet-time camera can be told early about a target.

#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/registry/type_registry.h"

namespace engine {
class PhysicsWorld;
class RigidBody;
}  // namespace engine

namespace game {

class AS_ActionPreset;
class AS_BulletHiter;

class AS_Bullet : public engine::Component {
  public:
    engine::Asset<engine::Template> ParticleHit;
    int Damage = 10;
    float ForceShoot = 1500;
    int LifeTime = 3;
    int HitForce = 3000;
    int HitCountMax = 10;
    bool DestroyWhenHit = true;
    float RunningRaylength = 40;
    float FirstRaylength = 20;
    float DetectorLength = 2000;
    std::vector<std::string> IgnoreTag = {"Player"};
    std::vector<std::string> DestroyerTag = {"scene"};

    // What this shot has scored so far: passing through several parts pays their sum.
    int PointsScored = 0;
    bool hited = false;
    bool firsthited = false;
    bool destroyed = false;
    engine::Ref<AS_ActionPreset> actionPreset;
    engine::Vec3 initialPosition{0};
    engine::Vec3 initialVelocity{0};
    std::vector<engine::Ref<engine::Collider>> hittedList;
    float runningmMagnitude = 0;
    engine::Vec3 latestPosition{0};

    bool RayShoot(bool first);
    void FirstDetectTarget();
    void PredictionTrajectory();
    bool RayPrediction(engine::Vec3 lastpos, engine::Vec3 currentpos);
    void RunningDetectTarget();
    bool tagCheck(const std::string& tag) const;
    bool tagDestroyerCheck(const std::string& tag) const;
    bool hitedCheck(engine::Collider& collider);

    void created() override;
    void started() override;
    void frame() override;
    void physicsStep() override;
    static void reflect(engine::TypeBuilder<AS_Bullet>& t);

  private:
    engine::RigidBody* body() const;
    bool predictionStep(engine::PhysicsWorld& world, engine::Vec3 lastpos, engine::Vec3 currentpos);
    void spawnEffect(const engine::Asset<engine::Template>& effect, const engine::RaycastHit& hit);
    // Hits of the current pass, copied out of the physics world's buffer because receivers
    // may run queries of their own.
    std::vector<engine::RaycastHit> pass_;
    // Where the last trailing-ray pass was made.
    engine::Vec3 lastPassPosition_{0};
};

}  // namespace game
