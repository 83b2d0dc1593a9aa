/*
 * Turns the newest hit in the level's shot tally into a fading mark and a distance text. Once a
 * frame afterFrame copies that hit, decides whether it must wait for the player's view and
 * advances its age. paintOverlay then changes nothing in that state: it picks the layout from who
 * has the view and the opacity from the age.
 */
#include "game/play/hit_marker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/scene.h"
#include "engine/ui/overlay.h"
#include "game/play/game_play_manager.h"

namespace game {

using namespace engine;

namespace {
// The marker's side and the texts' sizes at a 720-pixel-high screen; they scale with the height.
constexpr float kMarkerPixels = 56;
constexpr float kKillScale = 1.3f;
constexpr float kDistancePixels = 22;
constexpr float kOtherViewPixels = 44;
const Color kShadow{0, 0, 0, 0.75f};
}  // namespace

// Negative distances count as 0 and halves round up, so 411.5 gives "412 m" and -3 gives "0 m".
std::string HitMarker::distanceText(float metres) {
    return std::to_string(std::lround(std::max(metres, 0.0f))) + " m";
}

bool HitMarker::viewIsPlayers() const {
    const Camera* view = ViewCamera.get();
    return !view || view->isActiveAndEnabled();
}

// Full until `hold` seconds have passed, then a straight fall to 0. With a hold of 0.45 and a fade
// of 0.25, an age of 0.575 gives 1 - 0.125 / 0.25 = 0.5. A fade of 0 cuts off at once instead of
// dividing by zero.
float HitMarker::strength(float hold) const {
    if (!hit_ || waiting_) return 0;
    if (age_ < hold) return 1;
    return fadeSeconds > 0 ? std::clamp(1 - (age_ - hold) / fadeSeconds, 0.0f, 1.0f) : 0.0f;
}

float HitMarker::markerStrength() const {
    return strength(markerSeconds);
}

// A hit with no positive distance shows its mark without a text.
float HitMarker::distanceStrength() const {
    return hit_ && hit_->metres > 0 ? strength(distanceSeconds) : 0.0f;
}

// Searches again once the kept supervisor is gone or inactive. The result may be null, so callers
// must check it.
GamePlayManager* HitMarker::supervisor() {
    if (!supervisor_ || !supervisor_->object().activeInHierarchy())
        supervisor_ = scene()->findObjectOfType<GamePlayManager>();
    return supervisor_.get();
}

// After the frame's work, so the marker goes by whoever has the view when the frame is drawn.
void HitMarker::afterFrame() {
    const bool players = viewIsPlayers();
    if (GamePlayManager* gpm = supervisor())
        if (const std::optional<ShotTally::Hit> last = gpm->shots().last()) {
            // Hits are told apart by number, so a later change to the same hit updates its look
            // without restarting its time.
            const bool fresh = !hit_ || hit_->number != last->number;
            // The same hit may still grow this frame (a kill after the head shot that made it).
            hit_ = last;
            if (fresh) {
                age_ = 0;
                waiting_ = !players;
                // Leaving before the age is advanced lets a new hit be drawn first at age 0,
                // whatever this frame lasted.
                return;
            }
        }
    if (waiting_ && players) {
        waiting_ = false;
        age_ = 0;
        return;
    }
    // The age stands still while another camera has the view, so a mark cut off halfway resumes
    // where it stopped.
    if (players && hit_) age_ += clock().unscaledFrameTime();
}

void HitMarker::paintOverlay(Overlay& overlay) {
    if (!hit_) return;
    const float w = overlay.screenWidth(), h = overlay.screenHeight();
    // A 1080-pixel-high screen gives 1.5; below 540 pixels the scale stays at 0.75 to keep the
    // text readable.
    const float scale = std::max(h / 720.0f, 0.75f);
    const Vec2 centre(w / 2, h / 2);
    const Color before = overlay.color();
    const float beforeSize = overlay.fontSize();
    const TextAlign beforeAlign = overlay.alignment();
    overlay.setTextShadow(kShadow);

    if (showsInOtherView()) {
        if (hit_->metres > 0) {
            // Low in the middle of the bullet camera's picture, clear of what it frames.
            overlay.setColor(hit_->innocent ? innocentColor : Color{1, 1, 1, 1});
            overlay.setFontSize(kOtherViewPixels * scale);
            overlay.setAlignment(TextAlign::Center);
            overlay.drawText(Rect{0, h * 0.74f, w, kOtherViewPixels * scale * 1.4f},
                             distanceText(hit_->metres));
        }
    } else if (viewIsPlayers()) {
        // An innocent outranks head and kill: the mark keeps its plain size and takes
        // innocentColor. At scale 1.5 a plain mark is 84 pixels wide and a big one 109.2.
        const bool big = !hit_->innocent && (hit_->head || hit_->kill);
        const Color tint = hit_->innocent ? innocentColor : big ? killColor : hitColor;
        const float side = kMarkerPixels * scale * (big ? kKillScale : 1.0f);
        if (const float s = markerStrength(); s > 0) {
            // Without a kill image the plain one is drawn at the big size and in the kill colour.
            const Asset<Texture>& img = big && KillMarkerImg ? KillMarkerImg : MarkerImg;
            if (img) {
                overlay.setColor(Color{tint.r, tint.g, tint.b, tint.a * s});
                overlay.drawTexture(Rect{centre.x - side / 2, centre.y - side / 2, side, side}, *img);
            }
        }
        if (const float s = distanceStrength(); s > 0) {
            // Beside the marker, below and to the right of the crosshair's arm.
            const float size = kDistancePixels * scale;
            overlay.setColor(Color{tint.r, tint.g, tint.b, s});
            overlay.setFontSize(size);
            overlay.setAlignment(TextAlign::TopLeft);
            overlay.drawText(Rect{centre.x + side * 0.55f, centre.y + side * 0.3f, size * 6, size * 1.4f},
                             distanceText(hit_->metres));
        }
    }
    // The colour, size and alignment found on entry are put back for whatever paints next; the
    // shadow is set to transparent.
    overlay.setTextShadow(Color{0, 0, 0, 0});
    overlay.setAlignment(beforeAlign);
    overlay.setFontSize(beforeSize);
    overlay.setColor(before);
}

void HitMarker::reflect(TypeBuilder<HitMarker>& t) {
    t.field("ViewCamera", &HitMarker::ViewCamera)
        .field("MarkerImg", &HitMarker::MarkerImg)
        .field("KillMarkerImg", &HitMarker::KillMarkerImg)
        .field("markerSeconds", &HitMarker::markerSeconds)
        .field("distanceSeconds", &HitMarker::distanceSeconds)
        .field("fadeSeconds", &HitMarker::fadeSeconds)
        .field("hitColor", &HitMarker::hitColor)
        .field("killColor", &HitMarker::killColor)
        .field("innocentColor", &HitMarker::innocentColor)
        .property<float>(
            "markerStrength", [](const HitMarker& m) { return m.markerStrength(); }, nullptr)
        .property<float>(
            "distanceStrength", [](const HitMarker& m) { return m.distanceStrength(); }, nullptr)
        .property<bool>(
            "showsInOtherView", [](const HitMarker& m) { return m.showsInOtherView(); }, nullptr)
        .property<std::string>(
            "kind",
            [](const HitMarker& m) -> std::string {
                // Follows the choice in paintOverlay: innocent comes first, and a head shot reads
                // "kill" even when it did not kill.
                const auto& h = m.shown();
                if (!h) return "none";
                if (h->innocent) return "innocent";
                return h->head || h->kill ? "kill" : "hit";
            },
            nullptr)
        .property<std::string>(
            "distance", [](const HitMarker& m) { return m.shown() ? distanceText(m.shown()->metres) : ""; },
            nullptr);
}

}  // namespace game
