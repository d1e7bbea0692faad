/*
 * The base for constraints between two bodies. Each kind fills a fixed number of rows through
 * WriteRow, in a packed layout of Jacobian, bias, softness and bounds that the solver reads. It
 * also streams the joint's type, row counts, flags, the engine-wide solver mode and both body
 * references.
 */
#include "physics/Joint.h"

#include "core/File.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>

namespace Physics2D {

// The error reduction is clamped to the range 0 to 1; for example, 1.5 becomes 1.
Joint::Joint(Type type, std::int32_t fixedRowCount, float errorReduction)
    : jointType_(type)
    , fixedRowCount_(fixedRowCount)
    , errorReduction_(std::clamp(errorReduction, 0.0f, 1.0f))
    , isContact_(type == kContact)
{
}

void Joint::SetBodies(RigidBody* body1, RigidBody* body2)
{
    body1_ = body1;
    body2_ = body2;
}

void Joint::WriteRow(int row, const Row& values)
{
    // Row k starts at k times kJacobianWidth. Entries 0 to 2 hold body 1's linear x, y and angular
    // terms; entries 3 to 5 hold body 2's.
    float* j = rows_.jacobian + row * kJacobianWidth;
    j[0] = values.linear1.x;
    j[1] = values.linear1.y;
    j[2] = values.angular1;
    j[3] = values.linear2.x;
    j[4] = values.linear2.y;
    j[5] = values.angular2;
    rows_.bias[row] = values.bias;
    rows_.softness[row] = values.softness;
    rows_.lowerBound[row] = values.lowerBound;
    rows_.upperBound[row] = values.upperBound;
}

Joint::Row Joint::RelativeRotationRow(float bias, float lowerBound, float upperBound)
{
    // Constrains only the difference between the angular velocities, with opposite angular signs
    // for the two bodies and no linear terms.
    return {.linear1 = {},
            .angular1 = 1.0f,
            .linear2 = {},
            .angular2 = -1.0f,
            .bias = bias,
            .softness = 0.0f,
            .lowerBound = lowerBound,
            .upperBound = upperBound};
}

bool Joint::IsAttachedToStatic() const
{
    const RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    // True if either body is the engine's single static body.
    return body1_.Get() == staticBody || body2_.Get() == staticBody;
}

bool Joint::HasValidValues() const
{
    return errorReduction_ >= 0.0f && errorReduction_ <= 1.0f;
}

float Joint::GetRelativeAngle() const
{
    // Body 2's orientation minus body 1's.
    return body2_->GetOrientation() - body1_->GetOrientation();
}

void Joint::Write(Core::File& file)
{
    file.WriteUInt32(static_cast<std::uint32_t>(jointType_));
    file.WriteUInt32(static_cast<std::uint32_t>(fixedRowCount_));
    file.WriteUInt32(static_cast<std::uint32_t>(stepRowCount_));
    file.WriteBool(active_);
    file.WriteFloat(errorReduction_);
    // The solver mode belongs to the engine, but each joint writes a copy of it.
    file.WriteByte(PhysicsEngine::GetSolverModeFlag());
    file.WriteBool(isContact_);
    file.WriteObject(body1_.Get());
    file.WriteObject(body2_.Get());
}

void Joint::Read(Core::File& file)
{
    std::uint32_t type = 0;
    std::uint32_t fixedRowCount = 0;
    std::uint32_t stepRowCount = 0;
    std::uint8_t solverMode = 0;
    if (!file.ReadUInt32(type) || !file.ReadUInt32(fixedRowCount) || !file.ReadUInt32(stepRowCount)
        || !file.ReadBool(active_) || !file.ReadFloat(errorReduction_) || !file.ReadByte(solverMode)
        || !file.ReadBool(isContact_))
        return;
    RigidBody* body1 = file.ReadObjectAs<RigidBody>();
    RigidBody* body2 = file.ReadObjectAs<RigidBody>();
    if (file.HasFailed())
        return;
    // BuildRows writes the kind's rows whatever the stream says, so the count
    // it reserves must be the kind's.
    if (!body1 || !body2 || fixedRowCount != static_cast<std::uint32_t>(fixedRowCount_) || solverMode > 1) {
        file.MarkFailed();
        return;
    }
    jointType_ = static_cast<std::int32_t>(type);
    stepRowCount_ = static_cast<std::int32_t>(stepRowCount);
    // Sets the engine-wide mode, so the last joint read decides the mode for all joints.
    PhysicsEngine::SetSolverModeFlag(solverMode);
    body1_ = body1;
    body2_ = body2;
}

} // namespace Physics2D
