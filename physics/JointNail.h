#pragma once

#include "physics/FiniteValues.h"
#include "physics/Joint.h"

namespace Physics2D {

// Pins two bodies together at one world point, with an optional limit on their
// relative rotation and an optional spring along its axis.
class JointNail : public Joint
{
    KEL_CLASS(JointNail, "Physics2D::JointNail")

public:
    JointNail();
    // The anchor is a world point shared by both bodies.
    JointNail(const Math::Vector2D& point, float errorReduction);

    void PushToScript(lua_State* state) override;

    // Two rows, plus the limit row while the relative rotation is outside the limit.
    void Initialize() override;
    void CountRows() override;
    void BuildRows() override;

    // The setters keep the value they had for one that is not finite.
    // The rotation limit in degrees on each side; 360 leaves it free.
    void SetAngleLimit(float degrees) { StoreIfFinite(angleLimit_, degrees); }
    float GetAngleLimit() const { return angleLimit_; }
    // Body 1's anchor in the world: the nail point until the first solve.
    const Math::Vector2D& GetAnchor() const { return anchor1_; }
    // A stiffness other than 0 makes the axis row a spring, with this damping.
    void SetStiffness(float stiffness) { StoreIfFinite(stiffness_, stiffness); }
    void SetDamping(float damping) { StoreIfFinite(damping_, damping); }

    bool HasValidValues() const override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    // Which side of the limit the relative rotation is on.
    enum class Limit
    {
        kNone,
        kBelow,
        kAbove,
    };
    // The relative rotation since Initialize, reduced to (-360, 360) degrees.
    float GetAngleError() const;
    Limit GetLimit(float angleError) const;

    Math::Vector2D rowAxis_;
    Math::Vector2D rowPerpendicular_;
    Math::Vector2D localAxis_;
    Math::Vector2D axis_;
    float stiffness_ = 0.0f;
    float damping_ = 0.0f;
    float angleLimit_ = 0.0f;
    Math::Vector2D localAnchor1_;
    Math::Vector2D localAnchor2_;
    Math::Vector2D anchor1_;
    Math::Vector2D anchor2_;
    Math::Vector2D arm1_;
    Math::Vector2D arm2_;
    float referenceAngle_ = 0.0f;
};

} // namespace Physics2D
