#pragma once
// The hit marker at the crosshair: a mark for every hit the level's shot tally counts, a bigger
// gold one for a head shot or a kill, a red one for an innocent, with the hit's distance beside
// it ("412 m"). While another camera has the view (the bullet camera following the shot) the
// marker waits and the distance is shown large in that view instead; the marker then shows once
// the player's own view is back, so it is never spent unseen. It runs on real time, so slow
// motion does not stretch it. Put it on an object after the player's rig, so it is drawn over
// the scope's picture.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "game/play/shot_tally.h"

namespace game {

class GamePlayManager;

class HitMarker : public engine::Component {
  public:
    // The player's view camera; without one the view is always taken to be the player's.
    engine::Ref<engine::Camera> ViewCamera;
    engine::Asset<engine::Texture> MarkerImg;
    engine::Asset<engine::Texture> KillMarkerImg;
    float markerSeconds = 0.45f;  // the mark at full strength, then it fades over fadeSeconds
    float distanceSeconds = 1.6f;
    float fadeSeconds = 0.25f;
    engine::Color hitColor{1, 1, 1, 1};
    engine::Color killColor{1, 0.78f, 0.2f, 1};
    engine::Color innocentColor{0.95f, 0.16f, 0.12f, 1};

    // "412 m": the distance rounded to the metre.
    static std::string distanceText(float metres);

    // What the player sees now: the marker's strength (0 hidden, 1 full), the distance text's,
    // and whether the large distance of the bullet camera's view shows.
    float markerStrength() const;
    float distanceStrength() const;
    bool showsInOtherView() const { return waiting_ && !viewIsPlayers(); }
    // The hit being shown or waiting to be; empty before the first.
    const std::optional<ShotTally::Hit>& shown() const { return hit_; }

    void afterFrame() override;
    void paintOverlay(engine::Overlay& overlay) override;
    static void reflect(engine::TypeBuilder<HitMarker>& t);

  private:
    bool viewIsPlayers() const;
    float strength(float hold) const;
    GamePlayManager* supervisor();

    // Found once and kept while it is active: looked up every frame, the walk over the scene
    // (all forty levels' objects) was most of the gameplay frame.
    engine::Ref<GamePlayManager> supervisor_;

    std::optional<ShotTally::Hit> hit_;
    // The hit arrived while another camera had the view: its time starts when the view is back.
    bool waiting_ = false;
    float age_ = 0;
};

}  // namespace game
