/*
 * Mixes weighted clip samples into the local poses of a tree of objects. Tracks are resolved by
 * path to remembered targets, and each sample is queued until the queue is sorted, blended layer
 * by layer from the remembered rest pose and written out. A root has to be set before clips are
 * added, and everything meant to mix must be added before the one apply() that consumes it.
 */
#include "engine/anim/pose_blender.h"

#include <algorithm>

#include "engine/anim/animation_clip.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

// Setting the same root again keeps the bindings and their rest poses. Another root drops both,
// since indices and poses belong to the old tree. The owner text is kept by pointer, so it must
// outlive its use here.
void PoseBlender::setRoot(SceneObject& root, const char* owner) {
    if (root_.get() == &root) return;
    root_ = &root;
    owner_ = owner;
    byPath_.clear();
    targets_.clear();
}

int PoseBlender::bind(const AnimationClip& clip, const std::string& path) {
    // A remembered miss (-1) is returned as well, so an object that appears at that path later is
    // not noticed while the root stays the same.
    if (auto it = byPath_.find(path); it != byPath_.end()) {
        // A target destroyed since is looked for again (it may have been replaced).
        if (it->second < 0 || targets_[static_cast<size_t>(it->second)].object) return it->second;
    }
    SceneObject* root = root_.get();
    Transform* t = !root ? nullptr : path.empty() ? &root->transform() : root->transform().find(path);
    if (!t) {
        // A path found earlier whose object has since gone becomes -1 without a warning.
        if (!byPath_.contains(path))
            Log::warn(std::string(owner_) + " on " + (root ? root->path() : "a destroyed object") +
                      ": clip \"" + clip.name() + "\" moves \"" + path + "\", which it does not have");
        byPath_[path] = -1;
        return -1;
    }
    int index = static_cast<int>(targets_.size());
    // The pose at binding time becomes the rest pose. A replacement object is appended, not put in
    // the old slot, so indices held by queued samples stay valid.
    targets_.push_back(Target{&t->object(), t->localPosition(), t->localRotation(), t->localScale()});
    byPath_[path] = index;
    return index;
}

void PoseBlender::add(const AnimationClip& clip, float time, float weight) {
    if (weight <= 0) return;
    for (const AnimationTrack& track : clip.tracks()) {
        int target = bind(clip, track.path);
        if (target < 0) continue;
        // Channels without keys keep neutral values, which apply() ignores because their bits stay
        // unset.
        Sample s{target, clip.layer(), weight, 0, Vec3(0), kIdentity, Vec3(1)};
        if (!track.position.empty())
            s.channels |= 1, s.position = AnimationClip::sample(track.position, time);
        if (!track.rotation.empty())
            s.channels |= 2, s.rotation = AnimationClip::sample(track.rotation, time);
        if (!track.scale.empty()) s.channels |= 4, s.scale = AnimationClip::sample(track.scale, time);
        samples_.push_back(s);
    }
}

bool PoseBlender::wroteRotation(const Transform& t) const {
    return std::find(writtenRotations_.begin(), writtenRotations_.end(), &t) != writtenRotations_.end();
}

void PoseBlender::apply() {
    writtenRotations_.clear();
    // Makes each target one run, and each layer a run within it, lowest layer first.
    std::sort(samples_.begin(), samples_.end(), [](const Sample& a, const Sample& b) {
        return a.target != b.target ? a.target < b.target : a.layer < b.layer;
    });
    for (size_t begin = 0; begin < samples_.size();) {
        size_t end = begin;
        while (end < samples_.size() && samples_[end].target == samples_[begin].target) ++end;
        const Target& target = targets_[static_cast<size_t>(samples_[begin].target)];
        SceneObject* object = target.object.get();
        if (object) {
            // Starting from rest and not from the current pose keeps one frame's result from
            // feeding into the next.
            Vec3 position = target.restPosition;
            Quat rotation = target.restRotation;
            Vec3 scale = target.restScale;
            unsigned touched = 0;
            for (size_t layerBegin = begin; layerBegin < end;) {
                size_t layerEnd = layerBegin;
                while (layerEnd < end && samples_[layerEnd].layer == samples_[layerBegin].layer) ++layerEnd;
                float wp = 0, wr = 0, ws = 0;
                Vec3 sumP(0), sumS(0);
                glm::vec4 sumR(0);
                const Quat* first = nullptr;
                for (size_t i = layerBegin; i < layerEnd; ++i) {
                    const Sample& s = samples_[i];
                    if (s.channels & 1) wp += s.weight, sumP += s.weight * s.position;
                    if (s.channels & 4) ws += s.weight, sumS += s.weight * s.scale;
                    if (s.channels & 2) {
                        if (!first) first = &s.rotation;
                        // q and -q are the same turn: add them on the same side.
                        float sign = glm::dot(*first, s.rotation) < 0 ? -1.0f : 1.0f;
                        sumR += sign * s.weight *
                                glm::vec4(s.rotation.x, s.rotation.y, s.rotation.z, s.rotation.w);
                        wr += s.weight;
                    }
                }
                // With weights 0.25 and 0.25 on x = 4 and x = 8, the average is 6 and the total
                // 0.5, so a rest x of 0 ends at 3. Totals above 1 count as 1.
                if (wp > 0) position = glm::mix(position, sumP / wp, std::min(wp, 1.0f));
                if (ws > 0) scale = glm::mix(scale, sumS / ws, std::min(ws, 1.0f));
                if (wr > 0) {
                    // Quat takes w first. Normalizing replaces the division by wr.
                    Quat layerRotation = glm::normalize(Quat(sumR.w, sumR.x, sumR.y, sumR.z));
                    rotation = glm::slerp(rotation, layerRotation, std::min(wr, 1.0f));
                }
                touched |= (wp > 0 ? 1u : 0u) | (wr > 0 ? 2u : 0u) | (ws > 0 ? 4u : 0u);
                layerBegin = layerEnd;
            }
            Transform& t = object->transform();
            // A channel no clip touched is left unwritten, so values set elsewhere survive.
            if (touched & 1) t.setLocalPosition(position);
            if (touched & 2) {
                t.setLocalRotation(rotation);
                writtenRotations_.push_back(&t);
            }
            if (touched & 4) t.setLocalScale(scale);
        }
        begin = end;
    }
    samples_.clear();
}

}  // namespace engine
