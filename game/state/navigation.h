#pragma once
// What every screen does on the way from one scene to the next: the click, the loading panel,
// the load by name, and the time and audio resets a scene makes when it starts.

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {
class AudioSource;
class Component;
class Picture;
class Game;
class Scene;
class SceneObject;
}  // namespace engine

namespace game::navigation {

// Plays a screen's click sound, when it has one.
void click(const engine::Ref<engine::AudioSource>& btnSound);
// Shows or hides a panel, when the scene has it.
void show(const engine::Ref<engine::SceneObject>& panel, bool visible);
// Shows sprite `index` of `sprites` on a tab's image, when both are there.
void showSprite(const engine::Ref<engine::Picture>& image,
                const std::vector<engine::Asset<engine::Texture>>& sprites, size_t index);
// Replaces the current scene with `name` at the end of the frame.
void load(engine::Component& from, const std::string& name);
// Time scale 1 and the audio listener unpaused.
void resetTimeAndAudio(engine::Game& game);
// The volume of the music: the audio source on the object tagged "Music".
void setMusicVolume(engine::Scene& scene, float volume);

// The back key (the virtual button "Back": Escape, the pad's B) let go this frame. A screen
// closes its topmost panel with it, or, with none up, goes back as its back button does.
bool backReleased(engine::Game& game);
// The panel on top of the screen: the object of the last pointer-blocking picture drawn, or
// null when no panel covers it.
engine::SceneObject* topPanel(engine::Scene& scene);
// `panel` is the one on top.
bool onTop(engine::Scene& scene, const engine::Ref<engine::SceneObject>& panel);

}  // namespace game::navigation
