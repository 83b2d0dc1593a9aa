#include "engine/physics/box_collider.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/value_checks.h"

namespace engine {

void BoxCollider::setSize(const Vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

BuiltShape BoxCollider::buildShape(const Vec3& scale, bool) const {
    Vec3 half = glm::abs(size_ * scale) * 0.5f;
    auto box = std::make_unique<btBoxShape>(bt::vec(half));
    // Bullet rounds a box's corners by its margin, inside the box; small boxes (spent cases)
    // need a smaller one to keep their shape.
    float smallest = std::min({half.x, half.y, half.z});
    box->setMargin(std::min(box->getMargin(), std::max(smallest * 0.2f, 1e-4f)));
    BuiltShape out;
    out.shape = std::move(box);
    return out;
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.checkedProperty<Vec3>(
        "size", [](const BoxCollider& c) { return c.size(); },
        [](BoxCollider& c, Vec3 v, std::string& error) {
            if (!checks::finiteVector(v, error)) return false;
            c.setSize(v);
            return true;
        });
}

}  // namespace engine
