#pragma once
// What the ad SDK puts on screen: the banner strip at the top centre, the MREC at the centre
// left, and the full-screen interstitial and rewarded video with their house creative, close
// button and countdown. One root object of its own, drawn above every canvas of the game and
// moved along with every scene load, like the views a device lays over an app.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Label;
class RectLayout;
class SceneObject;
}  // namespace engine

namespace services {

class AdSdk;

class AdScreen : public engine::Component {
  public:
    static constexpr int kSortOrder = 30000;
    static constexpr float kBarWidth = 600;

    // Builds the screen's objects in the game's current scene.
    static AdScreen& create(engine::Scene& scene);

    void frame() override;
    // Shows what the SDK has up now.
    void refresh(const AdSdk& sdk);

  private:
    void build();

    engine::Ref<engine::SceneObject> banner_, mrec_, fullScreen_, close_, countdown_;
    engine::Ref<engine::Label> title_, hint_, countdownText_;
    engine::Ref<engine::RectLayout> countdownFill_;
};

}  // namespace services
