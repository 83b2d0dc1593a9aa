#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    // Local pose.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(fromEuler(degrees)); }

    // World pose.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(fromEuler(degrees)); }
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;

    Vec3 forward() const { return rotation() * axis::forward; }
    Vec3 right() const { return rotation() * axis::right; }
    Vec3 up() const { return rotation() * axis::up; }
    // Turns the object so that its forward axis is `direction` (a zero direction changes nothing).
    void setForward(const Vec3& direction);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = axis::up);
    // Rotates about `axis` (world) through `point` by `degrees`: both position and rotation change.
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    // Rotates by Euler angles about the object's own axes.
    void rotate(const Vec3& eulerDegrees);
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }

    Vec3 transformPoint(const Vec3& p) const;
    Vec3 inverseTransformPoint(const Vec3& p) const;
    Vec3 transformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorldPose the world pose stays as it was. A parent inside this
    // object's own subtree, or in another scene, is refused.
    bool setParent(Transform* parent, bool keepWorldPose = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names joined with '/'.
    Transform* find(std::string_view path) const;
    int siblingIndex() const;
    bool isChildOf(const Transform& ancestor) const;

    // Rises whenever this transform or any of its ancestors moves; lets the physics world tell
    // a hand-made move from its own write-back without comparing matrices.
    std::uint64_t hierarchyStamp() const;
    // The newest stamp given to any transform: when it has not risen, nothing anywhere moved.
    static std::uint64_t latestStamp();

  private:
    friend class SceneObject;
    friend class Scene;
    void touch();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_ = kIdentity;
    Vec3 localScale_{1};
    std::uint64_t stamp_ = 0;
};

}  // namespace engine
