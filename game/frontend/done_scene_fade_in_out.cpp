/*
 * Blends the colour of a picture a little further each frame, towards transparent while toggleFade
 * is set and towards opaque black otherwise. StartScene and EndScene handle the two directions and
 * switch the picture off and on; both leave the blending to fadeTowards. An image without a
 * Picture is tolerated throughout.
 */
#include "game/frontend/done_scene_fade_in_out.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/ui/picture.h"

namespace game {

using namespace engine;

namespace {

Picture* pictureOf(const Ref<SceneObject>& image) {
    SceneObject* o = image.get();
    return o ? o->getComponent<Picture>() : nullptr;
}

}  // namespace

void DoneSceneFadeInOut::created() {
    if (Picture* p = pictureOf(image)) p->color.a = 0;
}

void DoneSceneFadeInOut::frame() {
    if (toggleFade)
        StartScene();
    else
        EndScene();
}

void DoneSceneFadeInOut::StartScene() {
    FadeToClear();
    // Each step covers only a fraction of the remaining distance, so alpha creeps towards 0; below
    // this threshold it is set to 0 and the picture is disabled.
    if (Picture* p = pictureOf(image); p && p->color.a <= 0.05f) {
        p->color = {0, 0, 0, 0};
        p->setEnabled(false);
    }
}

void DoneSceneFadeInOut::EndScene() {
    // Undoes the disabling at the end of StartScene, without which the fade to black would not
    // show.
    if (Picture* p = pictureOf(image)) p->setEnabled(true);
    FadeToBlack();
}

void DoneSceneFadeInOut::fadeTowards(const Color& goal) {
    Picture* p = pictureOf(image);
    if (!p) return;
    // With speeds multiplying to 2 and a frame of 0.05, t is 0.1 and alpha falls from 1 to 0.9,
    // then 0.81. The clamp stops a long frame from overshooting the goal.
    const float t = std::clamp(fadeSpeed * clock().frameTime() * fadeSpeed2, 0.0f, 1.0f);
    Color& c = p->color;
    c = {c.r + (goal.r - c.r) * t, c.g + (goal.g - c.g) * t, c.b + (goal.b - c.b) * t,
         c.a + (goal.a - c.a) * t};
}

void DoneSceneFadeInOut::FadeToClear() {
    if (SceneObject* o = image.get()) o->setActive(true);
    fadeTowards({0, 0, 0, 0});
}

void DoneSceneFadeInOut::FadeToBlack() {
    fadeTowards({0, 0, 0, 1});
}

void DoneSceneFadeInOut::reflect(TypeBuilder<DoneSceneFadeInOut>& t) {
    t.field("fadeSpeed", &DoneSceneFadeInOut::fadeSpeed)
        .field("fadeSpeed2", &DoneSceneFadeInOut::fadeSpeed2)
        .field("image", &DoneSceneFadeInOut::image)
        .field("toggleFade", &DoneSceneFadeInOut::toggleFade)
        .method("StartScene", &DoneSceneFadeInOut::StartScene)
        .method("EndScene", &DoneSceneFadeInOut::EndScene)
        .method("FadeToClear", &DoneSceneFadeInOut::FadeToClear)
        .method("FadeToBlack", &DoneSceneFadeInOut::FadeToBlack);
}

}  // namespace game
