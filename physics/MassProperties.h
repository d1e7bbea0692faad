#pragma once

#include "math/Vector2D.h"

struct lua_State;

namespace Core {
class File;
namespace Script {
struct BindingTable;
}
}

namespace Physics2D {

// Mass, moment of inertia, their inverses and the centre of mass in body
// coordinates. The constructors and the mass and inertia setters keep each
// inverse at 1 / value, or 0 for a value of exactly 0 (immovable, unrotatable).
// A plain value: scripts get their own copies, which their collector frees.
class MassProperties
{
public:
    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Vector2D& centerOfMass) noexcept;
    // Copies mass, inertia and centre and recomputes both inverses.
    MassProperties(const MassProperties& other) noexcept;
    // Copies all five fields unchanged: a body's SetMassProperties takes them as given.
    MassProperties& operator=(const MassProperties& other) = default;

    lua_State* GetScriptState() const { return nullptr; }
    // Pushes a copy owned by the script.
    void PushToScript(lua_State* state) const;
    static const Core::Script::BindingTable& GetScriptTable();

    float GetMass() const { return mass_; }
    float GetInverseMass() const { return inverseMass_; }
    float GetInertia() const { return inertia_; }
    float GetInverseInertia() const { return inverseInertia_; }
    const Math::Vector2D& GetCenterOfMass() const { return centerOfMass_; }

    // A mass or inertia that is not finite or whose inverse is not (a tiny
    // denormal) leaves the value unchanged, as does a centre that is not finite:
    // the stream refuses them.
    static bool IsValidMassOrInertia(float value);
    void SetMass(float mass);
    void SetInertia(float inertia);
    void SetCenterOfMass(const Math::Vector2D& centerOfMass);

    // mass, inverse mass, inertia, inverse inertia, centre x, centre y.
    void Write(Core::File& file) const;
    // A value that is not finite fails the file.
    void Read(Core::File& file);

private:
    float mass_ = 0.0f;
    float inverseMass_ = 0.0f;
    float inertia_ = 0.0f;
    float inverseInertia_ = 0.0f;
    Math::Vector2D centerOfMass_;
};

} // namespace Physics2D
