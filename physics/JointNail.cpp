/*
 * Pins two bodies at a shared point, with an optional spring along one axis and a limit on
 * relative rotation. Initialize stores the anchors and the axis in body coordinates, along with
 * the starting relative angle. Each step, CountRows adds a third row while the rotation is past
 * the limit. BuildRows repeats the same limit test, so the two agree as long as the bodies do not
 * move between the calls. Two rows hold the anchors together along the axis and its perpendicular,
 * and the axis row turns soft when a stiffness is set. Streaming covers every stored vector and
 * scalar.
 */
#include "physics/JointNail.h"

#include "core/File.h"
#include "math/Trigonometry.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsConstants.h"
#include "physics/PhysicsEngine.h"

#include <cmath>

namespace Physics2D {

namespace {
// A nail leaves the relative rotation free within a full turn either way.
constexpr float kFreeAngleLimit = 360.0f;
constexpr int kLimitRows = 1;
} // namespace

JointNail::JointNail()
    : Joint(kNail, 2, 0.0f)
{
}

JointNail::JointNail(const Math::Vector2D& point, float errorReduction)
    : Joint(kNail, 2, errorReduction)
    , axis_(1.0f, 0.0f)
    , angleLimit_(kFreeAngleLimit)
    , anchor1_(point)
    , anchor2_(point)
{
}

void JointNail::Initialize()
{
    const RigidBody& body1 = *GetBody1();
    const RigidBody& body2 = *GetBody2();
    // When either body is the static body, the axis stays as given in the world instead of being
    // turned into body 1's frame; BuildRows makes the same choice in reverse.
    localAxis_ = IsAttachedToStatic() ? axis_ : body1.GetInverseMatrix().TransformVector(axis_);
    localAxis_.Normalize();
    localAnchor1_ = body1.GetInverseMatrix().TransformPoint(anchor1_);
    localAnchor2_ = body2.GetInverseMatrix().TransformPoint(anchor2_);
    referenceAngle_ = GetRelativeAngle();
}

float JointNail::GetAngleError() const
{
    // fmod keeps the sign of its first argument, so with a full turn of 360 an error of 370
    // becomes 10 and -370 becomes -10.
    return std::fmod(GetRelativeAngle() - referenceAngle_, kFullTurnDegrees);
}

JointNail::Limit JointNail::GetLimit(float angleError) const
{
    // Each threshold is the limit pulled in by kAngleLimitMargin: for a limit of 30, the rotation
    // counts as below under -30 + margin and as above over 30 - margin.
    if (angleError < kAngleLimitMargin - angleLimit_)
        return Limit::kBelow;
    if (angleError > angleLimit_ - kAngleLimitMargin)
        return Limit::kAbove;
    return Limit::kNone;
}

void JointNail::CountRows()
{
    Joint::CountRows();
    if (GetLimit(GetAngleError()) != Limit::kNone)
        SetStepRowCount(GetStepRowCount() + kLimitRows);
}

void JointNail::BuildRows()
{
    const RigidBody& body1 = *GetBody1();
    const RigidBody& body2 = *GetBody2();
    axis_ = IsAttachedToStatic() ? localAxis_ : body1.GetRotationMatrix().TransformVector(localAxis_);
    anchor1_ = body1.GetMatrix().TransformPoint(localAnchor1_);
    anchor2_ = body2.GetMatrix().TransformPoint(localAnchor2_);
    rowAxis_ = axis_;
    rowPerpendicular_ = {-axis_.y, axis_.x};
    arm1_ = anchor1_ - body1.GetCenterOfMass();
    arm2_ = anchor2_ - body2.GetCenterOfMass();

    const float angleError = GetAngleError();
    const Limit limit = GetLimit(angleError);
    // The overshoot past the limit itself, not past the margin: with a limit of 30, an error of 32
    // gives 2 and an error of -33 gives -3. The value goes unused when no limit applies.
    const float limitError = limit == Limit::kBelow ? angleError + angleLimit_ : angleError - angleLimit_;

    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    const float k = inverseStep * GetErrorReduction();
    float axisFactor = k;
    float axisSoftness = 0.0f;
    const float hk = PhysicsEngine::GetSimulationStep() * stiffness_;
    // An undamped spring over a step of 0 has no response to give: its row
    // stays rigid, which over that step moves nothing, rather than 0 / 0.
    if (stiffness_ != 0.0f && hk + damping_ != 0.0f) {
        // The spring form of the axis row: with step 0.01, stiffness 1000 and damping 10, hk is
        // 10, the bias factor is 100 * 10 / 20 = 50 and the softness is 1 / 20 = 0.05.
        axisFactor = inverseStep * hk / (hk + damping_);
        axisSoftness = 1.0f / (hk + damping_);
    }

    const Math::Vector2D d = anchor2_ - anchor1_;
    const float plusInfinity = PhysicsEngine::GetPlusInfinity();
    const float minusInfinity = PhysicsEngine::GetMinusInfinity();
    WriteRow(0, {.linear1 = rowAxis_,
                 .angular1 = Math::Cross(arm1_, rowAxis_),
                 .linear2 = -rowAxis_,
                 .angular2 = -Math::Cross(arm2_, rowAxis_),
                 .bias = d.Dot(rowAxis_) * axisFactor,
                 .softness = axisSoftness,
                 .lowerBound = minusInfinity,
                 .upperBound = plusInfinity});
    // The perpendicular row always stays rigid, so a spring only lets the anchors part along the
    // axis.
    WriteRow(1, {.linear1 = rowPerpendicular_,
                 .angular1 = Math::Cross(arm1_, rowPerpendicular_),
                 .linear2 = -rowPerpendicular_,
                 .angular2 = -Math::Cross(arm2_, rowPerpendicular_),
                 .bias = k * d.Dot(rowPerpendicular_),
                 .softness = 0.0f,
                 .lowerBound = minusInfinity,
                 .upperBound = plusInfinity});
    if (limit != Limit::kNone) {
        // Each side clamps the row's value to one sign (at most 0 below the limit, at least 0
        // above it), so the limit row acts only one way.
        const float bias = k * limitError * Math::kDegreesToRadians;
        if (limit == Limit::kBelow)
            WriteRow(2, RelativeRotationRow(bias, minusInfinity, 0.0f));
        else
            WriteRow(2, RelativeRotationRow(bias, 0.0f, plusInfinity));
    }
    // Kept as the stream shows it after a solve.
    arm1_ = d;
}

bool JointNail::HasValidValues() const
{
    return Joint::HasValidValues()
           && AreFinite(rowAxis_, rowPerpendicular_, localAxis_, axis_, stiffness_, damping_, angleLimit_,
                        localAnchor1_, localAnchor2_, anchor1_, anchor2_, arm1_, arm2_, referenceAngle_);
}

// This order is the stream format; Read lists the same fields in the same order.
void JointNail::Write(Core::File& file)
{
    Joint::Write(file);
    for (const Math::Vector2D* v : {&rowAxis_, &rowPerpendicular_, &localAxis_, &axis_})
        Math::WriteVector2D(file, *v);
    file.WriteFloat(stiffness_);
    file.WriteFloat(damping_);
    file.WriteFloat(angleLimit_);
    for (const Math::Vector2D* v : {&localAnchor1_, &localAnchor2_, &anchor1_, &anchor2_, &arm1_, &arm2_})
        Math::WriteVector2D(file, *v);
    file.WriteFloat(referenceAngle_);
}

void JointNail::Read(Core::File& file)
{
    Joint::Read(file);
    for (Math::Vector2D* v : {&rowAxis_, &rowPerpendicular_, &localAxis_, &axis_})
        Math::ReadVector2D(file, *v);
    file.ReadFloat(stiffness_);
    file.ReadFloat(damping_);
    file.ReadFloat(angleLimit_);
    for (Math::Vector2D* v : {&localAnchor1_, &localAnchor2_, &anchor1_, &anchor2_, &arm1_, &arm2_})
        Math::ReadVector2D(file, *v);
    file.ReadFloat(referenceAngle_);
    // Any non-finite value read here fails the file, on top of the base joint's checks.
    if (!HasValidValues())
        file.MarkFailed();
}

} // namespace Physics2D
