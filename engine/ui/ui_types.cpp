/*
 * Adds the UI component classes, menu navigation included, to the one shared type registry, each
 * under a string equal to its class name, so they can be known by name.
 */
#include "engine/ui/ui_types.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/menu_navigation.h"
#include "engine/ui/picture.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/slider.h"

namespace engine {

void registerUiTypes() {
    Registry& r = Registry::instance();
    r.add<Canvas>("Canvas");
    r.add<RectLayout>("RectLayout");
    r.add<Label>("Label");
    r.add<Picture>("Picture");
    r.add<Button>("Button");
    r.add<Slider>("Slider");
    r.add<MenuNavigation>("MenuNavigation");
}

}  // namespace engine
