#pragma once

#include "core/Base.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "physics/Force.h"
#include "physics/FreeIndexQueue.h"

#include <cstdint>
#include <vector>

namespace Physics2D {

class RigidBody;

// The forces of one body: slots that keep their index, with emptied slots
// reused newest first.
class Forces : public Core::Base
{
public:
    Forces() = default;
    // A body copies forces by cloning them, never by copying the container.
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    void SetBody(RigidBody* body) { body_ = body; }
    RigidBody* GetBody() const { return body_; }

    // Binds the force to the body and stores it in the most recently emptied
    // slot, else a new one. Its 0-based slot, or -1 for a null force.
    std::int32_t AddForce(Force* force);
    // False for an index past the slots or an empty slot.
    bool RemoveForce(std::int32_t index);
    bool RemoveAllForces();
    // Updates every force with the step and adds its evaluation to the sums;
    // an expiring force still contributes in its last step, then leaves.
    void UpdateForces(float step, Math::Vector2D& force, float& torque);

    // Slot k holds the force of index k, or null.
    const std::vector<Core::SmartPointer<Force>>& GetSlots() const { return forces_; }

    // The free slots, then u32 slot count and the slots as object references.
    void Write(Core::File& file) const;
    // Forces read are bound to the container's body, keeping their stored
    // points: without a body they would keep their last evaluation for ever.
    void Read(Core::File& file);

private:
    std::vector<Core::SmartPointer<Force>> forces_;
    FreeIndexQueue freeIndices_;
    // Not counted: the body owns the container.
    RigidBody* body_ = nullptr;
};

} // namespace Physics2D
