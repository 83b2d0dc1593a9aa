/*
 * Steers the object towards the child of path selected by num. Each frame() asks waypoint() for
 * that child, then either steps closer through Move() or, within minDistance, chooses the next
 * index. With no valid waypoint, nothing moves.
 */
#include "game/world/my_way_point.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace game {

using namespace engine;

Transform* MyWayPoint::waypoint() const {
    SceneObject* p = path.get();
    // Also covers a path without children, where a reverse start leaves num at -1.
    if (!p || num < 0 || num >= p->transform().childCount()) return nullptr;
    return p->transform().child(num);
}

void MyWayPoint::started() {
    SceneObject* p = path.get();
    const int last = p ? p->transform().childCount() - 1 : 0;
    num = reverse ? last : 0;
}

void MyWayPoint::frame() {
    Transform* wp = waypoint();
    if (!wp) return;
    const float d = glm::length(wp->position() - transform().position());
    if (!go) return;
    if (d > minDistance) {
        Move();
        return;
    }
    // path is set here, since waypoint() found a child. With 4 children last is 3: a forward
    // walker stops on reaching 3, a reverse one goes from 0 to 3.
    const int last = path->transform().childCount() - 1;
    if (rand) {
        num = waypoints.empty() ? 0 : random().range(0, static_cast<int>(waypoints.size()));
    } else if (reverse) {
        num = num == 0 ? last : num - 1;
    } else if (num >= last) {
        Log::info("outside");
        go = false;
        num = 0;
    } else {
        ++num;
    }
}

void MyWayPoint::Move() {
    Transform* wp = waypoint();
    if (!wp) return;
    // Turn first: forward() below depends on the new rotation.
    transform().lookAt(wp->position());
    transform().translate(transform().forward() * speed * clock().frameTime());
}

void MyWayPoint::reflect(TypeBuilder<MyWayPoint>& t) {
    t.field("waypoints", &MyWayPoint::waypoints)
        .field("path", &MyWayPoint::path)
        .field("num", &MyWayPoint::num)
        .field("minDistance", &MyWayPoint::minDistance)
        .field("speed", &MyWayPoint::speed)
        .field("rand", &MyWayPoint::rand)
        .field("go", &MyWayPoint::go)
        .field("reverse", &MyWayPoint::reverse)
        .method("Move", &MyWayPoint::Move);
}

}  // namespace game
