/*
 * Runs one attempt at a level from its start to its result. On each frame the shared score is held
 * against the level's three star thresholds; that sets stars and coins and leads either to
 * LevelComplete after a delay or to GameOver at once. Two flags keep the order: oneTimeCheck says
 * the outcome is decided, adCheck that the result is up, after which frame only tends the result's
 * panels. The level is copied into playedLevel_ at the start, because completing it moves
 * GameConstants::activeLevel on. Full-screen ads wait in waitingAd_ until the view is free.
 */
#include "game/play/game_play_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/mouse_capture.h"
#include "engine/kit/path_follower.h"
#include "engine/kit/touch_pad.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/ui/label.h"
#include "game/frontend/options_screen.h"
#include "game/play/level_manager.h"
#include "game/replay/attempt_recorder.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/state/game_constants.h"
#include "game/state/navigation.h"
#include "game/world/my_look_at.h"
#include "services/ads/ad_callback.h"
#include "services/ads/mob_ads_network.h"
#include "services/ads/zarn_ad_handler.h"
#include "services/analytics/analytics.h"

namespace game {

using namespace engine;
namespace nav = navigation;

namespace {

constexpr float kMusicVolume = 0.15f;
// Seconds a touch pad stays switched off after touchStart or touchStart1.
constexpr float kTouchCoolDown = 1.2f;
// How long the result is on screen before the rate panel may cover it, in real seconds.
constexpr float kRateAfterResult = 2.0f;
const char* const kNoReward = "No Reward at the Moment or No Internet!";

void setShown(const Ref<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.get()) obj->setActive(shown);
}

void play(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->play();
}

void setText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.get()) l->text = text;
}

// Passes a null object through as null, so callers can hand in an unset reference without a test
// of their own.
Animator* animatorOf(SceneObject* o) {
    return o ? o->getComponentInChildren<Animator>(true) : nullptr;
}

}  // namespace

// Rows are stars, columns are bands of ten levels, the last band taking everything above 30. Two
// stars on level 15 read row 1, band 1: 240 coins. A star count outside 1 to 3 pays nothing.
int GamePlayManager::reward(int stars, int level) {
    static constexpr std::array<std::array<int, 4>, 3> kCoins = {
        {{110, 120, 130, 140}, {220, 240, 260, 280}, {330, 360, 390, 420}}};
    if (stars < 1 || stars > 3) return 0;
    const size_t band = level <= 10 ? 0 : level <= 20 ? 1 : level <= 30 ? 2 : 3;
    return kCoins[static_cast<size_t>(stars - 1)][band];
}

void GamePlayManager::created() {
    if (Scene* s = scene())
        if (SceneObject* music = s->findWithTag("Music"))
            if (auto* source = music->getComponentInChildren<AudioSource>(true))
                source->volume = kMusicVolume;
}

void GamePlayManager::started() {
    playedLevel_ = GameConstants::activeLevel;
    // The result panels pause the audio, and the buttons that leave them do not resume it, so the
    // new attempt does. The shared values below outlive the scene too and would otherwise carry
    // over the last attempt's score and outcome.
    pauseAudio(false);
    GameConstants::score = 0;
    GameConstants::isLevelComplete = false;
    GameConstants::showBanner = true;
    // After the last level there is no next one to offer.
    if (GameConstants::activeLevel == GameConstants::kLevelCount) setShown(nextBtn, false);
    clock().setScale(1);
    if (!GameConstants::isTabledLevel(GameConstants::activeLevel)) {
        // Past the last level: nothing to play, the end of the game instead of an empty world,
        // saying how much of it is done (level 40 may have been skipped, like others before it).
        int completed = 0;
        // One saved star is enough for a level to count as completed.
        for (int l = 1; l <= GameConstants::kLevelCount; ++l)
            completed += game().prefs().getInt(GameConstants::starsKey(l), 0) > 0;
        const EndText end = endText(completed);
        setText(allLevelsTitle, end.title);
        setText(allLevelsText, end.text);
        showMainCanvas(false);
        setShown(allLevelsPanel, true);
        captureMouse(false);
        return;
    }
    services::Analytics::LogLevelStart(GameConstants::activeLevel);
}

// Unknown, or a value outside the list, ends in the empty string, which GameOver takes as "leave
// the label alone".
const char* GamePlayManager::failText(FailCause cause) {
    switch (cause) {
        case FailCause::BulletsSpent:
            return "Out of bullets short of the first star.";
        case FailCause::InnocentHit:
            return "An innocent bystander was hit.";
        case FailCause::EnemyEscaped:
            return "An enemy got away.";
        case FailCause::FailVolume:
            return "You walked into danger.";
        case FailCause::Unknown:
            break;
    }
    return "";
}

// With 40 levels in all, 37 completed give "37 OF 40 LEVELS DONE" and "The other 3 are open"; 39
// switch to the wording for a single one, and 40 to the text for a finished game.
GamePlayManager::EndText GamePlayManager::endText(int levelsCompleted) {
    const int all = GameConstants::kLevelCount;
    if (levelsCompleted >= all)
        return {"ALL " + std::to_string(all) + " LEVELS DONE",
                "Every level is finished: replay any of them."};
    const int left = all - levelsCompleted;
    return {std::to_string(levelsCompleted) + " OF " + std::to_string(all) + " LEVELS DONE",
            left == 1 ? "The one left is open: play it from level selection."
                      : "The other " + std::to_string(left) + " are open: play them from level selection."};
}

void GamePlayManager::showMainCanvas(bool shown) {
    setShown(mainCanvas, shown);
}

GunHanddle* GamePlayManager::rifles() const {
    SceneObject* p = player.get();
    return p ? p->getComponent<GunHanddle>() : nullptr;
}

// Reading the clip also updates mainGun. When no rifle in hand can be found, the last one noted
// there still answers; with none at all the result is 0, which frame treats as out of bullets.
int GamePlayManager::clip() {
    // The rating watches the rifle in hand, whichever the player has switched to.
    if (GunHanddle* handle = rifles())
        if (Gun* current = handle->CurrentGun.get()) mainGun = &current->object();
    SceneObject* gun = mainGun.get();
    Gun* g = gun ? gun->getComponent<Gun>() : nullptr;
    return g ? g->Clip : 0;
}

// The order of the early exits matters: an ended attempt goes to its panels, a level without
// thresholds does nothing, and only then come the waiting ad, the pause key, the counters and the
// rating.
void GamePlayManager::frame() {
    const int level = playedLevel_;
    if (adCheck) {
        afterTheEnd();
        return;
    }
    if (!GameConstants::isTabledLevel(level)) return;
    showWaitingAd();

    // Escape in the options (opened from the pause panel) is the options' own.
    if (Input::of(game()).getKeyDown(Key::Escape) && !OptionsScreen::holdsBackKey(*scene())) {
        SceneObject* pause = pausePanel.get();
        if (pause && pause->activeSelf())
            resumeGame();
        else
            pauseGame();
    }

    // Levels count from 1, the threshold arrays from 0. The isTabledLevel test above has already
    // turned away levels that have no entry.
    const size_t i = static_cast<size_t>(level - 1);
    const int s = GameConstants::score;
    const int c = clip();
    const int T1 = GameConstants::oneStar[i], T2 = GameConstants::twoStar[i],
              T3 = GameConstants::threeStar[i];
    LevelManager* table = lm.get();
    const int total = table ? table->bulletPerLevel : 0;
    setText(bulletsText, std::to_string(c) + "/" + std::to_string(total));
    setText(enemyCountText, std::to_string(s));
    setText(targetText, std::to_string(s) + " / " + std::to_string(T3));

    auto showAll = [](const std::vector<Ref<SceneObject>>& list, size_t count) {
        for (size_t k = 0; k < count && k < list.size(); ++k) setShown(list[k], true);
    };

    // The highest rating is tested first. Three stars settle the level even with bullets left, as
    // nothing better can be earned; one or two are settled only by an empty clip. With thresholds
    // of 2, 4 and 6, a score of 4 brings the two-star cheer at once, but the level goes on until
    // the clip reads 0 or the score reaches 6.
    if (s >= T3) {
        // This branch is reached again on each frame until the panel comes up; without the return
        // LevelComplete would be booked anew every time.
        if (oneTimeCheck) return;
        Log::info("3-Star");
        callLater("LevelComplete", 4);
        // The animCheck flags let each rating's cheer and sound play once, although the score
        // stays above its threshold.
        if (!animCheck3) {
            cheer("star3", 3);
            play(star3Sound);
            if (SceneObject* celebrate = celebrateSound.get()) {
                celebrate->setActive(true);
                if (auto* source = celebrate->getComponent<AudioSource>()) source->play();
            }
            animCheck3 = true;
        }
        if (table) {
            for (size_t k = 0; k < table->stars.size(); ++k) {
                setShown(table->stars[k], true);
                if (k < table->starsOnScore.size()) setShown(table->starsOnScore[k], true);
                if (k < table->barsOnScore.size()) setShown(table->barsOnScore[k], true);
            }
        }
        // Has to come before the booked LevelComplete runs, since that pays out cash and saves
        // starsEarned_.
        setCash(3);
        oneTimeCheck = true;
    } else if (s >= T2) {
        // checkScore acts once, thanks to oneTimeCheck, but the stars and cash are set again on
        // each frame until the result is up. A last bullet that lifts the score from one star to
        // two during the wait is therefore still paid as two.
        if (c <= 0) {
            checkScore();
            Log::info("2-Star");
            if (table) showAll(table->stars, 2);
            setCash(2);
        }
        if (table) {
            showAll(table->barsOnScore, 2);
            showAll(table->starsOnScore, 2);
        }
        if (!animCheck2) {
            cheer("star2", 2);
            play(star2Sound);
            animCheck2 = true;
        }
    } else if (s >= T1) {
        if (c <= 0) {
            checkScore();
            if (table) showAll(table->stars, 1);
            setCash(1);
            Log::info("1-Star");
        }
        if (!animCheck1) {
            cheer("star1", 2);
            play(star1Sound);
            animCheck1 = true;
        }
        if (table) {
            showAll(table->barsOnScore, 1);
            showAll(table->starsOnScore, 1);
        }
    } else if (c <= 0) {
        // Short of the first star with an empty clip: checkScore ends in its last branch and the
        // attempt fails without a delay.
        checkScore();
        Log::info("GameOver");
    }
}

// Only notes what was earned and shows it. Nothing is paid until LevelComplete, so calling this
// repeatedly does not add up.
void GamePlayManager::setCash(int stars) {
    starsEarned_ = stars;
    cash = reward(stars, playedLevel_);
    setText(coinText, std::to_string(cash));
}

// The idle figures just get the trigger. The walking ones also halt on their path and have
// MyLookAt switched on, until resumeWalkGirl undoes both for the whole list after resumeDelay
// seconds.
void GamePlayManager::cheer(const std::string& trigger, float resumeDelay) {
    LevelManager* table = lm.get();
    if (!table) return;
    for (auto& girl : table->idleGirl)
        if (Animator* anim = animatorOf(girl.get())) anim->setTrigger(trigger);
    for (auto& ref : table->walkGirl) {
        SceneObject* girl = ref.get();
        if (!girl) continue;
        if (Animator* anim = animatorOf(girl)) anim->setTrigger(trigger);
        if (auto* follower = girl->getComponent<PathFollower>()) follower->pause(0);
        if (auto* look = girl->getComponent<MyLookAt>()) look->setEnabled(true);
        callLater("resumeWalkGirl", resumeDelay);
    }
}

// Meant for an empty clip, which is how frame calls it. A caller that comes with bullets left
// falls through to the last branch and ends the attempt as failed, whatever the score.
void GamePlayManager::checkScore() {
    const int level = playedLevel_;
    if (oneTimeCheck || !GameConstants::isTabledLevel(level)) return;
    const size_t i = static_cast<size_t>(level - 1);
    const int s = GameConstants::score, c = clip();
    if (s >= GameConstants::twoStar[i] && c < 1) {
        Log::info("2-Star checkScore");
        // The delay leaves the stars on screen for a moment before the result panel covers them.
        callLater("LevelComplete", 2);
    } else if (s >= GameConstants::oneStar[i] && c <= 0) {
        Log::info("1-Star checkScore");
        callLater("LevelComplete", 2);
    } else {
        GameOver(FailCause::BulletsSpent);
        Log::info("GameOver checkScore");
    }
    oneTimeCheck = true;
}

void GamePlayManager::GameOver(FailCause cause) {
    // An attempt ends once. While a booked LevelComplete is still waiting, a failure can get in
    // first; it sets adCheck through endLevel, and the LevelComplete that follows returns at its
    // own test.
    if (adCheck) return;
    if (const char* text = failText(cause); *text) setText(failCauseText, text);
    showMainCanvas(true);
    pauseAudio(true);
    // Keeps one failure from being counted twice in privacyCount.
    if (!gameOverOneTime) {
        ++GameConstants::privacyCount;
        gameOverOneTime = true;
    }
    setShown(levelFailPanel, true);
    // Frozen until a button leaves the scene: nothing that runs later in this frame (the
    // bullet camera easing out of slow motion) may start time again.
    clock().freeze();
    captureMouse(false);
    // If another camera still has the view, the ad stays parked and afterTheEnd tries again on
    // each frame.
    requestAd(services::ZarnAdHandler::showFailureInterstitial);
    endLevel();
    services::Analytics::LogLevelFail(GameConstants::activeLevel);
}

// Shared by both outcomes. Setting adCheck turns frame over to afterTheEnd and makes pauseGame,
// resumeGame, GameOver and LevelComplete return at once. The shot tally is closed before the
// recorder is handed this object.
void GamePlayManager::endLevel() {
    adCheck = true;
    shots_.close();
    if (GunHanddle* handle = rifles()) handle->Locked = true;
    // The attempt is over: its recording is written with how it ended.
    if (AttemptRecorder* recorder = AttemptRecorder::of(game())) recorder->levelEnded(*this);
}

void GamePlayManager::LevelComplete() {
    if (adCheck) return;
    PreferenceStore& prefs = game().prefs();
    // Coins are paid for every completion, replays included; the sum saturates rather than
    // overflowing.
    prefs.setInt(GameConstants::currency, saturatingAdd(prefs.getInt(GameConstants::currency, 0), cash));
    // The level selection screen shows the best stars each level has earned.
    if (starsEarned_ > 0) {
        const std::string key = GameConstants::starsKey(playedLevel_);
        // Only a better result is written: a saved 3 survives a replay that earns 1.
        if (starsEarned_ > prefs.getInt(key, 0)) prefs.setInt(key, starsEarned_);
    }
    GameConstants::isLevelComplete = true;
    advanceLevel();
    // One write carries the coins, the stars and the unlock: a kill can neither pay without
    // opening the next level nor leave it to be paid again.
    prefs.save();
    setText(coinText, std::to_string(cash));
    showMainCanvas(true);
    pauseAudio(true);
    setShown(levelCompletePanel, true);
    captureMouse(false);
    // Counted now, shown once the player has seen the stars and coins.
    if (rateDue()) rateIn_ = kRateAfterResult;
    ++GameConstants::privacyCount;
    // Before the ad request: once the outcome is decided, showWaitingAd holds ads back until
    // adCheck is set, so the other order would put the ad off to a later frame.
    endLevel();
    requestAd(services::ZarnAdHandler::showSuccessInterstitial);
    // advanceLevel has already moved the number on, so one less names the level just finished:
    // after level 5 it stands at 6 and 5 is logged.
    services::Analytics::LogLevelComplete(GameConstants::activeLevel - 1);
}

// Adds the save that advanceLevel leaves to its caller, so that LevelComplete can put its own
// changes into the same write.
void GamePlayManager::nextLevel() {
    advanceLevel();
    game().prefs().save();
}

// Finishing level 7 with 7 unlocked makes 8 both the active and the highest unlocked level.
// Replaying level 3 with 8 unlocked makes 4 active and leaves the 8 alone, so the unlock never
// goes down.
void GamePlayManager::advanceLevel() {
    PreferenceStore& prefs = game().prefs();
    const int unlocked = prefs.getInt(GameConstants::unlockedLevels, 0);
    // Past the last level there is only the one after it (all done); a level number set beyond
    // that (the console may) comes back to it rather than counting on towards a wrap.
    GameConstants::activeLevel = std::min(GameConstants::activeLevel, GameConstants::kLevelCount) + 1;
    if (GameConstants::activeLevel > unlocked)
        prefs.setInt(GameConstants::unlockedLevels, GameConstants::activeLevel);
}

void GamePlayManager::pauseGame() {
    // An ended level has its own panel; pausing it would let Resume start time behind it.
    if (adCheck) return;
    clock().freeze();
    setShown(pausePanel, true);
    pauseAudio(true);
    captureMouse(false);
    requestAd(services::ZarnAdHandler::showPauseMenuInterstitial);
}

void GamePlayManager::resumeGame() {
    if (adCheck) return;
    // Before the click, which would otherwise be played into a paused audio system.
    pauseAudio(false);
    click();
    startTime();
    setShown(pausePanel, false);
    captureMouse(true);
}

// The freeze and the time scale are separate: thaw lifts the one, and setScale ends any slow
// motion left in the other.
void GamePlayManager::startTime() {
    clock().thaw();
    clock().setScale(1);
}

void GamePlayManager::restartGame() {
    click();
    startTime();
    // A completed level has already moved activeLevel on, so it takes a step back to replay the
    // same one: level 5 finished left 6, which becomes 5 again. After a failure the number still
    // fits.
    if (GameConstants::isLevelComplete)
        GameConstants::activeLevel = saturatingAdd(GameConstants::activeLevel, -1);
    game().reloadScene();
}

void GamePlayManager::restartGameWithAd() {
    click();
    startTime();
    game().reloadScene();
}

void GamePlayManager::toMainMenu() {
    click();
    startTime();
    game().loadScene("MainMenu");
}

void GamePlayManager::toMainMenuWithAd() {
    toMainMenu();
}

void GamePlayManager::gotoLevelSelection() {
    click();
    game().loadScene("LevelSelection");
}

// Plays whatever level activeLevel names, as started reads it afresh in the new scene. After a
// completion that is already the next one.
void GamePlayManager::countinue() {
    setShown(loadingPanel, true);
    game().loadScene("GamePlay");
}

void GamePlayManager::toggleComplatePanel(bool val) {
    if (!val) clock().setScale(1);
    setShown(levelCompletePanel, val);
}

// The question and the panel under it take turns, so the one value drives both in opposite
// directions. toggleUnlockPanel does the same with the completion panel.
void GamePlayManager::toggleConfirmPanel(bool val) {
    setShown(levelFailPanel, !val);
    setShown(confirmPanel, val);
}

void GamePlayManager::toggleUnlockPanel(bool val) {
    setShown(unlockPanel, val);
    setShown(levelCompletePanel, !val);
}

void GamePlayManager::toggleRatePanel(bool val) {
    if (!val) {
        // Clearing the countdown keeps a panel that was still due from opening after it has been
        // dismissed.
        rateIn_ = 0;
        setShown(rateUsPanel, false);
        return;
    }
    if (rateDue()) setShown(rateUsPanel, true);
}

// Asking has a side effect, so ask once per occasion. Starting from 0, the first two calls raise
// the count to 1 and 2 and return false; the third sets it back to 0 and returns true, unless the
// saved rateUs value is 1.
bool GamePlayManager::rateDue() {
    if (GameConstants::rateUsCount != 2) {
        ++GameConstants::rateUsCount;
        return false;
    }
    GameConstants::rateUsCount = 0;
    return game().prefs().getInt(GameConstants::rateUs, 0) != 1;
}

// The player's own camera being off means that another one has the picture. With no rifle holder
// or camera to ask, the answer is no, so a waiting ad is not held back for want of them.
bool GamePlayManager::viewTakenOver() const {
    GunHanddle* handle = rifles();
    const Camera* view = handle ? handle->FPScamera.get() : nullptr;
    return view && !view->isActiveAndEnabled();
}

// There is room for one placement only: a new request replaces one that is still waiting.
void GamePlayManager::requestAd(void (*placement)()) {
    waitingAd_ = placement;
    showWaitingAd();
}

void GamePlayManager::showWaitingAd() {
    // No full-screen ad over the bullet camera's shot, nor over the moments between the
    // decision and the result panel: it waits for the result (or the view) to be shown.
    if (!waitingAd_ || viewTakenOver() || (oneTimeCheck && !adCheck)) return;
    void (*placement)() = waitingAd_;
    // Cleared before the call, so that the placement runs once and a request made from inside it
    // would not be wiped out afterwards.
    waitingAd_ = nullptr;
    placement();
}

// Takes the place of frame once the result is up. The back key closes at most one panel per press,
// namely the one found on top.
void GamePlayManager::afterTheEnd() {
    showWaitingAd();
    // The back key closes the offer or question on top of the result, as its back button does.
    if (nav::backReleased(game())) {
        if (nav::onTop(*scene(), confirmPanel))
            toggleConfirmPanel(false);
        else if (nav::onTop(*scene(), unlockPanel))
            toggleUnlockPanel(false);
        else if (nav::onTop(*scene(), rateUsPanel))
            toggleRatePanel(false);
    }
    // The result is seen first; the rate panel's wait runs only while it is on screen, not
    // while a full-screen ad covers the game.
    if (rateIn_ > 0 && !Input::of(game()).interrupted()) {
        // Real time, because the game clock may be slowed or stopped behind the result. Once the
        // count is at or below 0 the outer test fails, so the panel is opened a single time.
        rateIn_ -= clock().unscaledFrameTime();
        if (rateIn_ <= 0) setShown(rateUsPanel, true);
    }
}

// The saved 1 is set when the link is opened, whatever the player does there; rateDue then stays
// false for as long as it stands.
void GamePlayManager::RateUs() {
    click();
    game().app().openLink(GameConstants::rateUsLink);
    game().prefs().setInt(GameConstants::rateUs, 1);
    game().prefs().save();
    toggleRatePanel(false);
}

// An index beyond the level's list of pads, or an empty entry in it, is ignored, so the touch
// methods work for levels with fewer pads.
void GamePlayManager::setTouchPad(size_t index, bool on) {
    LevelManager* table = lm.get();
    if (!table || index >= table->touchPad.size()) return;
    SceneObject* pad = table->touchPad[index].get();
    if (!pad) return;
    pad->setActive(on);
    if (auto* touch = pad->getComponent<TouchPad>()) touch->setEnabled(on);
}

// Each pad has its own pair of methods, as callLater is given just a method name and a delay and
// so cannot say which pad to bring back.
void GamePlayManager::touchStart() {
    setTouchPad(0, false);
    callLater("touchRestart", kTouchCoolDown);
}

void GamePlayManager::touchRestart() {
    setTouchPad(0, true);
}

void GamePlayManager::touchStart1() {
    setTouchPad(1, false);
    callLater("touchRestart1", kTouchCoolDown);
}

void GamePlayManager::touchRestart1() {
    setTouchPad(1, true);
}

void GamePlayManager::showConsoliRewardedAd() {
    // Without the ad wrapper (the scene loaded on its own) no video can be ready.
    services::MobAdsNetwork* ads = services::MobAdsNetwork::instance.get();
    if (!ads) {
        handleRewardFail();
        return;
    }
    // The first callback skips the level, the second only writes the message that there is no
    // reward.
    ads->ShowRewardedAd(services::AdCallback::of(*this, &GamePlayManager::testReward),
                        services::AdCallback::of(*this, &GamePlayManager::handleRewardFail));
}

void GamePlayManager::testReward() {
    // Past the last level there is nothing to skip: after level 40 the next scene is the end.
    if (GameConstants::isTabledLevel(GameConstants::activeLevel)) nextLevel();
    countinue();
    services::Analytics::LogEvent("RewardedVideo", "skipLevel", 1);
}

void GamePlayManager::handleRewardFail() {
    setText(rewardText, kNoReward);
}

// The counterpart of cheer: the walkers go on along their path and MyLookAt is switched off again.
void GamePlayManager::resumeWalkGirl() {
    LevelManager* table = lm.get();
    if (!table) return;
    for (auto& ref : table->walkGirl) {
        SceneObject* girl = ref.get();
        if (!girl) continue;
        if (auto* follower = girl->getComponent<PathFollower>()) follower->resume();
        if (auto* look = girl->getComponent<MyLookAt>()) look->setEnabled(false);
    }
}

void GamePlayManager::logGameTime() {
    const double m = clock().playTime() / 60.0;
    Log::info("min: " + std::to_string(m));
    static constexpr std::array<const char*, 6> kNames = {
        "MinutesPlayed:GreaterThanFive", "MinutesPlayed:GreaterThanFour", "MinutesPlayed:GreaterThanThree",
        "MinutesPlayed:GreaterThanTwo",  "MinutesPlayed:GreaterThanOne",  "MinutesPlayed:GreaterThanZero"};
    // The names run from most minutes to least, so entry k stands for more than 5 - k. At 3.5
    // minutes the tests against 5 and 4 fail and the one against 3 logs "GreaterThanThree"; the
    // return keeps it to one event per call.
    for (size_t k = 0; k < kNames.size(); ++k)
        if (m > static_cast<double>(5 - k)) {
            services::Analytics::LogEvent("GamePlay", kNames[k], 1);
            return;
        }
}

void GamePlayManager::quitting() {
    logGameTime();
    services::Analytics::LogEvent("GameExitted", "GamePlay", 1);
}

void GamePlayManager::click() {
    play(BtnSound);
}

void GamePlayManager::pauseAudio(bool paused) {
    AudioSystem::of(game()).setPaused(paused);
}

// The panels need a free pointer and the play view a captured one, so each method that opens or
// closes a panel over play calls this with the matching value.
void GamePlayManager::captureMouse(bool wanted) {
    if (SceneObject* p = player.get())
        if (auto* capture = p->getComponent<MouseCapture>()) capture->setEnabled(wanted);
}

void GamePlayManager::reflect(TypeBuilder<GamePlayManager>& t) {
    // The method names double as the strings given to callLater, such as "LevelComplete",
    // "resumeWalkGirl" and "touchRestart", so the two have to be changed together.
    t.field("player", &GamePlayManager::player)
        .field("mainGun", &GamePlayManager::mainGun)
        .field("gunViewCam", &GamePlayManager::gunViewCam)
        .field("mainCanvas", &GamePlayManager::mainCanvas)
        .field("pausePanel", &GamePlayManager::pausePanel)
        .field("levelFailPanel", &GamePlayManager::levelFailPanel)
        .field("levelCompletePanel", &GamePlayManager::levelCompletePanel)
        .field("confirmPanel", &GamePlayManager::confirmPanel)
        .field("rateUsPanel", &GamePlayManager::rateUsPanel)
        .field("unlockPanel", &GamePlayManager::unlockPanel)
        .field("loadingPanel", &GamePlayManager::loadingPanel)
        .field("allLevelsPanel", &GamePlayManager::allLevelsPanel)
        .field("allLevelsTitle", &GamePlayManager::allLevelsTitle)
        .field("allLevelsText", &GamePlayManager::allLevelsText)
        .field("failCauseText", &GamePlayManager::failCauseText)
        .field("lm", &GamePlayManager::lm)
        .field("rewardText", &GamePlayManager::rewardText)
        .field("enemyCountText", &GamePlayManager::enemyCountText)
        .field("coinText", &GamePlayManager::coinText)
        .field("bulletsText", &GamePlayManager::bulletsText)
        .field("scoreText", &GamePlayManager::scoreText)
        .field("targetText", &GamePlayManager::targetText)
        .field("nextBtn", &GamePlayManager::nextBtn)
        .field("BtnSound", &GamePlayManager::BtnSound)
        .field("star1Sound", &GamePlayManager::star1Sound)
        .field("star2Sound", &GamePlayManager::star2Sound)
        .field("star3Sound", &GamePlayManager::star3Sound)
        .field("celebrateSound", &GamePlayManager::celebrateSound)
        .field("oneTimeCheck", &GamePlayManager::oneTimeCheck)
        .field("adCheck", &GamePlayManager::adCheck)
        .field("gameOverOneTime", &GamePlayManager::gameOverOneTime)
        .field("animCheck1", &GamePlayManager::animCheck1)
        .field("animCheck2", &GamePlayManager::animCheck2)
        .field("animCheck3", &GamePlayManager::animCheck3)
        .field("cash", &GamePlayManager::cash)
        // The shot tally, read-only: what the console and scripts check a level's hits by.
        .property<int>(
            "hitCount", [](const GamePlayManager& m) { return m.shots().hits(); }, nullptr)
        .property<int>(
            "headShots", [](const GamePlayManager& m) { return m.shots().headShots(); }, nullptr)
        .property<int>(
            "kills", [](const GamePlayManager& m) { return m.shots().kills(); }, nullptr)
        .property<int>(
            "innocentsHit", [](const GamePlayManager& m) { return m.shots().innocents(); }, nullptr)
        .property<float>(
            "longestHit", [](const GamePlayManager& m) { return m.shots().longestHit(); }, nullptr)
        .method("checkScore", &GamePlayManager::checkScore)
        .method("GameOver", overload<>(&GamePlayManager::GameOver))
        .method("LevelComplete", &GamePlayManager::LevelComplete)
        .method("nextLevel", &GamePlayManager::nextLevel)
        .method("pauseGame", &GamePlayManager::pauseGame)
        .method("resumeGame", &GamePlayManager::resumeGame)
        .method("restartGame", &GamePlayManager::restartGame)
        .method("restartGameWithAd", &GamePlayManager::restartGameWithAd)
        .method("toMainMenu", &GamePlayManager::toMainMenu)
        .method("toMainMenuWithAd", &GamePlayManager::toMainMenuWithAd)
        .method("gotoLevelSelection", &GamePlayManager::gotoLevelSelection)
        .method("countinue", &GamePlayManager::countinue)
        .method("toggleComplatePanel", &GamePlayManager::toggleComplatePanel)
        .method("toggleConfirmPanel", &GamePlayManager::toggleConfirmPanel)
        .method("toggleUnlockPanel", &GamePlayManager::toggleUnlockPanel)
        .method("toggleRatePanel", &GamePlayManager::toggleRatePanel)
        .method("RateUs", &GamePlayManager::RateUs)
        .method("touchStart", &GamePlayManager::touchStart)
        .method("touchRestart", &GamePlayManager::touchRestart)
        .method("touchStart1", &GamePlayManager::touchStart1)
        .method("touchRestart1", &GamePlayManager::touchRestart1)
        .method("showConsoliRewardedAd", &GamePlayManager::showConsoliRewardedAd)
        .method("testReward", &GamePlayManager::testReward)
        .method("handleRewardFail", &GamePlayManager::handleRewardFail)
        .method("resumeWalkGirl", &GamePlayManager::resumeWalkGirl)
        .method("logGameTime", &GamePlayManager::logGameTime);
}

}  // namespace game
