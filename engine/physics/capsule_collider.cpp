/*
 * Builds a Bullet capsule from a radius, an end-to-end height and an axis, scaled by the object.
 * The direct setters force bad values into range, while the reflected properties refuse them with
 * an error; accepted values go through the same setters, so shapeChanged() runs either way.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/native_objects.h"
#include "engine/physics/value_checks.h"

namespace engine {

void CapsuleCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = std::abs(height);
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

BuiltShape CapsuleCollider::buildShape(const Vec3& scale, bool) const {
    Vec3 s = glm::abs(scale);
    int a = direction_;
    float along = s[a];
    // A capsule's cross-section must stay round, so the larger of the two sideways scales sets the
    // radius.
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    float r = radius_ * across;
    // Bullet wants the length between the centres of the round ends. Radius 0.5 and height 2 along
    // Y at scale (1, 3, 2) give r = 1 and 6 - 2 = 4. A height below twice the radius gives 0,
    // which is a sphere.
    float between = std::max(0.0f, height_ * along - 2 * r);
    BuiltShape out;
    if (a == 0)
        out.shape = std::make_unique<btCapsuleShapeX>(r, between);
    else if (a == 2)
        out.shape = std::make_unique<btCapsuleShapeZ>(r, between);
    else
        out.shape = std::make_unique<btCapsuleShape>(r, between);
    return out;
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
    t.base<Collider>();
    t.checkedProperty<float>(
        "radius", [](const CapsuleCollider& c) { return c.radius(); },
        [](CapsuleCollider& c, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            c.setRadius(v);
            return true;
        });
    t.checkedProperty<float>(
        "height", [](const CapsuleCollider& c) { return c.height(); },
        [](CapsuleCollider& c, float v, std::string& error) {
            if (!checks::atLeast(v, 0, error)) return false;
            c.setHeight(v);
            return true;
        });
    t.checkedProperty<int>(
        "direction", [](const CapsuleCollider& c) { return c.direction(); },
        [](CapsuleCollider& c, int v, std::string& error) {
            if (v < 0 || v > 2) {
                error = "expected an axis: 0 (X), 1 (Y) or 2 (Z)";
                return false;
            }
            c.setDirection(v);
            return true;
        });
}

}  // namespace engine
