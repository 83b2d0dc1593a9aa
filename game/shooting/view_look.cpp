/*
 * look() turns one frame of input into a rotation. Input and sway move the target angles, the
 * current angles ease towards them and are limited, and the kick is added last, to the pitch
 * alone. The angles, sway, kick and breath factor carry over between calls, so each call advances
 * all of them by one frame.
 */
#include "game/shooting/view_look.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"

namespace game {

using namespace engine;

// Only one turn is taken off: 370 within -360..360 gives 10, but 800 becomes 440 and is clamped to
// 360.
float ViewLook::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

Quat ViewLook::look(const LookInput& in) {
    const float s = in.timeScale;
    // Kick decay: a twentieth of the remainder each frame.
    stunY -= stunY / 20;

    if (Noise) {
        const float t = static_cast<float>(clock().playTime());
        // The integer range leaves out its upper end, so r is -10 to 9.
        int r = random().range(-10, 10);
        noisedeltaX += s * (noiseX * (std::cos(t) * static_cast<float>(r) / 5) - noisedeltaX) / 100;
        r = random().range(-10, 10);
        noisedeltaY += s * (noiseY * (std::sin(t) * static_cast<float>(r) / 5) - noisedeltaY) / 100;
    } else {
        noisedeltaX = 0;
        noisedeltaY = 0;
    }

    rotationXtemp += in.delta.x * sensitivityX * in.multipliers.x + noisedeltaX * breathHolderVal;
    rotationYtemp += in.delta.y * sensitivityY * in.multipliers.y + noisedeltaY * breathHolderVal;

    // At a time scale of 0 the view holds while input keeps adding to the targets.
    rotationX += (rotationXtemp - rotationX) / delayMouse * s;
    // With delayMouse 3 and scale 1 a third of the gap closes per frame: from 0 towards 30, the
    // angle goes to 10, then about 16.7.
    rotationY += (rotationYtemp - rotationY) / delayMouse * s;

    // Angle and target are zeroed together; otherwise the easing would spin the view back through
    // the whole turn.
    if (rotationX >= 360 || rotationX <= -360) {
        rotationX = 0;
        rotationXtemp = 0;
    }

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // Limiting the target too keeps input past the limit from piling up and having to be undone
    // first.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

    Quat yaw = angleAxis(rotationX, axis::up);
    // The kick is added after the clamp, so it can lift the view beyond maximumY.
    Quat pitch = angleAxis(rotationY + stunY, axis::left);

    breathHolderVal += (breathHolderValtarget - breathHolderVal) / 10;
    return yaw * pitch;
}

}  // namespace game
