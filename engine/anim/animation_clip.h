#pragma once
// A keyframed animation of child objects: position, rotation and scale keys per object path,
// a length, a layer and a loop flag. Clips are assets read from assets/animations/<name>.json
// (docs/animation-format.md).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"
#include "engine/core/math.h"

namespace engine {

template <class T>
struct Keyframe {
    float time;
    T value;
};

struct AnimationTrack {
    // Names from the animated object down to the one this track moves; "" is the object itself.
    std::string path;
    std::vector<Keyframe<Vec3>> position;
    std::vector<Keyframe<Quat>> rotation;
    std::vector<Keyframe<Vec3>> scale;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, int layer, bool loop, std::vector<AnimationTrack> tracks);

    // The name players know the clip by: the file's "name", else the file's own name.
    const std::string& name() const { return name_; }
    float length() const { return length_; }
    int layer() const { return layer_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }

    // Values between keys are interpolated; before the first key and after the last, held.
    static Vec3 sample(const std::vector<Keyframe<Vec3>>& keys, float time);
    static Quat sample(const std::vector<Keyframe<Quat>>& keys, float time);

    static AssetKind& assetKind();
    // A clip from the JSON of a clip file. Null when it has problems; each goes into `error` as
    // "LABEL: JSON.PATH: what was expected".
    static std::shared_ptr<const AnimationClip> fromJson(const nlohmann::json& j, const std::string& fileName,
                                                         const std::string& label, std::string& error);

  private:
    std::string name_;
    float length_;
    int layer_;
    bool loop_;
    std::vector<AnimationTrack> tracks_;
};

}  // namespace engine
