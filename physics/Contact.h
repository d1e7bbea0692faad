#pragma once

#include "physics/FiniteValues.h"
#include "physics/Joint.h"

namespace Physics2D {

// One collision point between two bodies: a normal row that can only push and
// a friction row bounded by the normal row's value.
class Contact : public Joint
{
    KEL_CLASS(Contact, "Physics2D::Contact")

public:
    Contact();
    // The reference positions are the bodies' positions when the collision was
    // found; the normal is normalised.
    Contact(const Math::Vector2D& point, const Math::Vector2D& normal, const Math::Vector2D& referencePosition1,
            const Math::Vector2D& referencePosition2, float penetration, float restitution, float friction,
            bool pairFlag);

    void PushToScript(lua_State* state) override;

    // Measures how far each body has moved since the collision was found.
    void Initialize() override;
    // The normal row asks for the restitution's bounce, or in the
    // post-collision solve for the removal of the penetration.
    void BuildRows() override;
    // The depth along the normal by which the bodies' rows points overlap now,
    // 0 when they have moved apart.
    float MeasurePenetration();

    // The setters keep the value they had for one that is not finite.
    void SetReferencePosition1(const Math::Vector2D& position) { StoreIfFinite(referencePosition1_, position); }
    void SetReferencePosition2(const Math::Vector2D& position) { StoreIfFinite(referencePosition2_, position); }
    const Math::Vector2D& GetDisplacement1() const { return displacement1_; }
    const Math::Vector2D& GetDisplacement2() const { return displacement2_; }
    float GetPenetration() const { return penetration_; }
    void SetPenetration(float penetration) { StoreIfFinite(penetration_, penetration); }
    const Math::Vector2D& GetNormal() const { return normal_; }
    const Math::Vector2D& GetPoint() const { return point_; }
    const Math::Vector2D& GetReferencePosition1() const { return referencePosition1_; }
    const Math::Vector2D& GetReferencePosition2() const { return referencePosition2_; }
    float GetRestitution() const { return restitution_; }
    float GetFriction() const { return friction_; }
    // Set for a contact between two moving objects.
    bool GetPairFlag() const { return pairFlag_; }
    // Set once the engine's merge has kept the contact for a further frame;
    // working state of the engine, not streamed.
    bool IsRetained() const { return retained_; }
    void SetRetained() { retained_ = true; }

    bool HasValidValues() const override;

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

private:
    Math::Vector2D point_;
    Math::Vector2D normal_;
    Math::Vector2D tangent_;
    Math::Vector2D referencePosition1_;
    Math::Vector2D referencePosition2_;
    Math::Vector2D displacement1_;
    Math::Vector2D displacement2_;
    Math::Vector2D separationAtRows_;
    Math::Vector2D separationNow_;
    Math::Vector2D localPoint1_;
    Math::Vector2D localPoint2_;
    Math::Vector2D pointOnBody1_;
    Math::Vector2D pointOnBody2_;
    Math::Vector2D worldPoint1_;
    Math::Vector2D worldPoint2_;
    Math::Vector2D arm1_;
    Math::Vector2D arm2_;
    float penetration_ = 0.0f;
    float restitution_ = 0.0f;
    float friction_ = 0.0f;
    bool pairFlag_ = false;
    bool retained_ = false;
};

} // namespace Physics2D
