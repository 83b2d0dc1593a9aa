/*
 * Stores poses relative to the parent and works out world poses by walking the parent chain on
 * each request. World setters convert into the parent's space and pass through the local setters,
 * which stamp the change. The stamps come from one counter shared by all transforms, so a
 * remembered stamp is enough to notice a later move. setParent() relinks the hierarchy together
 * with the owning object and then refreshes its active state.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"

namespace engine {
namespace {
std::uint64_t& stampCounter() {
    static std::uint64_t counter = 0;
    return counter;
}
}  // namespace

void Transform::touch() {
    stamp_ = ++stampCounter();
}

std::uint64_t Transform::latestStamp() {
    return stampCounter();
}

std::uint64_t Transform::hierarchyStamp() const {
    std::uint64_t s = stamp_;
    // The counter only rises, so touching any link of the chain lifts the maximum. With stamps 5
    // here and 9 on the parent the result is 9, and the next touch of either gives at least 10.
    for (const Transform* p = parent_; p; p = p->parent_) s = std::max(s, p->stamp_);
    return s;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(const Quat& q) {
    // Normalized so that rounding errors from repeated rotations do not build up into a scale.
    localRotation_ = glm::normalize(q);
    touch();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

Mat4 Transform::localToWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) lands on (7, 0, 0).
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

// Needs a nonzero scale on every axis along the chain, since a flattened matrix has no inverse.
Mat4 Transform::worldToLocal() const {
    return glm::inverse(localToWorld());
}

Vec3 Transform::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * glm::vec4(localPosition_, 1)) : localPosition_;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    // Each ancestor multiplies from the left, so the outermost rotation is applied last.
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A plain product per axis. It ignores rotations between the levels, so it is exact only while
    // their axes line up.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    setLocalPosition(parent_ ? Vec3(parent_->worldToLocal() * glm::vec4(p, 1)) : p);
}

void Transform::setRotation(const Quat& q) {
    // Solves parent * local = q for the local rotation.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setForward(const Vec3& direction) {
    // Too short to give a direction, so the rotation stays as it is.
    if (glm::length(direction) < 1e-9f) return;
    setRotation(lookRotation(direction, axis::up));
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    if (glm::length(d) < 1e-9f) return;
    setRotation(lookRotation(d, worldUp));
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) return;
    Quat q = angleAxis(degrees, axis);
    // Turns the offset from the point and adds it back: a half turn about y through the origin
    // takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::rotate(const Vec3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would be the
    // parent's.
    setLocalRotation(localRotation_ * fromEuler(eulerDegrees));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    return Vec3(localToWorld() * glm::vec4(p, 1));
}

Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocal() * glm::vec4(p, 1));
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child. setParent() relies on that to
    // refuse making an object its own parent.
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

bool Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return true;
    // A cycle would make every walk up the parents endless.
    if (parent && (parent->isChildOf(*this) || parent->owner_->scene() != owner_->scene())) return false;
    // The world pose has to be read before the links change.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    // The order matters: detaching looks up the list of the old parent_, attaching that of the new
    // one.
    owner_->detachFromParent();
    parent_ = parent;
    owner_->attachToParent();
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 6 under a parent scale of 3 gives local 2. An axis the parent flattens to 0
        // gets 0, which avoids dividing by it.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0);
    }
    // The scale above bypasses its setter, and without keepWorldPose no setter ran although the
    // world pose may have changed.
    touch();
    // The new parent may differ in its active state. This comes last so that hooks see the
    // finished hierarchy.
    owner_->refreshActiveInHierarchy();
    return true;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Goes down one name at a time, taking the first child that matches. "a/b" finds b under a, and an
// empty path gives this transform itself.
Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* c : t->children_)
            if (c->owner_->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_->rootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

}  // namespace engine
