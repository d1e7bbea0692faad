/*
 * Checks that sprites written to a memory file come back intact and that damaged sprite streams
 * fail. Sprites are written with Written and read with MemoryFile::ReadObjectAs, and the read
 * copy's playback state, settings, animation pictures, collision object and collision displays are
 * compared with what was written. Hand-built streams from HandMadeSpriteHead and HandMadeSprite
 * feed the reader wrong object kinds in the display and animation lists, and counts larger than
 * the bytes left. The animation picture is written once per test folder, with a copy in the
 * resource folder the reader loads from.
 */
#include "collision/CollisionActor.h"
#include "collision/CollisionAnimation.h"
#include "collision/CollisionFrame.h"
#include "collision/DynamicObject.h"
#include "core/MemoryFile.h"
#include "core/SmartPointer.h"
#include "core/String.h"
#include "engine/RenderingApplication.h"
#include "framework/Circle.h"
#include "framework/Layer.h"
#include "framework/Line.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "tests/framework/DrawingScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using Kelvane::Sprite;
using Kelvane::SpriteAnimation;

class SpriteStreams : public FrameworkTesting::DrawingTest
{
protected:
    // Copies the file's whole buffer into a vector so the bytes outlive the MemoryFile.
    static std::vector<std::uint8_t> Written(Core::Object* object)
    {
        Core::MemoryFile file;
        file.WriteObject(object);
        const auto& buffer = file.GetBuffer();
        return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
    }
};

// A sprite of two animations cut from one picture kept outside the
// resource folder; a copy of the picture lies in the resource folder.
SmartPointer<Sprite> TwoAnimationSprite(const std::string& folder)
{
    // The guard writes the picture and its copy once per folder; copy_file with default options
    // reports an error when the target already exists.
    if (!std::filesystem::exists(folder + "/Elsewhere/walk.png")) {
        std::filesystem::create_directories(folder + "/Elsewhere");
        RendererTest::WriteSolidPng(folder + "/Elsewhere/walk.png", 128, 32, 255, 0, 0);
        std::filesystem::copy_file(folder + "/Elsewhere/walk.png", folder + "/Resources/Animations/walk.png");
    }
    // The picture is named outside the resource folder so the test can show that the reader takes
    // it from Resources/Animations instead.
    const std::string path = Kelvane::Game::GetDirectory() + "\\Elsewhere\\walk.png";
    // Four columns in one row; walk lists four frame delays and jump three, and the tests expect
    // jump to have three frames with a first delay of 0.5.
    const SmartPointer<SpriteAnimation> walk = new SpriteAnimation(path, 4, 1, {1.0f, 1.0f, 1.0f, 1.0f});
    const SmartPointer<SpriteAnimation> jump = new SpriteAnimation(path, 4, 1, {0.5f, 0.5f, 0.5f});
    walk->SetName("walk");
    jump->SetName("jump");
    // Animation 0 is walk and animation 1 is jump.
    return new Sprite({walk, jump});
}

TEST_F(SpriteStreams, PlaybackAndSettingsComeBack)
{
    enum class State { Playing, Paused, Stopped };
    // Each playback state is written and read back with its own sprite.
    for (const State state : {State::Playing, State::Paused, State::Stopped}) {
        const SmartPointer<Sprite> sprite = TwoAnimationSprite(Folder().Path());
        // Index 1 selects jump, so frame 2 is the last of its three frames.
        sprite->SetCurrentAnimationIndex(1, false);
        sprite->SetCurrentFrameIndex(2, false);
        sprite->SetFlipHorizontal(true);
        sprite->SetLoop(false);
        sprite->SetAnimationSpeed(1.5f);
        sprite->SetHUDObject(true);
        // The actor index is checked only as a stored number here.
        sprite->SetCollisionActorIndex(3);
        if (state == State::Playing) {
            sprite->Play(true);
        } else if (state == State::Paused) {
            // The paused state is reached by playing first and then pausing.
            sprite->Play(true);
            sprite->Pause();
        }
        const std::vector<std::uint8_t> bytes = Written(sprite.Get());

        // Reads from a copy of the bytes, apart from the written sprite.
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        const SmartPointer<Sprite> read = file.ReadObjectAs<Sprite>();
        ASSERT_FALSE(file.HasFailed());
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(read->IsPlaying(), state == State::Playing);
        EXPECT_EQ(read->IsPaused(), state == State::Paused);
        EXPECT_EQ(read->GetCurrentFrameIndex(), 2);
        EXPECT_EQ(read->GetCurrentAnimationIndex(), 1);
        EXPECT_EQ(read->GetCurrentAnimationName(), "jump");
        EXPECT_EQ(read->GetAnimationsCount(), 2);
        EXPECT_TRUE(read->GetFlipHorizontal());
        EXPECT_FALSE(read->GetFlipVertical());
        EXPECT_FALSE(read->GetLoop());
        EXPECT_EQ(read->GetAnimationSpeed(), 1.5f);
        EXPECT_TRUE(read->IsHUDObject());
        EXPECT_EQ(read->GetCollisionActorIndex(), 3);
        // The read sprite's render sprite is expected to hang under its own scene node.
        EXPECT_EQ(read->GetRenderSprite()->GetParent(), read->GetNode());
        // The picture comes from the resource folder under its stored name.
        EXPECT_EQ(Engine::RenderingApplication::GetInstance()->GetResourceDirectory(),
                  Kelvane::Game::GetDirectory() + "\\Resources\\Animations");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(read->GetRenderSprite()->GetAnimation(i)->GetTexture()->GetFileName(),
                      Kelvane::Game::GetDirectory() + "\\Resources\\Animations\\walk.png");
        }
        // After the round trip jump still has three frames and 0.5 as its first delay.
        EXPECT_EQ(read->GetFramesCount(1), 3);
        EXPECT_EQ(read->GetFrameDelay(1, 0), 0.5f);
    }
}

TEST_F(SpriteStreams, CollisionObjectAndDisplaysAreTakenBack)
{
    // An actor with one animation of one frame that holds one segment and one circle.
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    auto* frame = new Collision2D::CollisionFrame();
    frame->AddLineSegment({0.0f, 0.0f}, {5.0f, 0.0f}, 1, true);
    frame->AddCircle({1.0f, 1.0f}, 3.0f, 2, true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    // An empty actor is added first, so actor lands at index 1, matching
    // SetCollisionActorIndex(1).
    Game().AddCollisionAssets(new Collision2D::CollisionActor());
    Game().AddCollisionAssets(actor);

    const SmartPointer<Kelvane::Layer> layer = new Kelvane::Layer(0.0f);
    const SmartPointer<Sprite> sprite = MakeSprite(WriteSolidImage("red.png", 32, 32, FrameworkTesting::kRed));
    layer->AddGameObject(sprite.Get());
    auto* moving = new Collision2D::DynamicObject();
    // Attaches the dynamic object in the layer's collision space; the assertion checks that
    // attaching succeeds.
    ASSERT_TRUE(sprite->AddCollision(moving, layer->GetCollisionId()));
    moving->AddCollisionData(actor, 0, 0);
    sprite->SetCollisionActorIndex(1);
    sprite->SetCollisionDataColor({0.0f, 1.0f, 0.0f, 1.0f});
    sprite->SetVisibleCollisionData(true);
    // Two updates with PrepareFrame between them are what gets one segment and one circle display
    // built from the frame, as asserted below.
    layer->Update(0.0f);
    moving->PrepareFrame();
    layer->Update(0.0f);
    ASSERT_EQ(sprite->GetSegmentDisplays().size(), 1u);
    ASSERT_EQ(sprite->GetCircleDisplays().size(), 1u);
    // The engine forgets the actor: the reader binds it again.
    moving->collisionActor = nullptr;
    const std::vector<std::uint8_t> bytes = Written(sprite.Get());

    {
        Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
        const SmartPointer<Sprite> read = file.ReadObjectAs<Sprite>();
        ASSERT_FALSE(file.HasFailed());
        ASSERT_NE(read.Get(), nullptr);
        // The same dynamic object is expected, now held by the read sprite and pointing back to
        // it.
        EXPECT_EQ(read->GetCollisionObject(), moving);
        EXPECT_EQ(moving->GetUserData(), read.Get());
        EXPECT_EQ(moving->collisionActor, actor);
        EXPECT_TRUE(read->GetVisibleCollisionData());
        EXPECT_EQ(read->GetSegmentDisplayCount(), 1);
        EXPECT_EQ(read->GetCircleDisplayCount(), 1);
        EXPECT_EQ(read->GetCollisionDataColor().g, 1.0f);
        ASSERT_EQ(read->GetSegmentDisplays().size(), 1u);
        ASSERT_EQ(read->GetCircleDisplays().size(), 1u);
        // The display shapes come from the frame: segment end (5, 0) and circle radius 3.
        EXPECT_EQ(read->GetSegmentDisplays()[0]->GetEnd(), (Math::Vector2D{5.0f, 0.0f}));
        EXPECT_EQ(read->GetCircleDisplays()[0]->GetRadius(), 3.0f);
    }
    // The read sprite took the collision object over, and removed it with
    // its release.
    EXPECT_EQ(sprite->GetCollisionObject(), nullptr);
}

// The head of a sprite's reference made by hand and a bare game object's
// part. The id is far from those the file gives the objects written after.
void HandMadeSpriteHead(Core::MemoryFile& file)
{
    file.WriteByte(1);
    Core::WriteString(file, Sprite::kClassName);
    file.WriteUInt32(1000);
    // A fresh default game object supplies the base part that comes before the sprite's own
    // fields.
    const SmartPointer<Kelvane::GameObject> part = new Kelvane::GameObject();
    part->Write(file);
}

// A sprite's stream made by hand: the given animation count with no
// references after it, default settings, then the display lists as lists
// writes them.
std::vector<std::uint8_t> HandMadeSprite(std::uint32_t animationCount,
                                         const std::function<void(Core::MemoryFile&)>& lists)
{
    Core::MemoryFile file;
    HandMadeSpriteHead(file);
    // No animation references are written after the count, which is why the cases use 0 except the
    // oversized one.
    file.WriteUInt32(animationCount);
    // These writes must match the reader's field order and types exactly, so that the lists land
    // where the reader looks for them.
    for (bool flag : {false, false, true})
        file.WriteBool(flag);
    file.WriteFloat(1.0f);
    file.WriteBool(false);
    file.WriteBool(false);
    file.WriteInt32(0);
    file.WriteInt32(0);
    file.WriteBool(false);
    file.WriteInt32(-1);
    file.WriteBool(false);
    file.WriteBool(false);
    file.WriteInt32(0);
    file.WriteInt32(0);
    Math::WriteColor(file, {0.0f, 0.0f, 0.0f, 1.0f});
    // The display lists come last, so each case changes only them.
    lists(file);
    const auto& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

TEST_F(SpriteStreams, DamagedStreamsFailCleanly)
{
    const SmartPointer<Sprite> sprite = TwoAnimationSprite(Folder().Path());
    const std::vector<std::uint8_t> bytes = Written(sprite.Get());
    // Every shorter prefix of a valid sprite stream must fail.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile file(bytes.data(), static_cast<int>(length));
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed()) << length;
    }

    // The line and circle are valid display objects; other is a sprite that must not be taken as
    // one.
    const SmartPointer<Kelvane::Line> line = new Kelvane::Line({0.0f, 0.0f}, {1.0f, 1.0f});
    const SmartPointer<Kelvane::Circle> circle = new Kelvane::Circle(2.0f);
    const SmartPointer<Sprite> other = new Sprite();
    // Writes a count followed by each entry as an object reference; a null entry is written as a
    // null reference.
    const auto list = [](Core::MemoryFile& file, std::vector<Core::Object*> entries) {
        file.WriteUInt32(static_cast<std::uint32_t>(entries.size()));
        for (Core::Object* entry : entries)
            file.WriteObject(entry);
    };
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool fails;
    } cases[] = {
        {"circles and lines in their lists",
         HandMadeSprite(0, [&](Core::MemoryFile& file) {
             // Circles come first, then lines; the null circle entry is expected to be skipped,
             // leaving one display in each list.
             list(file, {circle.Get(), nullptr});
             list(file, {line.Get()});
         }),
         false},
        {"a line among the circles",
         HandMadeSprite(0, [&](Core::MemoryFile& file) {
             // A line in the circle list is rejected.
             list(file, {line.Get()});
             list(file, {});
         }),
         true},
        {"a sprite among the lines",
         HandMadeSprite(0, [&](Core::MemoryFile& file) {
             list(file, {});
             // A sprite in the line list is rejected.
             list(file, {other.Get()});
         }),
         true},
        {"a display count beyond the bytes left",
         HandMadeSprite(0, [&](Core::MemoryFile& file) {
             list(file, {});
             // A count of 0x7FFFFFFF with nothing after it must fail on the bytes left.
             file.WriteUInt32(0x7FFFFFFF);
         }),
         true},
        {"an animation count beyond the bytes left", HandMadeSprite(0x7FFFFFFF, [](Core::MemoryFile&) {}), true},
    };
    // Only the valid case goes on to check its displays.
    for (const auto& [what, written, fails] : cases) {
        Core::MemoryFile file(written.data(), static_cast<int>(written.size()));
        const SmartPointer<Sprite> read = file.ReadObjectAs<Sprite>();
        EXPECT_EQ(file.HasFailed(), fails) << what;
        if (!fails) {
            ASSERT_NE(read.Get(), nullptr) << what;
            EXPECT_EQ(read->GetCircleDisplays().size(), 1u) << what;
            EXPECT_EQ(read->GetSegmentDisplays().size(), 1u) << what;
        }
    }

    // An animation reference must name a scene-graph animation.
    for (Core::Object* animation : {static_cast<Core::Object*>(line.Get()), static_cast<Core::Object*>(nullptr)}) {
        Core::MemoryFile written;
        HandMadeSpriteHead(written);
        written.WriteUInt32(1);
        written.WriteObject(animation);
        const auto& buffer = written.GetBuffer();
        // Reads back the hand-made head followed by a single animation reference.
        Core::MemoryFile file(buffer.GetData(), buffer.GetSize());
        file.ReadObject();
        EXPECT_TRUE(file.HasFailed());
    }
}

} // namespace
