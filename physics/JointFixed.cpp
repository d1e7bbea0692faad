/*
 * Holds two bodies at the offset and relative angle they had when Initialize ran. Initialize
 * records body 2's centre relative to body 1, in body 1's frame, along with the relative angle.
 * Each BuildRows turns that offset back into the world and measures how far the bodies have
 * drifted from it. It then writes two translation rows and one rotation row whose biases push that
 * drift back. Write and Read stream the three vectors and the angle after the base joint's fields.
 */
#include "physics/JointFixed.h"

#include "core/File.h"
#include "math/Trigonometry.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsEngine.h"

namespace Physics2D {

namespace {
// The error reduction of a fixed joint made by the class registry.
constexpr float kRegistryErrorReduction = 0.7f;
} // namespace

JointFixed::JointFixed()
    : JointFixed(kRegistryErrorReduction)
{
}

JointFixed::JointFixed(float errorReduction)
    : Joint(kFixed, 3, errorReduction)
{
}

void JointFixed::Initialize()
{
    // Both bodies must be set before this runs, since both are dereferenced here.
    const RigidBody& body1 = *GetBody1();
    separation_ = GetBody2()->GetCenterOfMass() - body1.GetCenterOfMass();
    localSeparation_ = body1.GetInverseMatrix().TransformVector(separation_);
    referenceAngle_ = GetRelativeAngle();
}

void JointFixed::BuildRows()
{
    const RigidBody& body1 = *GetBody1();
    const Math::Vector2D r = body1.GetRotationMatrix().TransformVector(localSeparation_);
    // k turns a position error into a velocity bias: with an inverse step of 60 and error
    // reduction 0.7, an error of 0.1 along x gives a bias of 4.2.
    const float k = PhysicsEngine::GetSimulationInverseStep() * GetErrorReduction();
    separation_ = GetBody2()->GetCenterOfMass() - body1.GetCenterOfMass();
    // The measured offset minus where the stored offset lands under body 1's current matrix; this
    // is zero while the bodies keep their relative pose.
    separationError_ = separation_ - body1.GetMatrix().TransformVector(localSeparation_);

    const float plusInfinity = PhysicsEngine::GetPlusInfinity();
    const float minusInfinity = PhysicsEngine::GetMinusInfinity();
    WriteRow(0, {.linear1 = {1.0f, 0.0f},
                 .angular1 = 0.0f,
                 .linear2 = {-1.0f, 0.0f},
                 .angular2 = -r.y,
                 .bias = k * separationError_.x,
                 .softness = 0.0f,
                 .lowerBound = minusInfinity,
                 .upperBound = plusInfinity});
    WriteRow(1, {.linear1 = {0.0f, 1.0f},
                 .angular1 = 0.0f,
                 .linear2 = {0.0f, -1.0f},
                 .angular2 = r.x,
                 .bias = k * separationError_.y,
                 .softness = 0.0f,
                 .lowerBound = minusInfinity,
                 .upperBound = plusInfinity});
    // The angles are in degrees, so the angle error is converted to radians before it becomes the
    // rotation row's bias; the infinite bounds let the row push either way.
    WriteRow(2, RelativeRotationRow(k * (GetRelativeAngle() - referenceAngle_) * Math::kDegreesToRadians,
                                    minusInfinity, plusInfinity));
}

bool JointFixed::HasValidValues() const
{
    return Joint::HasValidValues() && AreFinite(localSeparation_, separation_, separationError_, referenceAngle_);
}

void JointFixed::Write(Core::File& file)
{
    Joint::Write(file);
    for (const Math::Vector2D* v : {&localSeparation_, &separation_, &separationError_})
        Math::WriteVector2D(file, *v);
    file.WriteFloat(referenceAngle_);
}

void JointFixed::Read(Core::File& file)
{
    Joint::Read(file);
    for (Math::Vector2D* v : {&localSeparation_, &separation_, &separationError_})
        Math::ReadVector2D(file, *v);
    file.ReadFloat(referenceAngle_);
    if (!HasValidValues())
        file.MarkFailed();
}

} // namespace Physics2D
