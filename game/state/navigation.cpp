/*
 * Gathers small steps that screens share: sound and panel helpers that skip references with no
 * object, scene loading, resets of time and audio, and queries about the back key and the top
 * panel. onTop() rests on topPanel(), which asks the UI system.
 */
#include "game/state/navigation.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/picture.h"
#include "engine/ui/ui_system.h"

namespace game::navigation {

using namespace engine;

void click(const Ref<AudioSource>& btnSound) {
    if (AudioSource* s = btnSound.get()) s->play();
}

void show(const Ref<SceneObject>& panel, bool visible) {
    if (SceneObject* p = panel.get()) p->setActive(visible);
}

// An index past the end keeps the picture's current texture.
void showSprite(const Ref<Picture>& image, const std::vector<Asset<Texture>>& sprites, size_t index) {
    if (Picture* p = image.get(); p && index < sprites.size()) p->texture = sprites[index];
}

void load(Component& from, const std::string& name) {
    from.game().loadScene(name);
}

void resetTimeAndAudio(Game& game) {
    game.clock().setScale(1);
    AudioSystem::of(game).setPaused(false);
}

void setMusicVolume(Scene& scene, float volume) {
    // Every one: a newcomer about to give way to the music already playing may be found first.
    for (SceneObject* music : scene.findObjectsWithTag("Music"))
        if (AudioSource* source = music->getComponent<AudioSource>()) source->volume = volume;
}

bool backReleased(Game& game) {
    return Input::of(game).getButtonUp("Back");
}

// A scene with no game, or a game with no UI system, gives null just as an uncovered screen does.
SceneObject* topPanel(Scene& scene) {
    const UiSystem* ui = scene.hasGame() ? scene.game().subsystem<UiSystem>() : nullptr;
    return ui ? ui->topModal(scene) : nullptr;
}

bool onTop(Scene& scene, const Ref<SceneObject>& panel) {
    SceneObject* top = topPanel(scene);
    // Without the null test, an empty panel reference would equal a missing top panel and count as
    // on top.
    return top && top == panel.get();
}

}  // namespace game::navigation
