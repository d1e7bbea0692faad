/*
 * Keeps a body's forces in slots whose indices stay fixed, so a script can remove a force by the
 * index it got back. AddForce binds each force to the body, and UpdateForces sums the evaluations
 * and drops expired forces. Removed slots go into a free queue and are reused. Read restores both
 * the slots and the queue, and commits them only after checking that they agree.
 */
#include "physics/Forces.h"

#include "core/File.h"

#include <algorithm>

namespace Physics2D {

std::int32_t Forces::AddForce(Force* force)
{
    if (!force)
        return -1;
    // Bound before it is stored, so the force's local point is already in this body's coordinates.
    force->Initialize(body_);
    if (!freeIndices_.IsEmpty()) {
        // Reuses the most recently emptied slot. For example, after removing slots 2 and then 5,
        // the next add returns 5.
        const std::int32_t index = freeIndices_.PopNewest();
        forces_[static_cast<std::size_t>(index)] = force;
        return index;
    }
    forces_.emplace_back(force);
    return static_cast<std::int32_t>(forces_.size() - 1);
}

bool Forces::RemoveForce(std::int32_t index)
{
    // A negative index becomes a large unsigned value and fails the bound check.
    const auto slot = static_cast<std::uint32_t>(index);
    if (slot >= forces_.size() || !forces_[slot])
        return false;
    // The slot becomes null instead of being erased, so the other indices stay valid.
    forces_[slot] = nullptr;
    freeIndices_.Push(index);
    return true;
}

bool Forces::RemoveAllForces()
{
    for (std::size_t slot = 0; slot < forces_.size(); ++slot) {
        if (forces_[slot])
            RemoveForce(static_cast<std::int32_t>(slot));
    }
    // Always succeeds; empty slots are skipped.
    return true;
}

void Forces::UpdateForces(float step, Math::Vector2D& force, float& torque)
{
    for (std::size_t slot = 0; slot < forces_.size(); ++slot) {
        Force* current = forces_[slot].Get();
        if (!current)
            continue;
        const bool alive = current->Update(step);
        // Added even when the force has just expired, so it counts in its final step.
        force += current->GetEvaluatedForce();
        torque += current->GetEvaluatedTorque();
        if (!alive)
            RemoveForce(static_cast<std::int32_t>(slot));
    }
}

void Forces::Write(Core::File& file) const
{
    // The queue comes first; Read expects exactly this order.
    freeIndices_.Write(file);
    file.WriteUInt32(static_cast<std::uint32_t>(forces_.size()));
    for (const auto& force : forces_)
        file.WriteObject(force.Get());
}

void Forces::Read(Core::File& file)
{
    FreeIndexQueue freeIndices;
    std::uint32_t count = 0;
    // Every slot takes at least its reference's flag byte.
    if (!freeIndices.Read(file) || !file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return;
    // The stream is read into locals, so a failure partway leaves the current forces untouched.
    std::vector<Core::SmartPointer<Force>> forces(count);
    for (auto& force : forces) {
        force = file.ReadObjectAs<Force>();
        if (file.HasFailed())
            return;
    }
    // A force already bound belongs to another body: bound to this one as
    // well, it could outlive the body it names.
    const bool shared =
        std::any_of(forces.begin(), forces.end(), [](const auto& force) { return force && force->GetBody(); });
    // Every free index must name a distinct null slot. Otherwise AddForce could overwrite a live
    // force.
    if (shared || !freeIndices.NamesEmptySlots(forces, 0)) {
        file.MarkFailed();
        return;
    }
    for (const auto& force : forces) {
        if (force)
            force->Rebind(body_);
    }
    forces_ = std::move(forces);
    freeIndices_ = std::move(freeIndices);
}

} // namespace Physics2D
