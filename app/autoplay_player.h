#pragma once
// The bot that plays one armed level of the gameplay scene. It looks at what a player can see:
// the armed level's scoring targets (`Hit_Normal` receivers, innocents tagged "hit_body" left
// alone), where they stand and move, whether they can be seen and reached from the firing point
// (the bullet's own launch path: launch speed and gravity), whether the rifle is ready, and the
// level supervisor's outcome. It acts only through the player's controls: it turns the view at a
// point as the console's `aim` does, raises the scope and steps its zoom, holds its breath with
// "Cancel" and presses fire, one shot at a time, each shot's outcome awaited. It writes neither
// the score nor any counter. Call update() once after every frame until finished().

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Game;
class SceneObject;
}  // namespace engine

namespace game {
class AS_Bullet;
class DialogScript;
class FireControls;
class FPSController;
class GamePlayManager;
class Gun;
class GunHanddle;
class Hit_Normal;
class LevelManager;
}  // namespace game

namespace app {

// Switches of the bot that the console reaches as the static target "Autoplay".
struct AutoplaySettings {
    // Every shot goes where no target is (the sky, away from the level): a level played so can
    // only fail, since only hits score.
    static inline bool aimAway = false;

    static void registerType();
};

struct AutoplayShot {
    std::string target;  // the object aimed at; empty for a shot aimed away
    int points = 0;      // what the score gained while the shot's outcome was awaited
};

struct AutoplayResult {
    int level = 0;
    bool played = false;  // the level was armed and played (to its end, unless given up)
    bool completed = false;
    int stars = 0;
    int score = 0;
    int thresholds[3] = {0, 0, 0};
    int bullets = 0;  // the level's bullets
    std::vector<AutoplayShot> shots;
    double gameSeconds = 0;
    std::string ended;  // what ended the level, or why it was not played to an end
};

class AutoplayPlayer {
  public:
    // Moments worth a picture; the next frame drawn shows them.
    // The blast: a moment after the first thing the level's shots blow up has gone off.
    enum class Picture { FiringPoint, Scope, Blast };

    // `level` has just been armed in `game`'s gameplay scene; its objects start with the next frame.
    AutoplayPlayer(engine::Game& game, int level);
    ~AutoplayPlayer();
    AutoplayPlayer(const AutoplayPlayer&) = delete;
    AutoplayPlayer& operator=(const AutoplayPlayer&) = delete;

    // Told of each picture moment; none are asked for without it.
    void onPicture(std::function<void(Picture)> take) { picture_ = std::move(take); }

    void update();
    bool finished() const { return finished_; }
    const AutoplayResult& result() const { return result_; }
    // Shots fired so far, for progress lines.
    size_t shotsFired() const { return result_.shots.size(); }

  private:
    struct Plan;
    struct Track;
    // The player's view, rifles and fire controls, and the rifle in hand.
    struct Rig {
        game::FPSController* view = nullptr;
        game::GunHanddle* guns = nullptr;
        game::FireControls* fire = nullptr;
        game::Gun* gun = nullptr;
        engine::Camera* camera = nullptr;
        bool complete() const { return view && camera && guns && fire && gun; }
    };
    enum class Phase { Starting, Choosing, Steadying, Awaiting, Decided };

    bool findLevel();
    // Looks the level's receivers over again; true when they changed.
    bool findReceivers();
    std::vector<game::Hit_Normal*> scoringReceivers() const;
    Rig rig() const;
    void finish(std::string ended);
    void finishWithOutcome();
    bool dismissObjective();
    void track();
    bool rifleReady() const;
    bool settled() const;
    bool choose(Plan& plan);
    bool aimAway(Plan& plan);
    bool aimAt(const Plan& plan, engine::Vec3& direction, float& meets) const;
    void steady();
    void fire();
    void await();
    void breathe(bool hold);
    void watchForBlast();

    engine::Game& game_;
    int level_;
    AutoplayResult result_;
    bool finished_ = false;
    Phase phase_ = Phase::Starting;
    std::function<void(Picture)> picture_;
    bool scopePictureTaken_ = false;
    double blastSeenAt_ = -1;  // game time the first blast was seen, once it has been
    bool objectiveDismissed_ = false;
    bool breathHeld_ = false;
    bool gaveUpLooking_ = false;  // bullets were spent away because no target could be shot

    // Found once per level (findLevel).
    engine::Ref<game::FPSController> view_;
    engine::Ref<game::GunHanddle> guns_;
    engine::Ref<game::FireControls> fire_;
    std::vector<engine::Ref<game::Hit_Normal>> receivers_;
    std::vector<engine::Ref<game::DialogScript>> objectives_;
    bool chase_ = false;  // enemies run for a finish: moving targets first
    // The last shot's bullets.
    std::vector<engine::Ref<game::AS_Bullet>> bullets_;
    engine::Ref<game::GamePlayManager> supervisor_;
    engine::Ref<game::LevelManager> levelTable_;
    engine::Ref<engine::SceneObject> group_;
    double startPlayTime_ = 0;
    double startRealTime_ = 0;
    double noTargetSince_ = -1;
    double lookAgainAt_ = 0;
    double steadyingSince_ = 0;
    int scoreBeforeShot_ = 0;
    std::unique_ptr<Plan> plan_;
    std::vector<Track> tracks_;
    engine::LogCapture log_;
};

}  // namespace app
