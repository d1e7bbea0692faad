/*
 * Turns generated level definitions into game objects on layer 1. Each ObjectDef row is built as a
 * text, a sound or a sprite by its class, appended to createdObjects_ in row order, and given its
 * transforms. Sprites get a one-frame animation from the row's image, plus a collision object and
 * a physics body only when this machine simulates. Joints are built after all objects, because
 * they name bodies by 1-based position in createdObjects_. Resource paths sit under the game
 * directory's Resources folder.
 */
#include "game/app/LevelBuilder.h"

#include "collision/DynamicObject.h"
#include "framework/Game.h"
#include "framework/KelNet.h"
#include "framework/Layer.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "framework/Text.h"
#include "game/app/MyLevelFactory.h"
#include "game/common/DunehopClass.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/data/generated/CollisionActors.h"
#include "game/data/generated/LevelData.h"
#include "game/race/CheckPointClass.h"
#include "game/race/ElevatorClass.h"
#include "game/race/ElevatorTriggerClass.h"
#include "game/race/EndPointClass.h"
#include "game/race/PausedPropClass.h"
#include "game/race/RaceObjects.h"
#include "game/race/RotatingRampClass.h"
#include "game/race/SpeedUp.h"
#include "game/race/Wheel.h"
#include "game/race/ZoomClass.h"
#include "game/screens/LevelButtonClass.h"
#include "game/screens/SelectorClass.h"
#include "physics/DragForce.h"
#include "physics/JointNail.h"
#include "physics/JointSlider.h"
#include "physics/MassProperties.h"
#include "physics/PhysicsEngine.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What every level object shares.
constexpr float kSoundIntensity = 10.0f;
constexpr float kSoundPitch = 1.0f;
constexpr float kFrameDelay = 1.0f;
constexpr float kJointSoftness = 0.3f;
constexpr float kLinearDrag = 0.01f;
constexpr float kAngularDrag = 0.0f;
constexpr Math::Vector2D kOrigin{0.0f, 0.0f};

// The object of the row's class.
Kelvane::GameObject* Construct(const ObjectDef& row, const Kelvane::SpriteAnimationList& animations)
{
    // Sprite, and any class without its own case, ends up as a plain Kelvane::Sprite after the
    // switch.
    switch (row.cls) {
    case ObjectClass::Text:
        // Texts and sounds are passed an empty animation list by their callers.
        return new Kelvane::Text(row.text, LevelFontPath(row.resource));
    case ObjectClass::MountedText:
        return new MountedTextClass(row.text, LevelFontPath(row.resource));
    case ObjectClass::Sound:
        return new Kelvane::Sound(LevelSoundPath(row.resource), Kelvane::Sound::kNonPositional, kSoundIntensity,
                                  row.looping, 0.0f, false);
    case ObjectClass::CheckPoint:
        return new CheckPointClass(animations);
    case ObjectClass::EndPoint:
        return new EndPointClass(animations);
    case ObjectClass::SpeedUp:
        return new SpeedUp(animations);
    case ObjectClass::Wheel:
        return new Wheel(animations);
    case ObjectClass::Elevator:
        return new ElevatorClass(animations);
    case ObjectClass::ElevatorTrigger:
        return new ElevatorTriggerClass(animations);
    case ObjectClass::Zoom:
        return new ZoomClass(animations);
    case ObjectClass::Ball:
        return new BallClass(animations);
    case ObjectClass::RotatingPlatform:
        return new RotatingPlatformClass(animations);
    case ObjectClass::RotatingRamp:
        return new RotatingRampClass(animations);
    case ObjectClass::HangingBlock:
        return new HangingBlockClass(animations);
    case ObjectClass::MountedSprite:
        return new MountedSpriteClass(animations);
    case ObjectClass::LevelButton:
        return new LevelButtonClass(animations);
    case ObjectClass::Selector:
        return new SelectorClass(animations);
    case ObjectClass::Sprite:
        break;
    }
    return new Kelvane::Sprite(animations);
}

// The sprite's moving collision object, bound to the actor of its image.
void AddCollisionObject(Kelvane::Sprite& sprite, const ObjectDef& row, Collision2D::CollisionActor* actor,
                        const Kelvane::Layer& layer)
{
    auto object = std::make_unique<Collision2D::DynamicObject>();
    object->AddCollisionData(actor, 0, 0);
    object->SetCollisionType(static_cast<std::uint8_t>(row.collision));
    object->SetCollisionThickness(row.thickness);
    object->SetBoundingRectangleCheckingTileMap(true);
    object->SetZCollision(0);
    object->SetCanCollid(0, true);
    object->SetUpdateOnIdle(row.idle);
    // The sprite takes the object only when AddCollision succeeds; otherwise the unique_ptr
    // deletes it on return.
    if (sprite.AddCollision(object.get(), layer.GetCollisionId()))
        object.release();
}

// The body where the sprite stands, with its forces and start velocities.
void AddBody(Kelvane::Sprite& sprite, const ObjectDef& row)
{
    // Replaces the row's centre that BuildSprite set earlier with the origin, matching the centre
    // given to the mass properties.
    sprite.SetCenter(kOrigin);
    sprite.AddPhysicalProperties(Physics2D::MassProperties(row.mass, row.inertia, kOrigin), row.solver);
    if (row.gravity)
        sprite.AddForce(NewGravityForce());
    if (row.drag)
        sprite.AddForce(new Physics2D::DragForce(kLinearDrag, kAngularDrag));
    sprite.SetVelocity(Math::Vector2D(row.vx, row.vy));
    sprite.SetAngularVelocity(row.angvel);
}

} // namespace

std::string LevelFontPath(const std::string& font)
{
    // The font name serves as both folder and file: "Arial" gives
    // <dir>\Resources\Fonts\Arial\Arial.
    return Kelvane::Game::GetDirectory() + "\\Resources\\Fonts\\" + font + "\\" + font;
}

std::string LevelSoundPath(const std::string& file)
{
    return Kelvane::Game::GetDirectory() + "\\Resources\\Sounds\\" + file;
}

std::string LevelImagePath(const std::string& image)
{
    // ".png" is appended, so rows name images without an extension.
    return Kelvane::Game::GetDirectory() + "\\Resources\\Animations\\" + image + ".png";
}

void MyLevelFactory::BuildLevelObjects(unsigned index)
{
    // at() throws std::out_of_range for an index past the table.
    BuildLevelObjects(*kLevels.at(index));
}

void MyLevelFactory::BuildLevelObjects(const LevelDef& level)
{
    // Cleared for each level, so joint numbers count from this level's first object.
    createdObjects_.clear();
    for (const ObjectDef& row : level.objects)
        GetLayer1()->AddGameObject(BuildObject(row), false, nullptr);
    if (IsSimulating()) {
        for (const JointDef& joint : level.joints)
            BuildJoint(joint);
    }
    // Level collision is loaded whether or not this machine simulates.
    LoadLevelCollision(level.index, 1);
}

bool MyLevelFactory::IsSimulating() const
{
    const Kelvane::KelNet* network = GetGame()->GetNetworkEngine();
    // True in single player or on the server; a network client builds objects without collision
    // objects, bodies or joints.
    return !network->IsNetworkGame() || network->IsServer();
}

Kelvane::GameObject* MyLevelFactory::BuildObject(const ObjectDef& row)
{
    switch (KindOf(row.cls)) {
    case ObjectKind::Text:
        return BuildText(row);
    case ObjectKind::Sound:
        return BuildSound(row);
    case ObjectKind::Sprite:
        break;
    }
    return BuildSprite(row);
}

Kelvane::GameObject* MyLevelFactory::BuildText(const ObjectDef& row)
{
    Kelvane::GameObject* text = Construct(row, {});
    createdObjects_.push_back(text);
    text->SetName(row.name);
    text->SetPosition(Math::Vector2D(row.x, row.y));
    text->SetLifeTime(0.0f);
    text->SetVisible(row.visible);
    text->SetRotationAngle(row.rot);
    text->SetScale(row.sx, row.sy);
    text->SetCenter(Math::Vector2D(row.cx, row.cy));
    text->SetOpacity(row.opacity);
    text->SetZOrder(row.z);
    return text;
}

Kelvane::GameObject* MyLevelFactory::BuildSound(const ObjectDef& row)
{
    auto* sound = static_cast<Kelvane::Sound*>(Construct(row, {}));
    createdObjects_.push_back(sound);
    sound->SetName(row.name);
    sound->SetPosition(Math::Vector2D(row.x, row.y));
    if (row.playAtBuild)
        sound->Play(false);
    sound->SetVolume(row.volume);
    sound->SetPitch(kSoundPitch);
    sound->SetLifeTime(0.0f);
    return sound;
}

Kelvane::GameObject* MyLevelFactory::BuildSprite(const ObjectDef& row)
{
    const Core::SmartPointer<Kelvane::SpriteAnimation> animation =
        new Kelvane::SpriteAnimation(LevelImagePath(row.resource), 1, 1, std::vector<float>{kFrameDelay});
    animation->SetName(row.resource);
    auto* sprite = static_cast<Kelvane::Sprite*>(Construct(row, Kelvane::SpriteAnimationList{animation}));
    createdObjects_.push_back(sprite);

    const int slot = SlotOfImage(row.resource);
    // An image with no collision actor only logs a warning; the sprite is still built, without a
    // collision object.
    if (slot < 0)
        std::fprintf(stderr, "The image \"%s\" of the level object \"%s\" has no collision actor.\n", row.resource,
                     row.name);
    else if (row.collision != CollisionType::None && IsSimulating())
        AddCollisionObject(*sprite, row, GetCollisionActor(static_cast<unsigned>(slot)), *GetLayer1());

    sprite->SetName(row.name);
    // A negative slot is stored as kNoCollisionActor rather than as -1.
    sprite->SetCollisionActorIndex(slot < 0 ? Kelvane::kNoCollisionActor : slot);
    sprite->SetOpacity(row.opacity);
    sprite->Play(true);
    sprite->SetPosition(Math::Vector2D(row.x, row.y));
    sprite->SetCurrentAnimationIndex(0, false);
    sprite->SetCurrentFrameIndex(0, false);
    sprite->SetLoop(true);
    sprite->SetAnimationSpeed(1.0f);
    sprite->SetFlipHorizontal(false);
    sprite->SetFlipVertical(false);
    sprite->SetLifeTime(0.0f);
    sprite->SetVisible(row.visible);
    sprite->SetRotationAngle(row.rot);
    sprite->SetScale(row.sx, row.sy);
    sprite->SetCenter(Math::Vector2D(row.cx, row.cy));
    sprite->SetZOrder(row.z);
    // AddBody runs after the transforms, so it overrides the centre set just above.
    if (row.physical && IsSimulating())
        AddBody(*sprite, row);
    return sprite;
}

void MyLevelFactory::BuildJoint(const JointDef& joint) const
{
    const Math::Vector2D vector(joint.x, joint.y);
    const Core::SmartPointer<Physics2D::Joint> made =
        joint.kind == JointKind::Nail ? static_cast<Physics2D::Joint*>(new Physics2D::JointNail(vector, kJointSoftness))
                                      : new Physics2D::JointSlider(vector, kJointSoftness);
    const auto bodyOf = [this](std::uint32_t number) {
        // Joint number 0 passes 0 to AddJoint; number n passes the physics id of the nth created
        // object, so 3 refers to createdObjects_[2], and at() throws past the end.
        return number == 0 ? 0 : static_cast<std::int32_t>(createdObjects_.at(number - 1)->GetPhysicsId());
    };
    GetGame()->GetPhysicsEngine()->AddJoint(bodyOf(joint.first), bodyOf(joint.second), made.Get());
}
