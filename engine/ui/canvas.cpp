#include "engine/ui/canvas.h"

#include "engine/render/render_world.h"
#include "engine/ui/ui_world.h"

namespace engine {

Canvas::Canvas() : order_(nextCreationOrder()) {}

void Canvas::enabled() {
    if (Scene* s = scene()) s->ext<UiWorld>().canvases.add(*this);
}

void Canvas::disabled() {
    if (Scene* s = scene())
        if (UiWorld* w = s->findExt<UiWorld>()) w->canvases.remove(*this);
}

void Canvas::movedToScene(Scene& from) {
    if (UiWorld* w = from.findExt<UiWorld>()) w->canvases.remove(*this);
    if (isActiveAndEnabled()) enabled();
}

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sortOrder);
}

}  // namespace engine
