#include "bench/Box2DScenes.h"

#include "bench/scenes/CarScene.h"
#include "bench/scenes/SceneWorld.h"
#include "bench/scenes/Track.h"
#include "math/Trigonometry.h"

#include <vector>

namespace Box2DScenes {

namespace {

// This engine's pixels are Box2D's metres times the physics scale.
b2Vec2 ToMeters(const Math::Vector2D& v)
{
    return {v.x / Scenes::kScale, v.y / Scenes::kScale};
}

// Inertias scale with the square of the length unit.
float ToMetricInertia(float inertia)
{
    return inertia / (Scenes::kScale * Scenes::kScale);
}

// Box2D mixes two fixtures' friction as the square root of their product.
// The static geometry carries the default friction, so a moving fixture
// carries what gives the wanted friction against it; two balls then meet
// with the default too.
constexpr float kStaticFriction = Scenes::kFriction;
float MixedTo(float wanted)
{
    return wanted * wanted / kStaticFriction;
}

// This engine bounces at any approach speed.
constexpr float kRestitutionThreshold = 0.0f;
// Car fixtures never collide with each other.
constexpr int16 kCarGroup = -1;

// A one-sided chain through the polyline. This engine's segments collide on
// the left of their direction, Box2D's chains on the right, so the vertices
// go in reverse order; the ghost vertices continue the end segments.
void AddStaticChain(b2World& world, const Math::Vector2D* vertices, std::size_t count)
{
    std::vector<b2Vec2> chain;
    chain.reserve(count);
    for (std::size_t i = count; i-- > 0;)
        chain.push_back(ToMeters(vertices[i]));
    const b2Vec2 before = chain[0] + (chain[0] - chain[1]);
    const b2Vec2 after = chain[count - 1] + (chain[count - 1] - chain[count - 2]);
    b2ChainShape shape;
    shape.CreateChain(chain.data(), static_cast<int32>(count), before, after);

    b2BodyDef definition;
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = kStaticFriction;
    fixture.restitution = Scenes::kRestitution;
    fixture.restitutionThreshold = kRestitutionThreshold;
    world.CreateBody(&definition)->CreateFixture(&fixture);
}

// A dynamic body with one fixture and the harness's mass and inertia about
// its origin.
b2Body* AddBody(b2World& world, const Math::Vector2D& position, float degrees, const b2Shape& shape,
                float friction, float mass, float inertia, int16 group)
{
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = ToMeters(position);
    definition.angle = degrees * Math::kDegreesToRadians;
    b2Body* body = world.CreateBody(&definition);

    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1.0f;
    fixture.friction = MixedTo(friction);
    fixture.restitution = Scenes::kRestitution;
    fixture.restitutionThreshold = kRestitutionThreshold;
    fixture.filter.groupIndex = group;
    body->CreateFixture(&fixture);

    b2MassData massData;
    massData.mass = mass;
    massData.center.SetZero();
    massData.I = ToMetricInertia(inertia);
    body->SetMassData(&massData);
    return body;
}

} // namespace

Box2DScene::Box2DScene(Iterations iterations)
    : world_(b2Vec2(0.0f, -Scenes::kGravity))
    , iterations_(iterations)
{
    world_.SetAllowSleeping(false);
}

void Box2DScene::Step()
{
    world_.Step(Scenes::kFrameTime, iterations_.velocity, iterations_.position);
}

CarScene::CarScene(Iterations iterations, std::int32_t trackSegments)
    : Box2DScene(iterations)
{
    const Scenes::Track track = Scenes::Track::Bumpy(trackSegments);
    AddStaticChain(world_, track.GetVertices().data(), track.GetVertices().size());

    const Scenes::CarPose pose = Scenes::PlaceCar(track, Scenes::kBumpyStartX);
    b2PolygonShape box;
    box.SetAsBox(Scenes::kCarHalfWidth / Scenes::kScale, Scenes::kCarHalfHeight / Scenes::kScale);
    body_ = AddBody(world_, pose.body, pose.degrees, box, Scenes::kCarFriction, Scenes::kCarMass,
                    Scenes::kCarInertia, kCarGroup);
    b2CircleShape circle;
    circle.m_radius = Scenes::kWheelRadius / Scenes::kScale;
    for (std::size_t i = 0; i < 2; ++i) {
        wheels_[i] = AddBody(world_, pose.wheels[i], 0.0f, circle, Scenes::kWheelFriction, Scenes::kWheelMass,
                             Scenes::kWheelInertia, kCarGroup);
        b2RevoluteJointDef joint;
        joint.Initialize(body_, wheels_[i], wheels_[i]->GetWorldCenter());
        world_.CreateJoint(&joint);
    }
}

void CarScene::Step()
{
    for (b2Body* wheel : wheels_)
        wheel->SetAngularVelocity(Scenes::kDriveSpeed * Math::kDegreesToRadians);
    Box2DScene::Step();
}

float CarScene::GetBodyX() const
{
    return body_->GetPosition().x * Scenes::kScale;
}

bool CarScene::IsTouching() const
{
    for (const b2Body* part : {static_cast<const b2Body*>(body_), static_cast<const b2Body*>(wheels_[0]),
                               static_cast<const b2Body*>(wheels_[1])}) {
        for (const b2ContactEdge* edge = part->GetContactList(); edge; edge = edge->next) {
            if (edge->contact->IsTouching())
                return true;
        }
    }
    return false;
}

BallPileScene::BallPileScene(Iterations iterations, std::int32_t ballCount, const Scenes::PileLayout& layout)
    : Box2DScene(iterations)
    , layout_(layout)
{
    const auto walls = layout_.GetWallVertices();
    AddStaticChain(world_, walls.data(), walls.size());
    b2CircleShape circle;
    circle.m_radius = Scenes::kBallRadius / Scenes::kScale;
    for (std::int32_t i = 0; i < ballCount; ++i) {
        AddBody(world_, layout_.GetStart(i), 0.0f, circle, Scenes::kFriction, Scenes::kBallMass,
                Scenes::kBallInertia, 0);
    }
}

std::int32_t BallPileScene::CountEscaped() const
{
    std::int32_t escaped = 0;
    for (const b2Body* body = world_.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_dynamicBody) {
            const b2Vec2 p = body->GetPosition();
            escaped += layout_.Holds({p.x * Scenes::kScale, p.y * Scenes::kScale}) ? 0 : 1;
        }
    }
    return escaped;
}

} // namespace Box2DScenes
