/*
 * Turns an animation's JSON into a clip and works out the value of a list of keys at a given time.
 * The asset loader reads the file and passes the JSON to fromJson(), which walks it with a
 * ClipParser. The parser adds each problem to one error string and carries on, so a single load
 * can report several mistakes, yet one problem is enough to make the result null. Parsing also
 * makes sure that keys are in time order, which the binary search behind sample() depends on.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include "engine/assets/json_file.h"

namespace engine {
namespace {

// Holds references to the caller's label and error string, so both must outlive it. Failure is
// read from the error string alone, which therefore has to be empty at the start.
class ClipParser {
  public:
    ClipParser(const std::string& label, std::string& error) : label_(label), error_(error) {}

    void problem(const std::string& path, const std::string& what) {
        // Problems are joined with "; ", and an empty path is left out together with its colon.
        error_ += (error_.empty() ? "" : "; ") + label_ + ": " + (path.empty() ? "" : path + ": ") + what;
    }
    bool failed() const { return !error_.empty(); }

    bool vec3(const nlohmann::json& j, const std::string& path, Vec3& out) {
        // The size is tested before any element is read. Whole numbers pass as well as fractions,
        // and `out` is untouched on failure.
        if (!j.is_array() || j.size() != 3 ||
            !std::all_of(j.begin(), j.end(), [](auto& n) { return n.is_number(); })) {
            problem(path, "expected [x, y, z], got " + j.dump());
            return false;
        }
        out = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }

    // [[time, [x, y, z]], ...]; rotations are Euler degrees.
    template <class T>
    void keys(const nlohmann::json& j, const std::string& path, float length, std::vector<Keyframe<T>>& out) {
        if (!j.is_array() || j.empty()) return problem(path, "expected a list of [time, [x, y, z]] keys");
        float last = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            std::string at = jsonPath(path, i);
            const auto& k = j[i];
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) {
                problem(at, "expected [time, [x, y, z]], got " + k.dump());
                continue;
            }
            float t = k[0].get<float>();
            if (t < 0 || t > length) {
                problem(jsonPath(at, size_t{0}),
                        "the time " + k[0].dump() + " is outside the clip (0 to its length)");
                continue;
            }
            // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, the value
            // blends towards the second key until 0.5 and starts from the third at 0.5.
            if (i > 0 && t < last) {
                problem(jsonPath(at, size_t{0}), "keys must come in time order");
                continue;
            }
            // Set before the value is checked, so a key with a bad value still counts for the
            // order of those after it. A key with a refused time does not.
            last = t;
            Vec3 v;
            if (!vec3(k[1], jsonPath(at, size_t{1}), v)) continue;
            // Euler angles become quaternions here, once per load, so sampling can blend them
            // directly.
            if constexpr (std::is_same_v<T, Quat>)
                out.push_back({t, fromEuler(v)});
            else
                out.push_back({t, v});
        }
    }

    void track(const nlohmann::json& j, const std::string& path, float length, AnimationTrack& out) {
        if (!j.is_object())
            return problem(path, "expected a track: {\"path\": ..., \"position\": [...], ...}");
        bool any = false;
        for (auto& [key, value] : j.items()) {
            std::string at = jsonPath(path, key);
            if (key == "path") {
                if (value.is_string())
                    out.path = value.get<std::string>();
                else
                    problem(at, "expected a path of object names, got " + value.dump());
            } else if (key == "position") {
                keys(value, at, length, out.position);
                // Set even when the keys were refused, so a malformed list is not reported a
                // second time as a missing one.
                any = true;
            } else if (key == "rotation") {
                keys(value, at, length, out.rotation);
                any = true;
            } else if (key == "scale") {
                keys(value, at, length, out.scale);
                any = true;
            } else {
                problem(at, "unknown entry; expected \"path\", \"position\", \"rotation\" or \"scale\"");
            }
        }
        if (!j.contains("path")) problem(path, "missing \"path\" (use \"\" for the animated object itself)");
        if (!any) problem(path, "a track needs \"position\", \"rotation\" or \"scale\" keys");
    }

  private:
    const std::string& label_;
    std::string& error_;
};

// A key exactly at `time` counts as passed: for keys at 0, 1 and 2, time 1 gives index 2, and time
// 2 gives 3, the size of the list.
template <class T>
size_t segment(const std::vector<Keyframe<T>>& keys, float time) {
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe<T>& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());  // the first key after `time`
}

// The value of a track at `time`: held before the first key and after the last, blended between.
template <class T, class Blend>
T sampleKeys(const std::vector<Keyframe<T>>& keys, float time, const T& none, Blend blend) {
    if (keys.empty()) return none;
    size_t i = segment(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    float span = b.time - a.time;
    // For keys at 1 and 3, time 1.5 gives a blend factor of 0.5 / 2 = 0.25. Ordered keys always
    // have a positive span here, as a.time <= time < b.time.
    return span > 0 ? blend(a.value, b.value, (time - a.time) / span) : b.value;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, int layer, bool loop,
                             std::vector<AnimationTrack> tracks)
    : name_(std::move(name)), length_(length), layer_(layer), loop_(loop), tracks_(std::move(tracks)) {}

Vec3 AnimationClip::sample(const std::vector<Keyframe<Vec3>>& keys, float time) {
    // An empty list gives zero for scale keys as well as for positions, which a caller cannot tell
    // from a real key.
    return sampleKeys(keys, time, Vec3(0),
                      [](const Vec3& a, const Vec3& b, float t) { return glm::mix(a, b, t); });
}

Quat AnimationClip::sample(const std::vector<Keyframe<Quat>>& keys, float time) {
    // slerp takes the shorter way round, so two keys 270 degrees apart about one axis turn 90
    // degrees backwards; a longer turn needs keys in between.
    return sampleKeys(keys, time, kIdentity,
                      [](const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, t); });
}

std::shared_ptr<const AnimationClip> AnimationClip::fromJson(const nlohmann::json& j,
                                                             const std::string& fileName,
                                                             const std::string& label, std::string& error) {
    // Text left over from an earlier call would make a good clip count as failed.
    error.clear();
    ClipParser p(label, error);
    if (!j.is_object()) {
        p.problem("", "expected an object with \"length\" and \"tracks\"");
        return nullptr;
    }
    std::string name = fileName;
    float length = 0;
    int layer = 0;
    bool loop = false;
    // Read ahead of the other entries because the tracks check their key times against it. On a
    // problem it stays 0.
    if (auto it = j.find("length"); it == j.end() || !it->is_number() || it->get<float>() <= 0)
        p.problem("length", "expected the clip's length in seconds, more than 0");
    else
        length = it->get<float>();
    for (auto& [key, value] : j.items()) {
        if (key == "length" || key == "tracks") continue;
        if (key == "name") {
            if (value.is_string() && !value.get<std::string>().empty())
                name = value.get<std::string>();
            else
                p.problem(key, "expected a name, got " + value.dump());
        } else if (key == "layer") {
            if (value.is_number_integer())
                layer = value.get<int>();
            else
                p.problem(key, "expected a whole number, got " + value.dump());
        } else if (key == "loop") {
            if (value.is_boolean())
                loop = value.get<bool>();
            else
                p.problem(key, "expected true or false, got " + value.dump());
        } else {
            p.problem(key, "unknown entry; expected \"name\", \"length\", \"layer\", \"loop\" or \"tracks\"");
        }
    }
    std::vector<AnimationTrack> tracks;
    auto t = j.find("tracks");
    if (t == j.end() || !t->is_array()) {
        p.problem("tracks", "expected a list of tracks");
    } else if (length > 0) {
        for (size_t i = 0; i < t->size(); ++i) {
            AnimationTrack track;
            p.track((*t)[i], jsonPath("tracks", i), length, track);
            tracks.push_back(std::move(track));
        }
    }
    // Tracks may have been stored with refused keys missing; this drops them all rather than
    // return a partial clip.
    if (p.failed()) return nullptr;
    return std::make_shared<AnimationClip>(std::move(name), length, layer, loop, std::move(tracks));
}

AssetKind& AnimationClip::assetKind() {
    // Built once, on the first call, with its loader already installed.
    static AssetKind kind = [] {
        AssetKind k("animation");
        k.setLoader([](std::string_view name, std::string& error) -> std::shared_ptr<const void> {
            auto file =
                AssetKind::locate(std::filesystem::path("animations") / (std::string(name) + ".json"));
            nlohmann::json j;
            if (!readJsonFile(file, j, error)) {
                error = file.string() + ": " + error;
                return nullptr;
            }
            // The file's path serves as the label, so these messages name the file just as the
            // read error above does.
            return fromJson(j, std::string(name), file.string(), error);
        });
        return k;
    }();
    return kind;
}

}  // namespace engine
