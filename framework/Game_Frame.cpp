#include "framework/Game.h"

#include "collision/CollisionEngine.h"
#include "collision/CollisionResults.h"
#include "framework/GameObject.h"
#include "framework/Level.h"
#include "gui/HUD.h"
#include "physics/Contact.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <algorithm>
#include <utility>

namespace Kelvane {

namespace {

// Asked of QueryCollision for every point unless it changes them.
constexpr float kDefaultRestitution = 0.3f;
constexpr float kDefaultFriction = 0.5f;

bool oneWayCollision = false;

// The second body's reference point for a pair: where the other object saw
// this one, when its own results hold the pair (the last such entry), else
// the other's position.
Math::Vector2D OtherReferencePoint(const GameObject* object, const GameObject& other)
{
    Math::Vector2D point = other.GetPosition();
    const CollisionResultsHandle results = other.GetCollisionResults();
    for (int i = 0; i < results.GetNumberOfCollidedSprites(true); ++i) {
        if (results.GetCollidedSprite(i, true) == object)
            point = results.GetCollidedSpriteGeometryResult(i)->contactPosition;
    }
    return point;
}

// One contact per intersection point of the record that QueryCollision lets
// through. other is null for static geometry.
void AddContacts(Game& game, Physics2D::PhysicsEngine& physics, GameObject* object, GameObject* other,
                 const Math::Vector2D& ownPoint, const Math::Vector2D& otherPoint,
                 const Collision2D::ContactRecord& record)
{
    for (std::int32_t k = 0; k < record.numberOfIntersectedPoints; ++k) {
        float restitution = kDefaultRestitution;
        float friction = kDefaultFriction;
        oneWayCollision = false;
        if (!game.QueryCollision(object, other, restitution, friction))
            continue;
        const bool pair = other != nullptr;
        const Core::SmartPointer<Physics2D::Contact> contact =
            new Physics2D::Contact(record.contactPoint[k], record.normal[k], ownPoint,
                                   pair ? otherPoint : Math::Vector2D(), record.penetrationDistance, restitution,
                                   friction, pair);
        // A one-way contact, and static geometry, act on the object's body
        // only.
        const bool againstStatic = !pair || oneWayCollision;
        physics.AddContact(static_cast<std::int32_t>(object->GetPhysicsId()),
                           againstStatic ? 0 : static_cast<std::int32_t>(other->GetPhysicsId()), contact.Get());
    }
}

} // namespace

void Game::Update()
{
    passUpdates_ = 0;
    // From the previous frame's start to this one's: the period the frame-rate
    // lock holds, which each frame's own work does not move.
    frameDuration_ = GetFrameStart() - frameStamp_;
    if (std::exchange(firstDrawPending_, false))
        frameDuration_ = std::max(frameDuration_, 1000.0 / UpdateClock::kUpdatesPerSecond);
    frameStamp_ = GetFrameStart();
    if (!currentLevel_) {
        currentLevel_ = levelFactory_ ? levelFactory_->CreateLevel(static_cast<int>(currentLevelIndex_)) : nullptr;
        if (!currentLevel_)
            return;
        OnFirstLevel();
        currentLevel_->OnStart();
        // The build's time stays out of the next pass, as a level change's
        // does; yet the first drawn frame shows the level after an update, as
        // every later one does.
        frameStamp_ = GetClockTime();
        firstDrawPending_ = true;
    } else if (passDuration_ <= 0.0 && fixedFrameTime_ > 0.0) {
        RunFrame(1, static_cast<float>(fixedFrameTime_ / 1000.0));
    } else {
        const double duration = passDuration_ > 0.0 ? passDuration_ : frameDuration_;
        RunFrame(updateClock_.TakeUpdates(duration), UpdateClock::kUpdateTime);
    }
}

void Game::RunFrame(int updates, float dt)
{
    const float frameTime = static_cast<float>(updates) * dt;
    for (int i = 0; i < updates; ++i) {
        if (!RunUpdate(dt, i == 0, frameTime))
            return;
        ++passUpdates_;
    }
    // The HUD queues what it draws as it updates: a frame too short for an
    // update still shows it, with the input held as a frame's later update
    // holds it, so a press that the last update saw does not trigger again.
    if (updates == 0) {
        UpdateInput(false);
        hud_->Update(0.0f);
    }
    DrawFrame(frameTime);
}

void Game::UpdateInput(bool firstOfFrame)
{
    Input::Mouse* mouse = GetMouse();
    Input::Keyboard* keyboard = GetKeyboard();
    if (firstOfFrame) {
        if (!replaying_)
            mouse->Update();
        keyboard->Update();
        return;
    }
    if (!replaying_)
        mouse->RepeatUpdate();
    keyboard->RepeatUpdate();
}

bool Game::RunUpdate(float dt, bool firstOfFrame, float frameTime)
{
    ProcessReplayWrite();
    ProcessReplayRead();
    ProcessFileActions();
    pendingAction_ = 0;
    ProcessLevelChange();
    Level* level = currentLevel_.Get();
    if (!level)
        return false;

    UpdateInput(firstOfFrame);
    if (replaying_)
        PlayReplayFrame(dt);
    // Once a drawn frame, where its input is new: the HUD draws what it
    // queues here.
    if (firstOfFrame)
        hud_->Update(frameTime);
    RecordReplayFrame(dt);
    OnPreUpdate(dt);

    level->UpdateLevel(dt);
    level->PostUpdateObjects(dt);
    level->PostUpdate2Objects(dt);

    physics_->Update(dt);
    collision_->Update(dt);
    OnPostPhysics(dt);
    physics_->PostCollisionUpdate(dt);

    network_->UpdateRemoteInput();
    network_->Update(dt);
    UpdateOnlineSessions();

    level->UpdateTransforms();
    sceneGraph_->UpdateScene(dt);
    return true;
}

void Game::DrawFrame(float frameTime)
{
    Level* level = currentLevel_.Get();
    if (skipDrawing_ || !level)
        return;
    if (level->GetClearBackBuffer())
        sceneGraph_->ClearScreen(level->GetClearColor());
    level->RenderViewports(frameTime);
    hud_->Draw();
}

void Game::OnFirstLevel() {}

void Game::OnPreUpdate(float) {}

bool Game::QueryCollision(GameObject*, GameObject*, float& restitution, float& friction)
{
    restitution = kDefaultRestitution;
    friction = kDefaultFriction;
    return true;
}

void Game::OnPostPhysics(float) {}

void Game::SetOneWayCollision(bool oneWay)
{
    oneWayCollision = oneWay;
}

bool Game::IsOneWayCollision()
{
    return oneWayCollision;
}

void Game::GenerateContacts(Physics2D::PhysicsEngine* engine, void* data)
{
    auto* game = static_cast<Game*>(data);
    if (!engine || !game)
        return;
    // By position: the bodies do not change here, only the contacts.
    const auto& bodies = engine->GetRigidBodies();
    for (std::size_t b = 0; b < bodies.size(); ++b) {
        if (!bodies[b])
            continue;
        auto* object = static_cast<GameObject*>(bodies[b]->GetData());
        if (!object)
            continue;
        const CollisionResultsHandle handle = object->GetCollisionResults();
        const Collision2D::CollisionResults* results = handle.GetResults();
        if (!results)
            continue;
        for (std::int32_t g = 0; g < results->geometries.count; ++g) {
            const Collision2D::DGEO_C& pair = results->geometries[g];
            GameObject* other = handle.GetCollidedSprite(g, true);
            const Math::Vector2D otherPoint = other ? OtherReferencePoint(object, *other) : Math::Vector2D();
            for (std::int32_t i = 0; i < pair.currentLineSegmentsNumber; ++i)
                AddContacts(*game, *engine, object, other, pair.contactPosition, otherPoint,
                            pair.lineSegments[static_cast<std::size_t>(i)]);
            for (std::int32_t i = 0; i < pair.currentCirclesNumber; ++i)
                AddContacts(*game, *engine, object, other, pair.contactPosition, otherPoint,
                            pair.circles[static_cast<std::size_t>(i)]);
        }
        for (std::int32_t i = 0; i < results->lineSegments.count; ++i)
            AddContacts(*game, *engine, object, nullptr, results->lineSegments[i].contactPosition, {},
                        results->lineSegments[i]);
        for (std::int32_t i = 0; i < results->circles.count; ++i)
            AddContacts(*game, *engine, object, nullptr, results->circles[i].contactPosition, {},
                        results->circles[i]);
    }
}

} // namespace Kelvane
