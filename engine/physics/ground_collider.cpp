#include "engine/physics/ground_collider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/native_objects.h"
#include "engine/physics/value_checks.h"

namespace engine {
namespace {

// Bullet's plane is infinite, which would make the world's bounds, and with them rays without a
// length limit, infinite too. This one collides like a plane but reports the bounds of its
// rectangle, with some depth below for objects pressed into it.
class BoundedPlaneShape : public btStaticPlaneShape {
  public:
    BoundedPlaneShape(float halfX, float halfZ)
        : btStaticPlaneShape(btVector3(0, 1, 0), 0), halfX_(halfX), halfZ_(halfZ) {}

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        constexpr float kAbove = 1, kBelow = 10;
        btTransform box =
            t * btTransform(btQuaternion::getIdentity(), btVector3(0, (kAbove - kBelow) / 2, 0));
        btTransformAabb(btVector3(halfX_, (kAbove + kBelow) / 2, halfZ_), getMargin(), box, aabbMin, aabbMax);
    }

    // The plane as the two triangles that cover the given box, facing up, so that rays, which
    // skip the backs of triangles, meet the ground from above.
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override {
        btVector3 centre = (aabbMax + aabbMin) * 0.5f;
        btScalar radius = ((aabbMax - aabbMin) * 0.5f).length();
        const btVector3& n = getPlaneNormal();
        btVector3 u, v;
        btPlaneSpace1(n, u, v);
        btVector3 c = centre - (n.dot(centre) - getPlaneConstant()) * n;
        btVector3 corners[4] = {c + (u + v) * radius, c + (u - v) * radius, c - (u + v) * radius,
                                c - (u - v) * radius};
        // u x v = n: corners 0, 3, 2 and 0, 2, 1 run counter-clockwise seen from above.
        btVector3 first[3] = {corners[0], corners[3], corners[2]};
        btVector3 second[3] = {corners[0], corners[2], corners[1]};
        callback->processTriangle(first, 0, 0);
        callback->processTriangle(second, 0, 1);
    }

  private:
    float halfX_, halfZ_;
};

}  // namespace

void GroundCollider::setSize(const Vec3& size) {
    size_ = glm::abs(size);
    shapeChanged();
}

void GroundCollider::setHeightField(std::vector<float> heights, int columns) {
    setHeightField(std::make_shared<const std::vector<float>>(std::move(heights)), columns);
}

void GroundCollider::setHeightField(std::shared_ptr<const std::vector<float>> heights, int columns) {
    heights_ = heights ? std::move(heights) : std::make_shared<const std::vector<float>>();
    columns_ = std::max(0, columns);
    shapeChanged();
}

BuiltShape GroundCollider::buildPlane(const Vec3& scale) const {
    Vec3 s = glm::abs(scale);
    BuiltShape out;
    out.shape = std::make_unique<BoundedPlaneShape>(size_.x * s.x / 2, size_.z * s.z / 2);
    return out;
}

BuiltShape GroundCollider::buildShape(const Vec3& scale, bool) const {
    const std::vector<float>& heights = *heights_;
    if (heights.empty()) return buildPlane(scale);
    size_t columns = static_cast<size_t>(columns_);
    size_t rows = columns > 0 ? heights.size() / columns : 0;
    if (columns < 2 || rows < 2 || rows * columns != heights.size()) {
        Log::error("GroundCollider on \"" + object().path() + "\": " + std::to_string(heights.size()) +
                   " heights do not make rows of " + std::to_string(columns_) +
                   " columns (at least 2 by 2 are needed); the ground is flat instead");
        return buildPlane(scale);
    }
    // Bullet reads the samples in place; only a field with holes in it needs a mended copy.
    std::shared_ptr<const std::vector<float>> samples = heights_;
    if (!std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); })) {
        auto mended = std::make_shared<std::vector<float>>(heights);
        for (float& h : *mended)
            if (!std::isfinite(h)) h = 0;
        samples = std::move(mended);
    }
    auto [low, high] = std::minmax_element(samples->begin(), samples->end());
    float minHeight = *low, maxHeight = *high;
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        static_cast<int>(columns), static_cast<int>(rows), samples->data(), minHeight, maxHeight, 1, false);
    Vec3 s = glm::abs(scale);
    field->setLocalScaling(btVector3(size_.x * s.x / static_cast<float>(columns - 1), size_.y * s.y,
                                     size_.z * s.z / static_cast<float>(rows - 1)));
    field->buildAccelerator();
    BuiltShape out;
    // Bullet centres a height field between its lowest and highest sample; move it back so that
    // heights stay measured from the object.
    out.offset.setOrigin(btVector3(0, (minHeight + maxHeight) / 2 * size_.y * s.y, 0));
    out.shape = std::move(field);
    out.data = std::move(samples);
    return out;
}

void GroundCollider::reflect(TypeBuilder<GroundCollider>& t) {
    t.base<Collider>();
    t.checkedProperty<Vec3>(
        "size", [](const GroundCollider& c) { return c.size(); },
        [](GroundCollider& c, Vec3 v, std::string& error) {
            if (!checks::finiteVector(v, error)) return false;
            c.setSize(v);
            return true;
        });
    t.property<std::vector<float>>(
        "heights", [](const GroundCollider& c) { return c.heights(); },
        [](GroundCollider& c, std::vector<float> v) { c.setHeightField(std::move(v), c.columns()); });
    t.checkedProperty<int>(
        "columns", [](const GroundCollider& c) { return c.columns(); },
        [](GroundCollider& c, int v, std::string& error) {
            if (v < 0) {
                error = "expected a number of columns of at least 0";
                return false;
            }
            c.setHeightField(c.heights_, v);
            return true;
        });
}

}  // namespace engine
