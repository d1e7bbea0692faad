/*
 * Holds a force's application point, age and lifetime, and its latest evaluation. Initialize ties
 * the point to a body in body coordinates. Each Update then ages the force, moves the point with
 * the body, recomputes the arm and calls the kind's Evaluate.
 */
#include "physics/Force.h"

#include "core/File.h"
#include "math/Matrix2D.h"
#include "physics/FiniteValues.h"
#include "physics/RigidBody.h"

namespace Physics2D {

Force::Force(const Math::Vector2D& position, const Math::Vector2D& vector, float timeToLive, Kind kind)
    : position_(position)
    , vector_(vector)
    , timeToLive_(timeToLive)
    , kind_(kind)
{
}

// Body, local point, arm and evaluation stay at their defaults; the clone must be initialized
// before use.
Force::Force(const Force& source)
    : Core::Object(source)
    , position_(source.position_)
    , vector_(source.vector_)
    , time_(source.time_)
    , timeToLive_(source.timeToLive_)
    , kind_(source.kind_)
{
}

void Force::Initialize(RigidBody* body)
{
    body_ = body;
    // Without a body, the world point itself is stored as the local point.
    localPoint_ = body ? body->GetInverseMatrix().TransformPoint(position_) : position_;
}

bool Force::Update(float step)
{
    time_ += step;
    if (body_) {
        // Recomputed before Evaluate, so the kind sees the current application point and arm.
        position_ = body_->GetMatrix().TransformPoint(localPoint_);
        arm_ = position_ - body_->GetCenterOfMass();
    }
    Evaluate(step);
    // With a lifetime of 1 and steps of 0.5, the second update brings the time to 1 and returns
    // false.
    return timeToLive_ <= 0.0f || timeToLive_ > time_;
}

void Force::Write(Core::File& file)
{
    Math::WriteVector2D(file, position_);
    Math::WriteVector2D(file, vector_);
    Math::WriteVector2D(file, localPoint_);
    Math::WriteVector2D(file, arm_);
    file.WriteFloat(time_);
    file.WriteFloat(timeToLive_);
    Math::WriteVector2D(file, evaluatedForce_);
    file.WriteFloat(evaluatedTorque_);
}

void Force::Read(Core::File& file)
{
    Math::ReadVector2D(file, position_);
    Math::ReadVector2D(file, vector_);
    Math::ReadVector2D(file, localPoint_);
    Math::ReadVector2D(file, arm_);
    file.ReadFloat(time_);
    file.ReadFloat(timeToLive_);
    Math::ReadVector2D(file, evaluatedForce_);
    file.ReadFloat(evaluatedTorque_);
    // What the constructors and setters give; the rest is worked out anew.
    if (!AreFinite(position_, vector_, time_, timeToLive_))
        file.MarkFailed();
}

void Force::SetPosition(const Math::Vector2D& position)
{
    if (IsFinite(position))
        position_ = position;
}

void Force::SetTimeToLive(float timeToLive)
{
    if (IsFinite(timeToLive))
        timeToLive_ = timeToLive;
}

} // namespace Physics2D
