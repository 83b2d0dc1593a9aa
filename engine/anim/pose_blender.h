#pragma once
// Blends the clips playing on one object into the local poses of its children. Within a layer
// the weights share out the pose (and, summing to less than 1, leave the rest to the pose the
// objects had before any clip touched them); a higher layer is laid over the lower ones by its
// own total weight.

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class AnimationClip;
class SceneObject;
class Transform;

class PoseBlender {
  public:
    // Tracks' paths are found from `root`'s children; `owner` ("clip player", "animator") names
    // what plays them in messages.
    void setRoot(SceneObject& root, const char* owner);
    // Adds `clip` at `time` seconds into it (already wrapped or held by the caller).
    void add(const AnimationClip& clip, float time, float weight);
    // Writes what was added since the last call and starts over.
    void apply();
    // Whether the last apply() wrote this transform's rotation.
    bool wroteRotation(const Transform& t) const;

  private:
    struct Target {
        Ref<SceneObject> object;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
    };
    struct Sample {
        int target;
        int layer;
        float weight;
        unsigned channels;  // 1 position, 2 rotation, 4 scale
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    int bind(const AnimationClip& clip, const std::string& path);

    Ref<SceneObject> root_;
    const char* owner_ = "";
    std::map<std::string, int, std::less<>> byPath_;  // -1: no such object (reported once)
    std::vector<Target> targets_;
    std::vector<Sample> samples_;
    std::vector<const Transform*> writtenRotations_;
};

}  // namespace engine
