#pragma once
// The background music's object: one instance for the whole run, surviving every scene load, so
// the music plays on across screens. A scene that brings its own copy keeps the first one
// playing; the newcomer removes itself. Screens set the volume through the tag "Music".

#include "engine/core/component.h"
#include "engine/registry/type_registry.h"

namespace game {

class BgSoundController : public engine::Component {
  public:
    // The live instance, if any.
    static BgSoundController* Instance();

    void created() override;
    static void reflect(engine::TypeBuilder<BgSoundController>& t);

  private:
    static engine::Ref<BgSoundController>& instance();
};

}  // namespace game
