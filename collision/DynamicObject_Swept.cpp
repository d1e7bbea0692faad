// Swept families of the pair dispatch: sub-step loops over the frame's motion
// that stop at the first sub-step in which any test touches, then leave each
// object's pose at its time of contact in its pair record.

#include "collision/DynamicObject.h"

#include "collision/SweptSubStep.h"

#include <algorithm>

namespace Collision2D {

bool DynamicObject::CollideBothInterpolated(DynamicObject& other)
{
    // The pair's sub-steps are the finer of the two motions'.
    const std::int32_t n = std::max(interpolationSteps, other.interpolationSteps);
    if (n < 1)
        return false;
    const float dt = 1.0f / static_cast<float>(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const SubStep step(dt, static_cast<float>(i));
        float sA = kNoFraction;
        float sB = kNoFraction;
        bool segmentsA = false;
        bool segmentsB = false;
        TestSegmentsSegmentsInterpolated(other, dt, step.index, sA, sB, n, segmentsA, segmentsB);
        bool segmentsCirclesA = false;
        bool segmentsCirclesB = false;
        TestSegmentsCirclesInterpolated(other, dt, step.index, sA, sB, n, segmentsCirclesA, segmentsCirclesB);
        bool circlesSegmentsA = false;
        bool circlesSegmentsB = false;
        other.TestSegmentsCirclesInterpolated(*this, dt, step.index, sB, sA, n, circlesSegmentsB, circlesSegmentsA);
        bool circlesA = false;
        bool circlesB = false;
        TestCirclesCirclesInterpolated(other, dt, step.index, sA, sB, circlesA, circlesB);
        const bool hitA = segmentsA || segmentsCirclesA || circlesSegmentsA || circlesA;
        const bool hitB = segmentsB || segmentsCirclesB || circlesSegmentsB || circlesB;
        if (!hitA && !hitB)
            continue;
        // An object that found no contact itself takes the other's time.
        if (hitA) {
            SetPairContactPose(*this, step.TimeAt(sA));
            if (!hitB)
                SetPairContactPose(other, step.TimeAt(sA));
        }
        if (hitB) {
            SetPairContactPose(other, step.TimeAt(sB));
            if (!hitA)
                SetPairContactPose(*this, step.TimeAt(sB));
        }
        return true;
    }
    return false;
}

bool DynamicObject::CollideOneInterpolated(DynamicObject& other)
{
    if (interpolationSteps < 1)
        return false;
    const float dt = 1.0f / static_cast<float>(interpolationSteps);
    for (std::int32_t i = 1; i <= interpolationSteps; ++i) {
        const SubStep step(dt, static_cast<float>(i));
        float s = kNoFraction;
        // All four run, whatever the earlier ones found.
        const bool segments = TestSegmentsSegmentsOneInterpolated(other, dt, step.index, s);
        const bool segmentsCircles = TestSegmentsCirclesOneInterpolated(other, dt, step.index, s);
        const bool circlesSegments = TestCirclesSegmentsOneInterpolated(other, dt, step.index, s);
        const bool circles = TestCirclesCirclesOneInterpolated(other, dt, step.index, s);
        if (!segments && !segmentsCircles && !circlesSegments && !circles)
            continue;
        SetPairContactPose(*this, step.TimeAt(s));
        // The other object did not move: it stays at its old pose.
        DGEO_C& otherPair = other.collisionResults.geometries.Current();
        otherPair.contactPosition = other.oldPosition;
        otherPair.contactOrientation = other.oldOrientation;
        return true;
    }
    return false;
}

} // namespace Collision2D
