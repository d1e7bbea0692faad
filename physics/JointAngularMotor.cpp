/*
 * Builds the motor's single relative-rotation row from its speed and force bound, and streams both
 * values after the base joint's fields. Read fails the file when either value is not finite.
 */
#include "physics/JointAngularMotor.h"

#include "core/File.h"
#include "physics/FiniteValues.h"

namespace Physics2D {

JointAngularMotor::JointAngularMotor()
    : Joint(kAngularMotor, 1, 0.0f)
{
}

JointAngularMotor::JointAngularMotor(float motorSpeed, float maxMotorForce)
    : Joint(kAngularMotor, 1, 0.0f)
    , motorSpeed_(motorSpeed)
    , maxMotorForce_(maxMotorForce)
{
}

void JointAngularMotor::BuildRows()
{
    // The bias carries the wanted speed, and the bounds clamp the row's value on both sides: with
    // maxMotorForce 5 it stays within [-5, 5].
    WriteRow(0, RelativeRotationRow(motorSpeed_, -maxMotorForce_, maxMotorForce_));
}

bool JointAngularMotor::HasValidValues() const
{
    return Joint::HasValidValues() && AreFinite(motorSpeed_, maxMotorForce_);
}

void JointAngularMotor::Write(Core::File& file)
{
    Joint::Write(file);
    file.WriteFloat(motorSpeed_);
    file.WriteFloat(maxMotorForce_);
}

void JointAngularMotor::Read(Core::File& file)
{
    Joint::Read(file);
    file.ReadFloat(motorSpeed_);
    file.ReadFloat(maxMotorForce_);
    if (!HasValidValues())
        file.MarkFailed();
}

} // namespace Physics2D
