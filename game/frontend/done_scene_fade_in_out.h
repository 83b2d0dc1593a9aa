#pragma once
// A full-screen overlay that fades the scene in from its colour (toggleFade true) or out to
// black (false). Each frame closes a fixed share of what is left, so the fade slows as it nears
// its end; with the default speeds it is a slow one.

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class DoneSceneFadeInOut : public engine::Component {
  public:
    float fadeSpeed = 4;
    float fadeSpeed2 = 0.01f;
    engine::Ref<engine::SceneObject> image;
    bool toggleFade = true;

    void StartScene();
    void EndScene();
    void FadeToClear();
    void FadeToBlack();

    void created() override;
    void frame() override;
    static void reflect(engine::TypeBuilder<DoneSceneFadeInOut>& t);

  private:
    void fadeTowards(const engine::Color& goal);
};

}  // namespace game
