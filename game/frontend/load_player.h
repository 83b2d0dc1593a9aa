#pragma once
// Dresses models in the selected rifle's colours when the scene starts. A model's material list
// is the colours of its mesh renderers (the object's and its children's, in order); the list of
// the last model, with slot `MaterialLayerNumber` replaced by the selected rifle's entry of
// `materialToRender`, is given to every model.

#include <vector>

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class LoadPlayer : public engine::Component {
  public:
    // Skinned and plain models are drawn by the same renderer here; kept for scenes that say so.
    bool isSkinMesh = false;
    int MaterialLayerNumber = 0;
    // One per rifle: index = rifle number - 1.
    std::vector<engine::Color> materialToRender;
    std::vector<engine::Ref<engine::SceneObject>> objectsToRender;
    std::vector<engine::Color> mats;

    void loadMaterial();
    void loadObject();

    void started() override;
    static void reflect(engine::TypeBuilder<LoadPlayer>& t);
};

}  // namespace game
