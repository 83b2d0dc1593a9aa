/*
 * Builds a Bullet sphere from a radius and the object's scale, and asks for a new shape when the
 * radius changes.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/native_objects.h"
#include "engine/physics/value_checks.h"

namespace engine {

void SphereCollider::setRadius(float radius) {
    radius_ = std::abs(radius);
    shapeChanged();
}

BuiltShape SphereCollider::buildShape(const Vec3& scale, bool) const {
    // Mirrored axes count by their size: radius 0.5 at scale (1, -3, 2) gives 1.5.
    Vec3 s = glm::abs(scale);
    BuiltShape out;
    out.shape = std::make_unique<btSphereShape>(radius_ * std::max({s.x, s.y, s.z}));
    return out;
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>();
    t.checkedProperty<float>(
        "radius", [](const SphereCollider& c) { return c.radius(); },
        [](SphereCollider& c, float v, std::string& error) {
            // A negative radius is refused here, whereas setRadius drops its sign.
            if (!checks::atLeast(v, 0, error)) return false;
            c.setRadius(v);
            return true;
        });
}

}  // namespace engine
