/*
 * Builds the race levels' content in code: named, placed sprites, texts and sounds added to a
 * layer, trigger and body boxes with collision, and the files the harness writes for the game to
 * read (ground segment, silent WAVs, medal times). BuildRaceContent is the default content
 * builder: it fills layer1 with the car, display, sounds and panels, then loads that layer's
 * static collision. RaceTest::StartRace ties these together by starting at a level, registering
 * the builder for it and writing its files.
 */
#include "tests/support/RaceTestContent.h"

#include "bench/scenes/SceneWorld.h"
#include "collision/DynamicObject.h"
#include "framework/Game.h"
#include "framework/Layer.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/data/CollisionActorBuilder.h"
#include "game/race/Wheel.h"
#include "tests/support/GameSkeleton.h"
#include "tests/support/SoundFixtures.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KelTest {

namespace {

// Half the ground segment's length: the ground runs from x = -5000 to 5000 at kGroundHeight.
constexpr float kGroundHalfLength = 5000.0f;

MountedTextClass* MakeText(const std::string& name, const Math::Vector2D& position)
{
    // Every text starts showing "0", with the font looked up under the game's directory.
    auto* text = new MountedTextClass("0", Kelvane::Game::GetDirectory() + "\\Resources\\Fonts\\DefaultFont\\DefaultFont");
    text->SetName(name);
    text->SetPosition(position);
    return text;
}

} // namespace

Kelvane::SpriteAnimationList TestAnimations(const std::string& image)
{
    return Kelvane::SpriteAnimationList{new Kelvane::SpriteAnimation(ContentImagePath(image), 1, 1, {1.0f})};
}

Kelvane::Sprite* AddTriggerBox(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                               const Math::Vector2D& position, float halfWidth, float halfHeight,
                               std::uint8_t collisionType)
{
    Kelvane::Game& game = *Kelvane::Game::GetInstance();
    // The same box actor is handed to the game's collision assets and used as the dynamic object's
    // collision data.
    Collision2D::CollisionActor* actor = Scenes::MakeBoxActor(halfWidth, halfHeight);
    game.AddCollisionAssets(actor);
    sprite->SetName(name);
    sprite->SetPosition(position);
    auto* moving = new Collision2D::DynamicObject();
    moving->AddCollisionData(actor, 0, 0);
    moving->SetCollisionType(collisionType);
    moving->SetCanCollid(0, true);
    moving->SetUpdateOnIdle(true);
    sprite->AddCollision(moving, layer.GetCollisionId());
    layer.AddGameObject(sprite);
    return sprite;
}

Kelvane::Sprite* AddBodyBox(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                            const Math::Vector2D& position, float halfWidth, float halfHeight)
{
    constexpr float kPropMass = 1.0f;
    constexpr float kPropInertia = 700.0f;
    sprite->SetName(name);
    sprite->SetPosition(position);
    return AddFallingBody(layer, sprite, Scenes::MakeBoxActor(halfWidth, halfHeight), kPropMass, kPropInertia);
}

Kelvane::Sprite* AddElevatorBody(Kelvane::Layer& layer, Kelvane::Sprite* sprite, const std::string& name,
                                 const Math::Vector2D& position)
{
    constexpr float kElevatorMass = 1.0e4f;
    constexpr float kElevatorInertia = 1.0e9f;
    sprite->SetName(name);
    sprite->SetPosition(position);
    // The actor comes from the content's collision table at the slot of the "ELEVATOR" image. at()
    // throws std::out_of_range if that slot is outside the table, and a negative slot counts too
    // because the cast makes it huge.
    Kelvane::Sprite* elevator =
        AddFallingBody(layer, sprite, MakeCollisionActor(kCollisionActors.at(static_cast<std::size_t>(SlotOfImage("ELEVATOR")))), kElevatorMass,
                       kElevatorInertia);
    // AddFallingBody gives the body forces; removing them all afterwards leaves the elevator body
    // with none.
    elevator->RemoveAllForces();
    return elevator;
}

void WriteRaceFiles(const GameHarness& harness, unsigned index)
{
    // One static line segment on layer 1: the flat ground from (-5000, -120) to (5000, -120).
    harness.WriteStaticCollision(index, 1,
                                 {{{-kGroundHalfLength, kGroundHeight}, {kGroundHalfLength, kGroundHeight}, 0, 0}}, {});
    WriteSilentSounds(harness, kRaceSoundNames);
}

std::string MedalTimeFile(const std::string& level1Times)
{
    std::string file = "level1\r\n" + level1Times;
    // Tracks 2 to 10 get nine blocks with the same three times, 60000, 120000 and 180000. Every
    // line is separated by CRLF, with none at the end.
    for (int track = 2; track <= 10; ++track)
        file += "\r\nlevel" + std::to_string(track) + "\r\n60000\r\n120000\r\n180000";
    return file;
}

void WriteSilentSounds(const GameHarness& harness, std::span<const char* const> names)
{
    constexpr std::uint32_t kRate = 22050;
    // kRate * 2 = 44100 zero bytes: 22050 silent 16-bit mono samples, one second at 22050 Hz.
    const SoundFixtures::Bytes wav = SoundFixtures::PcmWav(1, kRate, 16, SoundFixtures::Bytes(kRate * 2, 0));
    for (const char* name : names)
        harness.WriteFile("Resources/Sounds/" + std::string(name) + ".wav", std::string(wav.begin(), wav.end()));
}

std::string ContentImagePath(const std::string& image)
{
    return Kelvane::Game::GetDirectory() + "\\Resources\\Animations\\" + image;
}

void BuildRaceContent(MyLevelFactory& factory, unsigned index)
{
    Kelvane::Layer& layer = *factory.GetLayer1();
    AddRaceCar(layer);
    AddRaceDisplay(layer);
    AddRaceSounds(layer);
    AddRacePanels(layer);
    factory.LoadLevelCollision(index, 1);
}

void AddRaceCar(Kelvane::Layer& layer)
{
    AddCar(layer, MakeContentSprite<Kelvane::Sprite>("body", "BODY.png", kBodyStart),
           MakeContentSprite<Wheel>("wheelLeft", "WHEEL.png", kBodyStart),
           MakeContentSprite<Wheel>("wheelRight", "WHEEL.png", kBodyStart));
}

void AddRaceDisplay(Kelvane::Layer& layer)
{
    layer.AddGameObject(MakeContentSprite<Kelvane::Sprite>("ghost", "BODY.png", kBodyStart));
    layer.AddGameObject(MakeContentSprite<MountedSpriteClass>("background", "BACKGROUND.png", {0.0f, 0.0f}));
    layer.AddGameObject(MakeContentSprite<Kelvane::Sprite>("tileBG", "TILE.png", {0.0f, 0.0f}));
    for (const char* name : kHudTextNames)
        layer.AddGameObject(MakeText(name, kHudTextPlace));
    for (const char* name : kDigitNames)
        layer.AddGameObject(MakeContentSprite<MountedSpriteClass>(name, std::string(name) + ".png", kDigitPlace));
}

void AddRaceSounds(Kelvane::Layer& layer)
{
    AddSounds(layer, kRaceSoundNames);
}

void AddSounds(Kelvane::Layer& layer, std::span<const char* const> names)
{
    for (const char* name : names) {
        auto* sound = new Kelvane::Sound(Kelvane::Game::GetDirectory() + "\\Resources\\Sounds\\" + name + ".wav",
                                         Kelvane::Sound::kNonPositional, 1.0f, false, 0.0f, true);
        sound->SetName(name);
        layer.AddGameObject(sound);
    }
}

void AddRacePanels(Kelvane::Layer& layer, const std::set<std::string>& without)
{
    for (const auto& [name, place] : kPanelSprites) {
        // Names in without are skipped, for sprites here and for texts below, so a test can leave
        // out any piece.
        if (!without.contains(name))
            layer.AddGameObject(MakeContentSprite<MountedSpriteClass>(name, std::string(name) + ".png", place));
    }
    for (const auto& [name, place] : kPanelTexts) {
        if (without.contains(name))
            continue;
        MountedTextClass* text = MakeText(name, place);
        // The race level shows these in the middle of the view.
        if (std::string_view(name) == "paused" || std::string_view(name) == "restarting")
            text->SetOpacity(0.0f);
        layer.AddGameObject(text);
    }
}

void RaceTest::StartRace(unsigned index, MyLevelFactory::ContentBuilder content)
{
    // The content builder and files only need to be in place before the first step, which builds
    // the level, so they can follow StartAtLevel.
    StartAtLevel(index);
    Factory().SetContentBuilder(index, std::move(content));
    WriteRaceFiles(Harness(), index);
}

} // namespace KelTest
