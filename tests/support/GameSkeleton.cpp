/*
 * Builds the common level frame that tests use and fills it with objects. BuildSkeleton makes a
 * level with a HUD, two layers, a camera and a viewport. The Add functions put heap-allocated
 * sprites into layers: AddFallingBody gives a sprite a collision actor, a moving object, mass and
 * gravity, and AddCar nails two wheels to a body. The falling bodies and the car register assets
 * and joints with Game::GetInstance(), so a game must already exist. WriteSavedGameResources
 * writes the sound and background files that AddSavedGameContent names, so it has to run first.
 */
#include "tests/support/GameSkeleton.h"

#include "bench/scenes/SceneWorld.h"
#include "collision/DynamicObject.h"
#include "engine/BitmapFont.h"
#include "framework/Circle.h"
#include "framework/Game.h"
#include "framework/JukeBox.h"
#include "framework/Line.h"
#include "framework/Sound.h"
#include "framework/SpriteAnimation.h"
#include "framework/Text.h"
#include "physics/GravityForce.h"
#include "physics/JointNail.h"
#include "physics/MassProperties.h"
#include "physics/PhysicsEngine.h"
#include "physics/RigidBody.h"
#include "tests/support/SoundFixtures.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace KelTest {

namespace {

// The layers' grid: the window's area about the origin.
const Math::Vector2D kGridOrigin{-400.0f, -300.0f};
// The grid matches the 800 x 600 viewport, so the collision grid covers the window's area in 8 x 6
// cells of 100.
constexpr std::int32_t kGridWidth = 800;
constexpr std::int32_t kGridHeight = 600;
constexpr std::int32_t kGridCell = 100;

constexpr float kBodyMass = 1.0f;
constexpr float kBodyInertia = 700.0f;
constexpr float kCollisionThickness = 4.0f;
constexpr float kGravity = 9.8f;

// Each layer reads the static collision file for its level and layer index. This is the same file
// that GameHarness::WriteStaticCollision fills, so a test writes that file before building the
// skeleton.
Kelvane::Layer* MakeLayer(const std::string& name, float zOrder, unsigned level, unsigned index)
{
    auto* layer = new Kelvane::Layer(zOrder);
    layer->SetName(name);
    layer->SetCollisionProperties(kGridOrigin, kGridWidth, kGridHeight, kGridCell);
    layer->ReadInformation_StaticCollision(GameHarness::StaticCollisionPath(level, index));
    return layer;
}

constexpr float kCarBodyHalfWidth = 50.0f;
constexpr float kCarBodyHalfHeight = 15.0f;
constexpr float kCarBodyMass = 0.1f;
constexpr float kCarBodyInertia = 10.0f;
constexpr float kCarWheelMass = 0.5f;
constexpr float kCarWheelInertia = 50.0f;
// Clear of the body, so the parts never touch each other.
const Math::Vector2D kCarWheelOffsets[] = {{-40.0f, -50.0f}, {40.0f, -50.0f}};
constexpr float kCarNailErrorReduction = 0.5f;

} // namespace

// The sprite gets a single animation over the image and is started with Play(true) before it joins
// any layer.
Kelvane::Sprite* MakeSprite(const std::string& name, const std::string& image, const Math::Vector2D& position)
{
    auto* sprite = new Kelvane::Sprite({new Kelvane::SpriteAnimation(image, 1, 1, {1.0f})});
    sprite->Play(true);
    sprite->SetName(name);
    sprite->SetPosition(position);
    return sprite;
}

Skeleton BuildSkeleton(unsigned index, const Math::Color& clearColor)
{
    Skeleton skeleton;
    skeleton.level = new Kelvane::Level();
    skeleton.level->SetName("level" + std::to_string(index));
    skeleton.hud = MakeLayer("level" + std::to_string(index) + "_HUD", 0.0f, index, 0);
    skeleton.layer1 = MakeLayer("layer1", 0.0f, index, 1);
    // Only layer2 sits at kCameraLayerZ, and it holds the camera. The HUD and layer1 both stay at
    // z-order 0.
    skeleton.layer2 = MakeLayer("layer2", kCameraLayerZ, index, 2);
    skeleton.camera = new Kelvane::Camera(45.0f);
    skeleton.camera->SetName("camera0");
    skeleton.camera->SetPosition({0.0f, 0.0f});
    skeleton.layer2->AddGameObject(skeleton.camera);
    skeleton.viewport = new Kelvane::Viewport(0, 0, kGridWidth, kGridHeight);
    skeleton.viewport->SetClearColor(clearColor);
    skeleton.viewport->SetCamera(skeleton.camera);
    for (Kelvane::Layer* layer : {skeleton.hud, skeleton.layer1, skeleton.layer2})
        skeleton.level->AddLayer(layer);
    skeleton.level->AddViewport(skeleton.viewport);
    // SetScale is a static call, so building any skeleton resets the physics scale for the whole
    // process.
    Physics2D::PhysicsEngine::SetScale(kSkeletonPhysicsScale);
    return skeleton;
}

// Each pixel is the colour's channels narrowed to bytes plus alpha 255, so a side of 2 gives 16
// bytes. The returned path is the game directory joined to the same relative path with
// backslashes.
std::string WriteSolidImage(const GameHarness& harness, const std::string& name, int side, const Rgb& colour)
{
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < side * side; ++i) {
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(colour.r), static_cast<std::uint8_t>(colour.g),
                                 static_cast<std::uint8_t>(colour.b), 255});
    }
    harness.WritePng("Resources/Animations/" + name, side, side, rgba);
    return Kelvane::Game::GetDirectory() + "\\Resources\\Animations\\" + name;
}

Kelvane::Sprite* AddSprite(Kelvane::Layer& layer, const std::string& name, const std::string& image,
                           const Math::Vector2D& position)
{
    Kelvane::Sprite* sprite = MakeSprite(name, image, position);
    layer.AddGameObject(sprite);
    return sprite;
}

Kelvane::Sprite* AddFallingBox(Kelvane::Layer& layer, const std::string& name, const std::string& image,
                               const Math::Vector2D& position, float halfSide)
{
    return AddFallingBody(layer, MakeSprite(name, image, position), Scenes::MakeBoxActor(halfSide, halfSide),
                          kBodyMass, kBodyInertia);
}

Kelvane::Sprite* AddFallingBody(Kelvane::Layer& layer, Kelvane::Sprite* sprite, Collision2D::CollisionActor* actor,
                                float mass, float inertia)
{
    // Reading the asset list before the actor is added gives the actor's index: with 3 assets
    // already registered, the new actor is asset 3, and the sprite records that index.
    Kelvane::Game& game = *Kelvane::Game::GetInstance();
    std::vector<Collision2D::CollisionActor*> assets;
    game.GetCollisionAssets(assets);
    game.AddCollisionAssets(actor);

    auto* moving = new Collision2D::DynamicObject();
    moving->AddCollisionData(actor, 0, 0);
    moving->SetCollisionType(1);
    // Collision is enabled for z group 0 only.
    moving->SetCanCollid(0, true);
    moving->SetUpdateOnIdle(true);
    moving->SetCollisionThickness(kCollisionThickness);
    sprite->AddCollision(moving, layer.GetCollisionId());
    sprite->SetCollisionActorIndex(static_cast<int>(assets.size()));
    sprite->AddPhysicalProperties(Physics2D::MassProperties(mass, inertia, {}), Physics2D::RigidBody::kEuler);
    // Gravity pulls along (0, -1) with strength 9.8.
    sprite->AddForce(new Physics2D::GravityForce({0.0f, -1.0f}, kGravity));
    // Queued last: the layer starts the first sweep where the body stands.
    layer.AddGameObject(sprite);
    return sprite;
}

void AddCar(Kelvane::Layer& layer, Kelvane::Sprite* body, Kelvane::Sprite* wheelLeft, Kelvane::Sprite* wheelRight)
{
    // The body goes through AddFallingBody before the loop, so both physics ids read for each
    // joint belong to parts that have already been set up.
    AddFallingBody(layer, body, Scenes::MakeBoxActor(kCarBodyHalfWidth, kCarBodyHalfHeight), kCarBodyMass,
                   kCarBodyInertia);
    Physics2D::PhysicsEngine& physics = *Kelvane::Game::GetInstance()->GetPhysicsEngine();
    // Wheel centres come from the body's position at this moment. For example, a body at (100,
    // 200) puts the wheels at (60, 150) and (140, 150).
    const Math::Vector2D start = body->GetPosition();
    const std::pair<Kelvane::Sprite*, Math::Vector2D> wheels[] = {{wheelLeft, kCarWheelOffsets[0]},
                                                                  {wheelRight, kCarWheelOffsets[1]}};
    for (const auto& [wheel, offset] : wheels) {
        const Math::Vector2D centre(start.x + offset.x, start.y + offset.y);
        wheel->SetPosition(centre);
        AddFallingBody(layer, wheel, Scenes::MakeCircleActor(kCarWheelRadius), kCarWheelMass, kCarWheelInertia);
        // The nail sits at the wheel's world centre and uses an error reduction of 0.5.
        physics.AddJoint(static_cast<std::int32_t>(body->GetPhysicsId()),
                         static_cast<std::int32_t>(wheel->GetPhysicsId()),
                         new Physics2D::JointNail(centre, kCarNailErrorReduction));
    }
}

void WriteSavedGameResources(const GameHarness& harness, unsigned levels)
{
    // Long enough to play through any test.
    const SoundFixtures::Bytes wav =
        SoundFixtures::PcmWav(1, 8000, 8, SoundFixtures::Pcm(SoundFixtures::Sine(8000 * 30, 8000, 440.0, 0.5), 8));
    for (const char* folder : {"Music", "Sounds"})
        harness.WriteFile(std::string("Resources/") + folder + "/tone.wav", std::string(wav.begin(), wav.end()));
    for (unsigned index = 0; index < levels; ++index) {
        // Each background is a 4 x 4 RGBA image with every byte, alpha included, set to 200.
        harness.WritePng("Resources/Viewports Backgrounds/level" + std::to_string(index) + "/sky.png", 4, 4,
                         std::vector<std::uint8_t>(4 * 4 * 4, 200));
    }
}

void AddSavedGameContent(const Skeleton& skeleton, unsigned index, const std::string& image)
{
    // Engine paths are the game directory followed by backslash-separated parts, the same form
    // WriteSolidImage returns.
    const std::string resources = Kelvane::Game::GetDirectory() + "\\Resources\\";
    AddFallingBox(*skeleton.layer1, "body", image, {0.0f, 100.0f}, 32.0f);
    AddFallingBox(*skeleton.layer1, "other", image, {10.0f, 100.0f}, 32.0f);
    // The three boxes are 64 wide with centres 10 apart, so they overlap from the first update.
    // Only "box" has its collision type changed to 0.
    AddFallingBox(*skeleton.layer1, "box", image, {-10.0f, 100.0f}, 32.0f)->GetCollisionObject()->SetCollisionType(0);
    AddSprite(*skeleton.layer2, "far", image, {200.0f, 0.0f});
    auto* text = new Kelvane::Text("Lap 1", Engine::BitmapFont::MakeFontPath("DefaultFont"));
    text->SetName("lap");
    skeleton.hud->AddGameObject(text);
    auto* sound =
        new Kelvane::Sound(resources + "Sounds\\tone.wav", Kelvane::Sound::kNonPositional, 10.0f, true, 0.0f, false);
    sound->SetName("hum");
    sound->Play(false);
    skeleton.layer1->AddGameObject(sound);
    auto* line = new Kelvane::Line({-50.0f, 10.0f}, {50.0f, 20.0f});
    line->SetName("line");
    skeleton.layer2->AddGameObject(line);
    auto* circle = new Kelvane::Circle(12.5f);
    circle->SetName("circle");
    circle->SetPosition({30.0f, -40.0f});
    skeleton.layer2->AddGameObject(circle);
    // This is the sky.png that WriteSavedGameResources writes for this index, so that function
    // must have been called with levels greater than index.
    skeleton.viewport->SetBackground(resources + "Viewports Backgrounds\\level" + std::to_string(index) +
                                     "\\sky.png");
    // The jukebox has one track, the Music copy of the tone, which starts at index 0.
    skeleton.level->CreateJukeBox(new Kelvane::JukeBox({resources + "Music\\tone.wav"}));
    skeleton.level->GetJukeBox()->PlayMusic(0);
    skeleton.camera->MakeActiveListener();
}

} // namespace KelTest
