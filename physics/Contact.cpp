/*
 * Turns one detected collision into two solver rows for a pair of bodies. Initialize records how
 * far each body has moved since the collision was found. BuildRows then shifts the contact point
 * by those moves, fills the normal and friction rows, and keeps each point in body coordinates.
 * MeasurePenetration maps those kept points through the bodies' current matrices to measure the
 * overlap that remains. The calls must come in that order, because each one reads what the one
 * before it stored.
 */
#include "physics/Contact.h"

#include "core/File.h"
#include "math/Trigonometry.h"
#include "physics/FiniteValues.h"
#include "physics/PhysicsConstants.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <cmath>

namespace Physics2D {

namespace {
// The friction row's bound follows the normal row, the contact's first.
constexpr std::int32_t kNormalRow = 0;
} // namespace

// The contact made when reading from a stream: two fixed rows and no error reduction, the same as
// the full constructor.
Contact::Contact()
    : Joint(kContact, 2, 0.0f)
{
}

Contact::Contact(const Math::Vector2D& point, const Math::Vector2D& normal,
                 const Math::Vector2D& referencePosition1, const Math::Vector2D& referencePosition2,
                 float penetration, float restitution, float friction, bool pairFlag)
    : Joint(kContact, 2, 0.0f)
    , point_(point)
    , normal_(normal)
    , referencePosition1_(referencePosition1)
    , referencePosition2_(referencePosition2)
    , penetration_(penetration)
    , restitution_(restitution)
    , friction_(friction)
    , pairFlag_(pairFlag)
{
    normal_.Normalize();
    // The normal turned a quarter turn anticlockwise; for example, a normal of (0, 1) gives a
    // tangent of (-1, 0).
    tangent_ = {-normal_.y, normal_.x};
}

void Contact::Initialize()
{
    // Both bodies must already be set. BuildRows adds these offsets to the contact point.
    displacement1_ = GetBody1()->GetPosition() - referencePosition1_;
    displacement2_ = GetBody2()->GetPosition() - referencePosition2_;
}

void Contact::BuildRows()
{
    const RigidBody& body1 = *GetBody1();
    const RigidBody& body2 = *GetBody2();
    // Each body's copy of the point follows only that body's translation since detection; any
    // rotation since then is not applied.
    pointOnBody1_ = point_ + displacement1_;
    pointOnBody2_ = point_ + displacement2_;
    arm1_ = pointOnBody1_ - body1.GetCenterOfMass();
    arm2_ = pointOnBody2_ - body2.GetCenterOfMass();
    // Kept in body coordinates so that MeasurePenetration can follow each point through later
    // motion.
    localPoint1_ = body1.GetInverseMatrix().TransformPoint(pointOnBody1_);
    localPoint2_ = body2.GetInverseMatrix().TransformPoint(pointOnBody2_);

    Row normal{.linear1 = normal_,
               .angular1 = Math::Cross(arm1_, normal_),
               .linear2 = -normal_,
               .angular2 = -Math::Cross(arm2_, normal_),
               .bias = 0.0f,
               .softness = 0.0f,
               .lowerBound = 0.0f,
               .upperBound = PhysicsEngine::GetPlusInfinity()};
    // In the nonzero mode, a position bias removes only the penetration beyond the slop: 0.02
    // beyond it at an inverse step of 60 asks for 1.2.
    if (PhysicsEngine::GetSolverModeFlag() != 0) {
        normal.bias = PhysicsEngine::GetSimulationInverseStep() * std::max(penetration_ - kContactSlop, 0.0f);
    } else {
        // The relative velocity along the normal at the contact. Angular velocities are in degrees
        // per second and are converted to radians here.
        const float closing = normal_.Dot(body1.GetVelocity())
                            + body1.GetAngularVelocity() * normal.angular1 * Math::kDegreesToRadians
                            - normal_.Dot(body2.GetVelocity())
                            + body2.GetAngularVelocity() * normal.angular2 * Math::kDegreesToRadians;
        // Only a closing speed beyond the threshold, scaled by the engine's scale, bounces. A
        // closing speed of -4 with restitution 0.5 gives a bias of 2; a slower impact gets no
        // bias.
        const bool bounces = closing < -kRestitutionThreshold * PhysicsEngine::GetScale();
        normal.bias = bounces ? -restitution_ * closing : 0.0f;
    }
    WriteRow(0, normal);
    // The friction row along the tangent, bounded by plus and minus the raw friction value.
    WriteRow(1, {.linear1 = tangent_,
                 .angular1 = Math::Cross(arm1_, tangent_),
                 .linear2 = -tangent_,
                 .angular2 = -Math::Cross(arm2_, tangent_),
                 .bias = 0.0f,
                 .softness = 0.0f,
                 .lowerBound = -friction_,
                 .upperBound = friction_});
    // The record links this row to row 0 through the absolute friction value, so the sign of
    // friction_ does not matter here.
    RowRecord& friction = GetRowRecord(1);
    friction.dependentRow = kNormalRow;
    friction.coefficient = std::fabs(friction_);
}

float Contact::MeasurePenetration()
{
    // Needs the local points that BuildRows stored.
    worldPoint1_ = GetBody1()->GetMatrix().TransformPoint(localPoint1_);
    worldPoint2_ = GetBody2()->GetMatrix().TransformPoint(localPoint2_);
    separationNow_ = worldPoint2_ - worldPoint1_;
    separationAtRows_ = pointOnBody2_ - pointOnBody1_;
    // If the two points have passed through each other, the separation reverses. A dot product of
    // 0 or less, or NaN, then gives 0.
    if (!(separationAtRows_.Dot(separationNow_) > 0.0f))
        return 0.0f;
    // The overlap along the normal. A separation now of (0, 0.05) with normal (0, 1) gives 0.05; a
    // negative depth becomes 0.
    const float depth = separationNow_.Dot(normal_);
    return depth < 0.0f ? 0.0f : depth;
}

bool Contact::HasValidValues() const
{
    // Every stored vector and scalar must be finite, on top of the base joint's checks.
    return Joint::HasValidValues()
           && AreFinite(point_, normal_, tangent_, referencePosition1_, referencePosition2_, displacement1_,
                        displacement2_, separationAtRows_, separationNow_, localPoint1_, localPoint2_, pointOnBody1_,
                        pointOnBody2_, worldPoint1_, worldPoint2_, arm1_, arm2_, penetration_, restitution_, friction_);
}

void Contact::Write(Core::File& file)
{
    // The field order must match Read exactly; the reserved vector and words hold their places in
    // the layout.
    Joint::Write(file);
    // The reserved vector and words are always written as 0.
    Math::Vector2D reserved;
    for (const Math::Vector2D* v : {&point_, &normal_, &tangent_, &referencePosition1_, &referencePosition2_,
                                    &displacement1_, &displacement2_, &separationAtRows_, &separationNow_, &reserved})
        Math::WriteVector2D(file, *v);
    file.WriteUInt32(0);
    file.WriteUInt32(0);
    for (const Math::Vector2D* v : {&localPoint1_, &localPoint2_, &pointOnBody1_, &pointOnBody2_, &worldPoint1_,
                                    &worldPoint2_, &arm1_, &arm2_})
        Math::WriteVector2D(file, *v);
    file.WriteFloat(penetration_);
    file.WriteFloat(restitution_);
    file.WriteFloat(friction_);
    file.WriteBool(pairFlag_);
}

// Mirrors Write. Any non-finite field left by the stream fails the file.
void Contact::Read(Core::File& file)
{
    Joint::Read(file);
    Math::Vector2D reserved;
    for (Math::Vector2D* v : {&point_, &normal_, &tangent_, &referencePosition1_, &referencePosition2_,
                              &displacement1_, &displacement2_, &separationAtRows_, &separationNow_, &reserved})
        Math::ReadVector2D(file, *v);
    // Both reserved words are read and then dropped.
    std::uint32_t reservedWord = 0;
    file.ReadUInt32(reservedWord);
    file.ReadUInt32(reservedWord);
    for (Math::Vector2D* v : {&localPoint1_, &localPoint2_, &pointOnBody1_, &pointOnBody2_, &worldPoint1_,
                              &worldPoint2_, &arm1_, &arm2_})
        Math::ReadVector2D(file, *v);
    file.ReadFloat(penetration_);
    file.ReadFloat(restitution_);
    file.ReadFloat(friction_);
    file.ReadBool(pairFlag_);
    // The reserved vector is never used.
    if (!HasValidValues())
        file.MarkFailed();
}

} // namespace Physics2D
