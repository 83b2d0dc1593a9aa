#pragma once
// The scoring receiver: every hit adds `num` to the level's score and pops the shot's total, an
// innocent (a struck object tagged "hit_body") makes the bystanders fall and fails the level 3 s
// later, and the level decides whether the object breaks apart, blows up or plays its "hit1"
// and "hit2" reactions on OBJ. Once the level has ended a hit scores nothing, and the level that
// decides is the one played (completion has already moved activeLevel on).

#include "game/ballistics/as_bullet_hiter.h"

namespace game {

class GamePlayManager;

class Hit_Normal : public AS_BulletHiter {
  public:
    int num = 0;
    engine::Ref<GamePlayManager> gpm;
    engine::Ref<engine::SceneObject> OBJ;
    bool oneTimeCheck = false;

    void started() override;
    void OnHit(const engine::RaycastHit& hit, AS_Bullet& bullet) override;
    void failed();

    // The object has fallen apart (its pieces let go): what rests on it falls, a character whose
    // vital part it was has died.
    bool broken() const { return broken_; }
    // Whether the next hit lets the object fall apart, as the level played has its reactions.
    bool breaksAtNextHit() const;

    static void reflect(engine::TypeBuilder<Hit_Normal>& t);

  private:
    bool broken_ = false;
    // What OnHit does before a vital part's loss is told.
    void react(const engine::RaycastHit& hit, AS_Bullet& bullet);
    void releaseChildren();
    // Logs the break, lets the pieces fall and removes the object `after` seconds later.
    void breakApart(float after);
};

}  // namespace game
