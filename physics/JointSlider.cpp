/*
 * Lets two bodies slide along an axis fixed in body 1 while holding their relative angle and their
 * offset across that axis. Initialize converts the current world axis into body 1's frame and
 * stores the starting offset and angle. BuildRows turns the axis back into the world and takes its
 * perpendicular. It then writes a rotation row and one translation row along that perpendicular,
 * which leaves motion along the axis free. Read rebuilds the world axis from the stored local axis
 * once the stream has been read without failure.
 */
#include "physics/JointSlider.h"

#include "core/File.h"
#include "math/Trigonometry.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsEngine.h"

namespace Physics2D {

JointSlider::JointSlider()
    : Joint(kSlider, 2, 0.0f)
{
}

JointSlider::JointSlider(const Math::Vector2D& axis, float errorReduction)
    : Joint(kSlider, 2, errorReduction)
    , axis_(axis)
    , worldAxis_(axis)
{
}

void JointSlider::Initialize()
{
    const RigidBody& body1 = *GetBody1();
    const RigidBody& body2 = *GetBody2();
    localAxis_ = body1.GetInverseMatrix().TransformVector(worldAxis_);
    localAxis_.Normalize();
    separation_ = body2.GetCenterOfMass() - body1.GetCenterOfMass();
    localSeparation_ = body1.GetInverseMatrix().TransformVector(separation_);
    referenceAngle_ = GetRelativeAngle();
}

void JointSlider::BuildRows()
{
    const RigidBody& body1 = *GetBody1();
    const RigidBody& body2 = *GetBody2();
    // Half the centre-to-centre vector; both angular terms use this same lever.
    const Math::Vector2D half = (body2.GetCenterOfMass() - body1.GetCenterOfMass()) / 2.0f;
    worldAxis_ = body1.GetRotationMatrix().TransformVector(localAxis_);
    // The world axis turned a quarter turn: a world axis of (1, 0) gives (0, 1), so the
    // translation row constrains only the offset across the slide.
    axis_ = {-worldAxis_.y, worldAxis_.x};
    const float k = PhysicsEngine::GetSimulationInverseStep() * GetErrorReduction();
    separation_ = body2.GetCenterOfMass() - body1.GetCenterOfMass();
    const Math::Vector2D expected = body1.GetMatrix().TransformVector(localSeparation_);
    // Only the part of this error across the axis feeds the bias; drift along the axis is the
    // allowed sliding.
    separationError_ = separation_ - expected;

    const float plusInfinity = PhysicsEngine::GetPlusInfinity();
    const float minusInfinity = PhysicsEngine::GetMinusInfinity();
    WriteRow(0, RelativeRotationRow(k * (GetRelativeAngle() - referenceAngle_) * Math::kDegreesToRadians,
                                    minusInfinity, plusInfinity));
    WriteRow(1, {.linear1 = axis_,
                 .angular1 = Math::Cross(half, axis_),
                 .linear2 = -axis_,
                 .angular2 = Math::Cross(half, axis_),
                 .bias = k * axis_.Dot(separationError_),
                 .softness = 0.0f,
                 .lowerBound = minusInfinity,
                 .upperBound = plusInfinity});
}

bool JointSlider::HasValidValues() const
{
    return Joint::HasValidValues()
           && AreFinite(localAxis_, axis_, localSeparation_, separation_, separationError_, referenceAngle_,
                        worldAxis_);
}

void JointSlider::Write(Core::File& file)
{
    Joint::Write(file);
    for (const Math::Vector2D* v : {&localAxis_, &axis_, &localSeparation_, &separation_, &separationError_})
        Math::WriteVector2D(file, *v);
    file.WriteFloat(referenceAngle_);
}

void JointSlider::Read(Core::File& file)
{
    Joint::Read(file);
    for (Math::Vector2D* v : {&localAxis_, &axis_, &localSeparation_, &separation_, &separationError_})
        Math::ReadVector2D(file, *v);
    file.ReadFloat(referenceAngle_);
    if (!HasValidValues())
        file.MarkFailed();
    // The world axis is not streamed, and it is rebuilt from body 1 only after a successful read,
    // since the base Read fails the file when a body is missing.
    if (!file.HasFailed())
        worldAxis_ = GetBody1()->GetRotationMatrix().TransformVector(localAxis_);
}

} // namespace Physics2D
