/*
 * Dumps a built level as text: the objects of its object layer, the physics engine's joints, each
 * layer's static collision shapes, and a line of counts. LevelObjects gathers the objects, and
 * both WriteLevelDump and CountLevel walk that list. BodyOf looks each object's rigid body up in
 * the current physics engine, so the engines read must be those of the game that built the level.
 * Joints refer back to objects by the one-based creation numbers that WriteObject prints first on
 * each row.
 */
#include "tools/leveldump/LevelDump.h"

#include "collision/CollisionEngine.h"
#include "collision/DynamicObject.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/app/MyLevelFactory.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"
#include "physics/PhysicsEngine.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Layer 1 of every level holds its objects.
constexpr unsigned kObjectLayer = 1;
// Only the first three layers get a collision line, or fewer when the level has fewer layers.
constexpr unsigned kLayersCount = 3;

std::string Number(float value)
{
    char buffer[64];
    // Fixed format with no precision writes the shortest digits that read back to the same float,
    // so 0.5f prints as 0.5. The largest float in fixed form is about 40 characters, within the
    // buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

std::string Flag(bool value)
{
    return value ? "true" : "false";
}

// What follows the last backslash.
std::string BaseName(const std::string& path)
{
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // returned.
    return path.substr(path.find_last_of('\\') + 1);
}

std::string Escaped(const std::string& text)
{
    // Escaping keeps tabs, newlines and quotes inside object text from splitting the tab-separated
    // row.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Physics2D::RigidBody* BodyOf(const Kelvane::GameObject& object)
{
    // Physics id 0 means no body, and with no current physics engine nothing is looked up, so both
    // cases give nullptr.
    const Physics2D::PhysicsEngine* physics = Kelvane::CurrentPhysicsEngine();
    return object.GetPhysicsId() != 0 && physics
               ? physics->GetRigidBody(static_cast<std::int32_t>(object.GetPhysicsId()))
               : nullptr;
}

// "G" per gravity force and "D" per drag force, in slot order.
std::string Forces(Physics2D::RigidBody& body)
{
    std::string forces;
    // Empty slots and forces of other kinds add nothing. For example, slots holding gravity,
    // nothing and drag give "GD".
    for (const auto& force : body.GetForces().GetSlots()) {
        if (force && force->GetKind() == Physics2D::Force::kGravity)
            forces += 'G';
        else if (force && force->GetKind() == Physics2D::Force::kDrag)
            forces += 'D';
    }
    return forces;
}

// The resource a row named: font, sound file or image.
std::string Resource(const Kelvane::GameObject& object)
{
    if (const auto* text = dynamic_cast<const Kelvane::Text*>(&object)) {
        const auto& font = text->GetRenderText()->GetFont();
        // A text whose font did not load shows "-".
        return font ? BaseName(font->GetPath()) : "-";
    }
    if (const auto* sound = dynamic_cast<const Kelvane::Sound*>(&object))
        return sound->GetFileName().empty() ? "-" : BaseName(sound->GetFileName());
    if (const auto* sprite = dynamic_cast<const Kelvane::Sprite*>(&object))
        return sprite->GetCurrentAnimationName();
    return "-";
}

void WriteObject(std::ostream& out, unsigned number, const Kelvane::GameObject& object)
{
    const auto* text = dynamic_cast<const Kelvane::Text*>(&object);
    const auto* sound = dynamic_cast<const Kelvane::Sound*>(&object);
    const auto* sprite = dynamic_cast<const Kelvane::Sprite*>(&object);
    // Columns: number, class, name, resource, text, position x and y, rotation, scale x and y,
    // centre x and y, z order, opacity, visible, and the sprite's collision actor index.
    out << number << '\t' << object.GetClassName() << '\t' << object.GetName() << '\t' << Resource(object) << '\t'
        << (text ? Escaped(text->GetText()) : "-") << '\t' << Number(object.GetPositionX()) << '\t'
        << Number(object.GetPositionY()) << '\t' << Number(object.GetRotationAngle()) << '\t'
        << Number(object.GetScaleX()) << '\t' << Number(object.GetScaleY()) << '\t'
        << Number(object.GetCenter().x) << '\t' << Number(object.GetCenter().y) << '\t'
        << Number(object.GetZOrder()) << '\t' << Number(object.GetOpacity()) << '\t' << Flag(object.GetVisible())
        << '\t' << (sprite ? std::to_string(sprite->GetCollisionActorIndex()) : "-");

    // The collision group is type as an integer, thickness and update-on-idle. A single "-"
    // replaces all three, so rows without a collision object have fewer columns.
    if (const Collision2D::DynamicObject* collision = object.GetCollisionObject())
        out << '\t' << int(collision->GetCollisionType()) << '\t' << Number(collision->GetCollisionThickness())
            << '\t' << Flag(collision->GetUpdateOnIdle());
    else
        out << "\t-";

    if (Physics2D::RigidBody* body = BodyOf(object)) {
        const Physics2D::MassProperties& mass = body->GetMassProperties();
        Math::Vector2D velocity;
        float angularVelocity = 0.0f;
        // Velocities are read through the object, not the body found above.
        object.GetVelocity(velocity);
        object.GetAngularVelocity(angularVelocity);
        const std::string forces = Forces(*body);
        out << '\t' << Number(mass.GetMass()) << '\t' << Number(mass.GetInertia()) << '\t'
            << body->GetIntegratorKind() << '\t' << (forces.empty() ? "-" : forces) << '\t' << Number(velocity.x)
            << '\t' << Number(velocity.y) << '\t' << Number(angularVelocity);
    } else {
        out << "\t-";
    }

    if (sound)
        out << '\t' << Number(sound->GetVolume()) << '\t' << Flag(sound->GetLooping()) << '\t'
            << Flag(sound->IsPlaying());
    else
        out << "\t-";
    out << '\n';
}

// The creation number of the object whose body this is; 0 for the world.
unsigned NumberOfBody(const std::vector<Kelvane::GameObject*>& objects, const Physics2D::RigidBody* body)
{
    for (unsigned i = 0; i < objects.size(); ++i) {
        // A null body matches no object and gives 0, the world. Otherwise every object's body is
        // looked up again for each joint end.
        if (body && BodyOf(*objects[i]) == body)
            return i + 1;
    }
    return 0;
}

void WriteJoint(std::ostream& out, const std::vector<Kelvane::GameObject*>& objects, const Physics2D::Joint& joint)
{
    // Nails print their anchor and sliders their world axis. Other joints print their class name
    // and two dashes, keeping the same number of columns.
    if (const auto* nail = dynamic_cast<const Physics2D::JointNail*>(&joint))
        out << "nail\t" << Number(nail->GetAnchor().x) << '\t' << Number(nail->GetAnchor().y);
    else if (const auto* slider = dynamic_cast<const Physics2D::JointSlider*>(&joint))
        out << "slider\t" << Number(slider->GetWorldAxis().x) << '\t' << Number(slider->GetWorldAxis().y);
    else
        out << joint.GetClassName() << "\t-\t-";
    // Each joint end is printed as the creation number of its object, or 0.
    out << '\t' << NumberOfBody(objects, joint.GetBody1()) << '\t' << NumberOfBody(objects, joint.GetBody2()) << '\n';
}

// Slot 0 of a collision layer's tables holds no shape.
int StaticShapes(std::int32_t slots)
{
    // For example, 5 slots hold 4 shapes. A layer with no slots gives 0 rather than -1.
    return std::max(slots - 1, 0);
}

} // namespace

std::vector<Kelvane::GameObject*> LevelObjects(const Kelvane::Level& level)
{
    std::vector<Kelvane::GameObject*> objects;
    // A level with fewer than two layers has no object layer, and yields an empty list.
    if (const Kelvane::Layer* layer = level.GetLayersCount() > kObjectLayer ? level.GetLayer(kObjectLayer) : nullptr) {
        layer->GetGameObjects(objects);
        // Queued objects are appended after the attached ones.
        layer->GetQueuedGameObjects(objects);
    }
    return objects;
}

LevelCounts CountLevel(const Kelvane::Level& level)
{
    LevelCounts counts;
    for (const Kelvane::GameObject* object : LevelObjects(level)) {
        ++counts.objects;
        // Each test adds 0 or 1, and one object can count toward several kinds.
        counts.texts += dynamic_cast<const Kelvane::Text*>(object) != nullptr;
        counts.sounds += dynamic_cast<const Kelvane::Sound*>(object) != nullptr;
        counts.sprites += dynamic_cast<const Kelvane::Sprite*>(object) != nullptr;
        counts.collisionObjects += object->GetCollisionObject() != nullptr;
        // Only an exact, case-sensitive match of the name counts.
        counts.checkPoints += object->GetName() == "checkPoint";
        if (Physics2D::RigidBody* body = BodyOf(*object)) {
            ++counts.bodies;
            const std::string forces = Forces(*body);
            // The force string from Forces is counted per letter, so "GGD" adds 2 gravity and 1
            // drag.
            counts.gravityForces += static_cast<int>(std::ranges::count(forces, 'G'));
            counts.dragForces += static_cast<int>(std::ranges::count(forces, 'D'));
        }
    }
    if (const Physics2D::PhysicsEngine* physics = Kelvane::CurrentPhysicsEngine())
        counts.joints = static_cast<int>(physics->GetJoints().size());
    return counts;
}

void WriteLevelDump(std::ostream& out, const Kelvane::Level& level, unsigned index)
{
    const std::vector<Kelvane::GameObject*> objects = LevelObjects(level);
    for (unsigned i = 0; i < objects.size(); ++i)
        WriteObject(out, i + 1, *objects[i]);
    if (const Physics2D::PhysicsEngine* physics = Kelvane::CurrentPhysicsEngine()) {
        for (const auto& joint : physics->GetJoints())
            WriteJoint(out, objects, *joint);
    }
    const Collision2D::CollisionEngine* collision = Kelvane::CurrentCollisionEngine();
    for (unsigned layer = 0; layer < kLayersCount && layer < level.GetLayersCount(); ++layer) {
        const Collision2D::CollisionLayer* shapes =
            collision ? collision->GetLayer(level.GetLayer(layer)->GetCollisionId()) : nullptr;
        // Each line holds the layer name, the level's collision file for that layer, and its
        // segment and circle counts. Both counts are 0 when there is no collision engine or layer.
        out << "layer" << layer << '\t' << MyLevelFactory::LevelCollisionPath(index, layer) << '\t'
            << (shapes ? StaticShapes(shapes->GetLineSegmentsNumber()) : 0) << '\t'
            << (shapes ? StaticShapes(shapes->GetCirclesNumber()) : 0) << '\n';
    }
    out << CountLevel(level) << '\n';
}

std::ostream& operator<<(std::ostream& out, const LevelCounts& counts)
{
    // Writes one line of labelled counts, separated by tabs, with no trailing newline.
    return out << "texts " << counts.texts << "\tsounds " << counts.sounds << "\tsprites " << counts.sprites
               << "\tobjects " << counts.objects << "\tjoints " << counts.joints << "\tcollision objects "
               << counts.collisionObjects << "\tbodies " << counts.bodies << "\tgravity " << counts.gravityForces
               << "\tdrag " << counts.dragForces << "\tcheckPoint " << counts.checkPoints;
}
