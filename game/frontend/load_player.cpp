/*
 * Recolours a set of models for the selected rifle, or shows the one model that stands for it.
 * started does the recolouring; loadObject is a separate entry point, registered by name.
 */
#include "game/frontend/load_player.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/state/game_constants.h"

namespace game {

using namespace engine;

namespace {

std::vector<MeshRenderer*> renderersOf(SceneObject& o) {
    return o.getComponentsInChildren<MeshRenderer>(true);
}

}  // namespace

void LoadPlayer::started() {
    loadMaterial();
}

void LoadPlayer::loadMaterial() {
    for (const Ref<SceneObject>& ref : objectsToRender)
        if (SceneObject* o = ref.get()) {
            // Cleared for each model, so the list ends up holding the colours of the last
            // non-empty reference.
            mats.clear();
            for (MeshRenderer* r : renderersOf(*o)) mats.push_back(r->color);
        }
    const size_t slot = static_cast<size_t>(MaterialLayerNumber);
    const size_t rifle = static_cast<size_t>(GameConstants::activeCharacter - 1);
    // A slot or rifle outside its list ends here, with mats gathered but no renderer changed.
    if (MaterialLayerNumber < 0 || slot >= mats.size() || GameConstants::activeCharacter < 1 ||
        rifle >= materialToRender.size())
        return;
    // Rifle 3 takes materialToRender[2].
    mats[slot] = materialToRender[rifle];
    for (const Ref<SceneObject>& ref : objectsToRender)
        if (SceneObject* o = ref.get()) {
            std::vector<MeshRenderer*> renderers = renderersOf(*o);
            // Stops at the shorter of the two, since a model may have more or fewer renderers than
            // the last one.
            for (size_t i = 0; i < renderers.size() && i < mats.size(); ++i) renderers[i]->color = mats[i];
        }
}

// Here objectsToRender is read as one model per rifle: rifle 2 shows entry 1. A number outside the
// list leaves the models hidden.
void LoadPlayer::loadObject() {
    for (const Ref<SceneObject>& ref : objectsToRender)
        if (SceneObject* o = ref.get()) o->setActive(false);
    const int index = saturatingAdd(GameConstants::activeCharacter, -1);
    if (index >= 0 && index < static_cast<int>(objectsToRender.size()))
        if (SceneObject* o = objectsToRender[static_cast<size_t>(index)].get()) o->setActive(true);
}

void LoadPlayer::reflect(TypeBuilder<LoadPlayer>& t) {
    t.field("isSkinMesh", &LoadPlayer::isSkinMesh)
        .field("MaterialLayerNumber", &LoadPlayer::MaterialLayerNumber)
        .field("materialToRender", &LoadPlayer::materialToRender)
        .field("objectsToRender", &LoadPlayer::objectsToRender)
        .field("mats", &LoadPlayer::mats)
        .method("loadMaterial", &LoadPlayer::loadMaterial)
        .method("loadObject", &LoadPlayer::loadObject);
}

}  // namespace game
