#pragma once
// The supervisor of the gameplay scene. Every frame it refreshes the counters and rates the
// shared score against the level's three star thresholds while watching the rifle's bullets:
// three stars complete the level 4 s later, spent bullets with one or two stars 2 s later, and
// spent bullets below the first star fail it at once. It pays the coins, opens the next level,
// shows the result panels, makes the bystanders cheer, and owns pause, restart, the exits, the
// rate panel, the rewarded skip and the play-time report at quit.
//
// Choices of ours:
// - Once a level has ended (adCheck set) the per-frame step does nothing more: the counters keep
//   what they showed at the end and nothing is rated again. Completion has already advanced
//   activeLevel, so rating on would read the next level's thresholds (or none after level 40).
//   Pause and resume do nothing then, the rifles are locked, and hits and checkpoints go by the
//   played level and count for nothing.
// - Pause and failure freeze the clock (Clock::freeze): time stays at 0 until resumed or until
//   a button leaves the scene, whatever else would lift it.
// - Completion writes the coins, the stars and the unlock in one save.
// - A scene armed with a level outside 1 to 40 (level 41 after finishing or skipping level 40)
//   reads no star table: it shows the allLevelsPanel ("all levels done") with the exits, hides
//   the HUD, lets the mouse go and reports no level start. A rewarded skip offered after level 40
//   has been completed (activeLevel already 41) skips nothing more: it only leads to that end.
// - Escape while playing opens the pause panel, and closes it again while it is up. While a
//   panel of ours is up the rig's MouseCapture is switched off so the cursor can reach the
//   buttons; resuming switches it back on (a click into the view takes the mouse again).

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "game/play/shot_tally.h"

namespace engine {
class AudioSource;
class Label;
}  // namespace engine

namespace game {

class GunHanddle;
class LevelManager;

class GamePlayManager : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> player;
    engine::Ref<engine::SceneObject> mainGun;
    engine::Ref<engine::SceneObject> gunViewCam;
    engine::Ref<engine::SceneObject> mainCanvas;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> levelFailPanel;
    engine::Ref<engine::SceneObject> levelCompletePanel;
    engine::Ref<engine::SceneObject> confirmPanel;
    engine::Ref<engine::SceneObject> rateUsPanel;
    engine::Ref<engine::SceneObject> unlockPanel;
    engine::Ref<engine::SceneObject> loadingPanel;
    // Shown instead of a level when the scene is armed past the last one, with its title and
    // text saying how many levels are done.
    engine::Ref<engine::SceneObject> allLevelsPanel;
    engine::Ref<engine::Label> allLevelsTitle;
    engine::Ref<engine::Label> allLevelsText;
    // The fail panel's line naming the cause.
    engine::Ref<engine::Label> failCauseText;
    engine::Ref<LevelManager> lm;
    engine::Ref<engine::Label> rewardText;
    engine::Ref<engine::Label> enemyCountText;
    engine::Ref<engine::Label> coinText;
    engine::Ref<engine::Label> bulletsText;
    engine::Ref<engine::Label> scoreText;
    engine::Ref<engine::Label> targetText;
    engine::Ref<engine::SceneObject> nextBtn;
    engine::Ref<engine::AudioSource> BtnSound;
    engine::Ref<engine::AudioSource> star1Sound;
    engine::Ref<engine::AudioSource> star2Sound;
    engine::Ref<engine::AudioSource> star3Sound;
    engine::Ref<engine::SceneObject> celebrateSound;

    bool oneTimeCheck = false;
    bool adCheck = false;
    bool gameOverOneTime = false;
    bool animCheck1 = false;
    bool animCheck2 = false;
    bool animCheck3 = false;
    int cash = 0;

    // Shows or hides mainCanvas (the objective box and the fail volumes do too).
    void showMainCanvas(bool shown);

    // Coins a level pays for `stars` (1 to 3); 0 for any other number of stars.
    static int reward(int stars, int level);

    // Why a level failed. Unknown is a failure from a scene event or the console.
    enum class FailCause { Unknown, BulletsSpent, InnocentHit, EnemyEscaped, FailVolume };
    // The fail panel's line for `cause`; empty for Unknown, which leaves the panel's own text.
    static const char* failText(FailCause cause);
    // The end screen's title and text once the scene is armed past the last level.
    struct EndText {
        std::string title, text;
    };
    static EndText endText(int levelsCompleted);
    // The level this scene was armed with. Completion advances GameConstants.activeLevel at
    // once, so what happens in the scene afterwards goes by this one.
    int playedLevel() const { return playedLevel_; }
    // What this level's shots struck; closed when the level ends.
    ShotTally& shots() { return shots_; }
    const ShotTally& shots() const { return shots_; }

    void created() override;
    void started() override;
    void frame() override;
    void quitting() override;

    void checkScore();
    void GameOver() { GameOver(FailCause::Unknown); }
    void GameOver(FailCause cause);
    void LevelComplete();
    void nextLevel();

    void pauseGame();
    void resumeGame();
    void restartGame();
    void restartGameWithAd();
    void toMainMenu();
    void toMainMenuWithAd();
    void gotoLevelSelection();
    void countinue();
    void toggleComplatePanel(bool val);
    void toggleConfirmPanel(bool val);
    void toggleUnlockPanel(bool val);
    void toggleRatePanel(bool val);
    void RateUs();
    void touchStart();
    void touchRestart();
    void touchStart1();
    void touchRestart1();
    void showConsoliRewardedAd();
    void testReward();
    void handleRewardFail();
    void resumeWalkGirl();
    void logGameTime();

    static void reflect(engine::TypeBuilder<GamePlayManager>& t);

  private:
    GunHanddle* rifles() const;
    int clip();
    // Marks the level ended (failed or completed) and takes the rifles out of the player's hands.
    void endLevel();
    // Raises the level counter and, from the highest open level, "unlockedLevels"; not saved.
    void advanceLevel();
    // Thaws a frozen clock and sets time scale 1, for the buttons that leave or restart a level.
    void startTime();
    // Counts a completion for the rate panel; true when the panel is due (every third one,
    // until the player has rated).
    bool rateDue();
    // The bullet camera has the player's view.
    bool viewTakenOver() const;
    // Asks for a full-screen ad now, or as soon as the view and the result are on screen.
    void requestAd(void (*placement)());
    void showWaitingAd();
    // The per-frame step once the level has ended.
    void afterTheEnd();
    void cheer(const std::string& trigger, float resumeDelay);
    void setCash(int stars);
    void click();
    void pauseAudio(bool paused);
    void captureMouse(bool wanted);
    void setTouchPad(size_t index, bool on);

    // The stars of the rating that set `cash`.
    int starsEarned_ = 0;
    int playedLevel_ = 0;
    ShotTally shots_;
    // Seconds of the result on screen left before the rate panel comes up; 0 when not due.
    float rateIn_ = 0;
    void (*waitingAd_)() = nullptr;
};

}  // namespace game
