/*
 * Sets up the gameplay scene for the level and rifle held in GameConstants. In test mode created()
 * first overwrites that choice; started() then runs loadLevel(), gunSelection() and the target
 * score labels in that order. loadLevel() works out bulletPerLevel, and gunSelection() puts it
 * into the rifle the player ends up holding and points the supervisor's mainGun at that rifle.
 * Scene references may be empty or lists too short, in which case the step that needs them is
 * skipped.
 */
#include "game/play/level_manager.h"

#include <array>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/scene_object.h"
#include "engine/kit/touch_pad.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/label.h"
#include "game/play/game_play_manager.h"
#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

namespace {

// Entry n - 1 belongs to level n: level 1 gets 12 bullets, level 34 gets 3.
constexpr std::array<int, GameConstants::kLevelCount> kBullets = {12, 10, 8, 6, 5, 5, 5, 5, 4, 4, 4, 5, 5, 5,
                                                                  5,  5,  5, 5, 5, 5, 7, 5, 4, 5, 5, 6, 7, 5,
                                                                  7,  6,  6, 5, 6, 3, 5, 7, 5, 5, 6, 5};

// What sets one of rifles 2 to 5 apart: the preference that marks it owned, its first zoom step
// and where the gun view camera sits. The key points at a GameConstants string and does not own
// it.
struct RifleRow {
    const std::string* key;
    float firstZoom;
    Vec3 viewCam;
};

// Gives null both past the end and for an empty reference, so callers have a single case to test.
SceneObject* at(const std::vector<Ref<SceneObject>>& list, size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void show(SceneObject* o) {
    if (o) o->setActive(true);
}

}  // namespace

// The level is checked before the subtraction, since level 0 would otherwise become a huge
// unsigned index.
int LevelManager::bulletsOf(int n) {
    return GameConstants::isTabledLevel(n) ? kBullets[static_cast<size_t>(n - 1)] : 0;
}

void LevelManager::created() {
    // Test mode replaces the player's choice with the scene's own fields. This has to happen
    // before started() reads the active level.
    if (!testMode) return;
    GameConstants::activeLevel = level;
    GameConstants::activeCharacter = character;
    PreferenceStore& prefs = game().prefs();
    // gunSelection() counts a rifle as owned when its key holds 1, so this opens rifles 2 to 5 for
    // whichever character is tested.
    for (const std::string* key :
         {&GameConstants::car1, &GameConstants::car2, &GameConstants::car3, &GameConstants::car4})
        prefs.setInt(*key, 1);
}

void LevelManager::started() {
    // Must come before gunSelection(), which copies bulletPerLevel into the chosen rifle.
    loadLevel();
    gunSelection();
    const int n = GameConstants::activeLevel;
    if (!GameConstants::isTabledLevel(n)) return;
    const size_t i = static_cast<size_t>(n - 1);
    const std::array<int, 3> targets = {GameConstants::oneStar[i], GameConstants::twoStar[i],
                                        GameConstants::threeStar[i]};
    // Stops at the shorter of the two lists, so a scene with fewer than three labels still works.
    for (size_t k = 0; k < targets.size() && k < targetScoresText.size(); ++k)
        if (Label* label = targetScoresText[k].get()) label->text = std::to_string(targets[k]);
}

void LevelManager::loadLevel() {
    const int n = GameConstants::activeLevel;
    if (!GameConstants::isTabledLevel(n)) return;
    const size_t i = static_cast<size_t>(n - 1);
    show(at(levels, i));
    bulletPerLevel = bulletsOf(n);
    GamePlayManager* manager = gpm.get();
    // This fills the rifle the scene was wired with; gunSelection() may hand the role of mainGun
    // to another and fill that one too.
    if (manager)
        if (SceneObject* gunObject = manager->mainGun.get())
            if (Gun* gun = gunObject->getComponent<Gun>()) gun->Clip = bulletPerLevel;
    // Ten levels share a scenery set: level 10 has i = 9 and shows set 0, level 11 shows set 1,
    // level 40 set 3.
    show(at(environment, i / 10));
    SceneObject* point = at(startingPoints, i);
    SceneObject* player = manager ? manager->player.get() : nullptr;
    // The position is copied in world space but the rotation is local, so the player faces as the
    // point does only if their parents are turned alike.
    if (point && player) {
        player->transform().setPosition(point->transform().position());
        player->transform().setLocalRotation(point->transform().localRotation());
    }
}

void LevelManager::gunSelection() {
    static const std::array<RifleRow, 4> rows = {{{&GameConstants::car1, 35, Vec3(-0.045f, 0, -0.144f)},
                                                  {&GameConstants::car2, 30, Vec3(-0.045f, 0, -0.144f)},
                                                  {&GameConstants::car3, 25, Vec3(-0.015f, 0, -0.08f)},
                                                  {&GameConstants::car4, 20, Vec3(0, 0, -0.17f)}}};
    PreferenceStore& prefs = game().prefs();
    // Rifle 1 needs no preference. The range test also protects the table index, and a key that
    // was never written reads as 0, not owned.
    auto owned = [&](int rifle) {
        return rifle == 1 ||
               (rifle >= 2 && rifle <= 5 && prefs.getInt(*rows[static_cast<size_t>(rifle - 2)].key, 0) == 1);
    };
    const int r = GameConstants::activeCharacter;
    // Rifles count from 1 and models from 0: rifle 3 is model 2, described by row 1. A rifle that
    // is not owned falls back to model 0.
    const int model = owned(r) ? r - 1 : 0;
    const bool armed = GameConstants::isTabledLevel(GameConstants::activeLevel);
    GamePlayManager* manager = gpm.get();

    SceneObject* chosen = at(guns, static_cast<size_t>(model));
    Gun* gun = chosen ? chosen->getComponent<Gun>() : nullptr;
    if (manager && gun) {
        SceneObject* player = manager->player.get();
        if (GunHanddle* handle = player ? player->getComponent<GunHanddle>() : nullptr) {
            // Switching offers the starting rifle and the owned ones only; the rest stay put away.
            std::vector<Ref<Gun>> offered;
            // An index into the offered list, not into guns: with only rifles 1 and 4 owned, rifle
            // 4 is model 3 but is offered at index 1.
            int chosenIndex = 0;
            for (size_t k = 0; k < guns.size(); ++k) {
                Gun* g = guns[k] ? guns[k]->getComponent<Gun>() : nullptr;
                if (!g) continue;
                if (!owned(static_cast<int>(k) + 1)) {
                    g->SetActive(false);
                    continue;
                }
                if (g == gun) chosenIndex = static_cast<int>(offered.size());
                g->LevelClip = armed;
                offered.emplace_back(g);
            }
            // The list goes in before the switch, because chosenIndex counts within the new list.
            handle->Guns = std::move(offered);
            handle->SwitchGun(chosenIndex);
            handle->ShareBullets = armed;
        }
        // The rifle in the player's hands carries the level's bullets and is the one the rating
        // watches.
        if (armed) gun->Clip = bulletPerLevel;
        // levelEndCause() and the attempt recorder read the remaining bullets through mainGun, so
        // it has to follow the choice.
        manager->mainGun = chosen;
    }
    show(chosen);

    // The starting rifle uses the second touch pad, the other rifles the first.
    SceneObject* pad = at(touchPad, model == 0 ? 1 : 0);
    show(pad);
    if (pad)
        if (auto* touch = pad->getComponent<TouchPad>()) touch->setEnabled(true);

    // Model 0 has no row in the table, so this branch must return before model - 1 is used as an
    // index.
    if (model == 0) {
        if (gun) gun->HideGunWhileZooming = false;
        // Only the first child with an animator in it gets that animator enabled; the loop then
        // stops.
        if (manager)
            if (SceneObject* player = manager->player.get())
                for (Transform* child : player->transform().children())
                    if (auto* anim = child->object().getComponentInChildren<Animator>(true)) {
                        anim->setEnabled(true);
                        break;
                    }
        return;
    }
    const RifleRow& row = rows[static_cast<size_t>(model - 1)];
    // Only the first zoom step is replaced; further steps set on the rifle stay as they are.
    if (gun) {
        if (gun->ZoomFOVLists.empty())
            gun->ZoomFOVLists.push_back(row.firstZoom);
        else
            gun->ZoomFOVLists[0] = row.firstZoom;
    }
    if (manager)
        if (SceneObject* cam = manager->gunViewCam.get()) cam->transform().setLocalPosition(row.viewCam);
}

void LevelManager::reflect(TypeBuilder<LevelManager>& t) {
    t.field("gpm", &LevelManager::gpm)
        .field("testMode", &LevelManager::testMode)
        .field("level", &LevelManager::level)
        .field("character", &LevelManager::character)
        .field("bulletPerLevel", &LevelManager::bulletPerLevel)
        .field("levels", &LevelManager::levels)
        .field("startingPoints", &LevelManager::startingPoints)
        .field("environment", &LevelManager::environment)
        .field("guns", &LevelManager::guns)
        .field("touchPad", &LevelManager::touchPad)
        .field("stars", &LevelManager::stars)
        .field("targetScoresText", &LevelManager::targetScoresText)
        .field("barsOnScore", &LevelManager::barsOnScore)
        .field("starsOnScore", &LevelManager::starsOnScore)
        .field("idleGirl", &LevelManager::idleGirl)
        .field("walkGirl", &LevelManager::walkGirl)
        .method("loadLevel", &LevelManager::loadLevel)
        .method("gunSelection", &LevelManager::gunSelection);
}

}  // namespace game
