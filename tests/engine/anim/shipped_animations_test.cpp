// Every clip and controller the game ships loads without a problem.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animator_controller.h"

using namespace engine;

namespace {

// The asset root and the caches are shared by the whole process. The root is therefore saved and
// put back, and the caches are cleared on both sides, so that no asset from another root passes
// for a shipped one, or the other way round.
TEST(ShippedAnimations, EveryClipAndControllerInTheAssetsFolderLoads) {
    const std::filesystem::path root = std::filesystem::path(SNIPER_SOURCE_DIR) / "assets";
    const std::filesystem::path previous = AssetKind::root();
    AssetKind::setRoot(root);
    AssetKind::clearAllCaches();
    struct Folder {
        const char* name;
        AssetKind& kind;
    };
    int loaded = 0;
    for (const Folder& f : {Folder{"animations", AnimationClip::assetKind()},
                            Folder{"animators", AnimatorController::assetKind()}})
        for (const auto& entry : std::filesystem::directory_iterator(root / f.name)) {
            // Assets load by name without the extension, so other files are skipped.
            if (entry.path().extension() != ".json") continue;
            std::string error;
            EXPECT_NE(f.kind.load(entry.path().stem().string(), error), nullptr) << error;
            ++loaded;
        }
    // Without this, folders with no JSON in them would pass with nothing checked.
    EXPECT_GT(loaded, 0) << "nothing found under " << root;
    AssetKind::setRoot(previous);
    AssetKind::clearAllCaches();
}

}  // namespace
