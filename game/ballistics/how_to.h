#pragma once
// The help overlay: the controls, and the bullet-camera preset choice that F steps through.

#include <string>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class HowTo : public engine::Component {
public:
    std::string presetname = "Random Presets";

    void paintOverlay(engine::Overlay& overlay) override;
    static void reflect(engine::TypeBuilder<HowTo>& t) { t.field("presetname", &HowTo::presetname); }
};

}  // namespace game
