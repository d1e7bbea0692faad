#pragma once

#include "core/Object.h"
#include "math/Vector2D.h"

#include <cstdint>

namespace Physics2D {

class RigidBody;

// A force acting on one body, optionally for a limited time, evaluated once per
// engine update into a force vector and a torque that the body sums.
class Force : public Core::Object
{
public:
    enum Kind : std::int32_t
    {
        kConstant = 0,
        kGravity = 1,
        kDrag = 2,
    };

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    // Binds the force to a body: the application point is kept in body
    // coordinates from now on. Null unbinds it.
    void Initialize(RigidBody* body);
    // Binds a force read from a stream to its body again: the stored point in
    // body coordinates stays, so the next update goes on from the saved state.
    void Rebind(RigidBody* body) { body_ = body; }
    // Ages the force by step, moves its application point with the body and
    // evaluates it. False once the force has expired; a time to live of 0 or
    // less never expires.
    bool Update(float step);
    // The kind's force and torque for the current pose and velocities.
    virtual void Evaluate(float step) = 0;

    const Math::Vector2D& GetPosition() const { return position_; }
    // NaN and infinities are ignored by both setters and fail the stream.
    void SetPosition(const Math::Vector2D& position);
    const Math::Vector2D& GetVector() const { return vector_; }
    RigidBody* GetBody() const { return body_; }
    float GetTime() const { return time_; }
    float GetTimeToLive() const { return timeToLive_; }
    void SetTimeToLive(float timeToLive);
    const Math::Vector2D& GetEvaluatedForce() const { return evaluatedForce_; }
    float GetEvaluatedTorque() const { return evaluatedTorque_; }
    std::int32_t GetKind() const { return kind_; }

    void Write(Core::File& file) override;
    void Read(Core::File& file) override;

protected:
    Force(const Math::Vector2D& position, const Math::Vector2D& vector, float timeToLive, Kind kind);
    // The clone of every kind: the same point, vector, age, lifetime and own
    // fields, but no body and no evaluation yet.
    Force(const Force& source);
    Force& operator=(const Force&) = delete;

    // The arm from the body's centre of mass to the application point.
    const Math::Vector2D& GetArm() const { return arm_; }
    void SetEvaluation(const Math::Vector2D& force, float torque)
    {
        evaluatedForce_ = force;
        evaluatedTorque_ = torque;
    }

private:
    Math::Vector2D position_;
    Math::Vector2D vector_;
    // Not counted: the body owns its forces.
    RigidBody* body_ = nullptr;
    Math::Vector2D localPoint_;
    Math::Vector2D arm_;
    float time_ = 0.0f;
    float timeToLive_ = 0.0f;
    Math::Vector2D evaluatedForce_;
    float evaluatedTorque_ = 0.0f;
    // Informational only; not streamed.
    std::int32_t kind_ = kConstant;
};

} // namespace Physics2D
