/*
 * Keeps UiWorld's list of canvases current: a canvas joins when enabled, leaves when disabled and
 * follows its object into another scene.
 */
#include "engine/ui/canvas.h"

#include "engine/core/scene_membership.h"
#include "engine/ui/ui_world.h"

namespace engine {

constexpr SceneMembership<UiWorld, Canvas> kCanvases{&UiWorld::canvases};

void Canvas::enabled() {
    kCanvases.join(*this);
}

void Canvas::disabled() {
    kCanvases.leave(*this, scene());
}

void Canvas::movedToScene(Scene& from) {
    kCanvases.follow(*this, from);
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
