// The network state of game objects, sprites, texts and sounds: the bytes
// they write and what they make of bytes a peer sends, hostile ones included.
#include "collision/DynamicObject.h"
#include "core/SmartPointer.h"
#include "framework/Layer.h"
#include "framework/NetworkFile.h"
#include "framework/RegisterClasses.h"
#include "framework/Sound.h"
#include "framework/Sprite.h"
#include "framework/SpriteAnimation.h"
#include "framework/Text.h"
#include "physics/MassProperties.h"
#include "tests/framework/DrawingScene.h"
#include "tests/framework/NetworkStateBytes.h"
#include "tests/framework/SoundTestSupport.h"
#include "tests/support/PlatformHandlers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using FrameworkTesting::FullState;
using FrameworkTesting::SyncState;
using FrameworkTesting::Wire;
using Kelvane::GameObject;
using Kelvane::NetworkFile;
using Bytes = std::vector<std::uint8_t>;

// A NetworkFile made with no bytes is written to. Run applies the member operation to object with
// this file, and the written bytes are copied out.
Bytes WrittenBy(GameObject& object, void (GameObject::*operation)(Core::File&))
{
    NetworkFile file;
    file.Run(object, operation);
    return {file.GetBytes().begin(), file.GetBytes().end()};
}

// Runs operation over bytes; whether the whole of them was read cleanly.
bool ReadWhole(GameObject& object, void (GameObject::*operation)(Core::File&), const Bytes& bytes)
{
    // Counts as clean only with no failure and no bytes left over, so a read that stops early
    // counts as a failure too.
    NetworkFile file(bytes);
    file.Run(object, operation);
    return !file.HasFailed() && file.GetBytesLeft() == 0;
}

// The fixture adds the class registrations that NetworkFile needs to make objects by class name.
class NetworkObjects : public FrameworkTesting::DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        Kelvane::RegisterClasses();
    }

    void WriteScript(const std::string& relativePath, const std::string& source)
    {
        // The script source is written through the harness at a path relative to its root.
        Harness().WriteFile(relativePath, source);
    }
};

TEST_F(NetworkObjects, FullAndSyncStatesHaveTheirLayout)
{
    const SmartPointer<GameObject> object = new GameObject();
    object->SetName("a");
    object->SetPosition({1.0f, 2.0f});
    object->SetCenter({3.0f, 4.0f});
    object->SetRotationAngle(30.0f);
    object->SetScale(2.0f, 3.0f);
    object->SetZOrder(5.0f);
    object->SetLifeTime(9.0f);
    // Each setter above has a matching field in full below, so the expected bytes mirror the
    // object field by field.
    object->SetModulationColor({0.5f, 0.25f, 1.0f, 0.75f});

    FullState full;
    full.name = "a";
    full.x = 1.0f;
    full.y = 2.0f;
    full.centreX = 3.0f;
    full.centreY = 4.0f;
    full.angle = 30.0f;
    full.scaleX = 2.0f;
    full.scaleY = 3.0f;
    full.lifeTime = 9.0f;
    full.zOrder = 5.0f;
    full.colour = {0.5f, 0.25f, 1.0f, 0.75f};
    SyncState sync;
    // Assigning through the HeadState reference copies only that base part of full, so the colour
    // is copied on its own next.
    static_cast<FrameworkTesting::HeadState&>(sync) = full;
    sync.colour = full.colour;

    // Without an id the full state holds the byte 0 and no owner or number;
    // with the script flag clear the sync state ends after the two flags.
    EXPECT_EQ(WrittenBy(*object, &GameObject::NetworkSave), Full(full).bytes);
    EXPECT_EQ(WrittenBy(*object, &GameObject::NetworkSyncSend), Sync(sync).bytes);

    // The constructor's arguments are the number 7 and the owner 2. Only the full state changes
    // with the id; the sync bytes stay the same.
    object->SetNetworkId(new Kelvane::NetObjectID(7, 2, true));
    full.hasId = true;
    full.owner = 2;
    full.number = 7;
    EXPECT_EQ(WrittenBy(*object, &GameObject::NetworkSave), Full(full).bytes);
    EXPECT_EQ(WrittenBy(*object, &GameObject::NetworkSyncSend), Sync(sync).bytes);
}

// A loaded copy keeps its engines' pose until the first sync snaps it there;
// later syncs only move the target.
TEST_F(NetworkObjects, LoadWaitsForTheFirstSyncToPlaceTheObject)
{
    Kelvane::Layer layer(0.0f);
    const SmartPointer<GameObject> object = new GameObject();
    object->SetPosition({1.0f, 1.0f});
    ASSERT_TRUE(object->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId()));
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(2.0f, 1.0f, {}), 1));
    object->SetNetworkId(new Kelvane::NetObjectID(7, 2, true));
    Kelvane::NetObjectID* id = object->GetNetworkId();

    FullState full;
    full.name = "copy";
    full.x = 10.0f;
    full.y = 20.0f;
    full.angle = 45.0f;
    // Loading takes the name, the position and the network target from the stream and keeps the
    // existing id object, since the stream has none. The collision object stays at (1, 1), and the
    // object is marked to snap.
    ASSERT_TRUE(ReadWhole(*object, &GameObject::NetworkLoad, Full(full).bytes));
    EXPECT_EQ(object->GetNetworkId(), id);
    EXPECT_EQ(object->GetPhysicsId(), 0u);
    EXPECT_EQ(object->GetName(), "copy");
    EXPECT_EQ(object->GetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(object->GetNetworkTargetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(object->GetCollisionObject()->position, (Math::Vector2D{1.0f, 1.0f}));
    EXPECT_TRUE(object->IsSnapToTarget());

    SyncState sync;
    sync.x = 10.0f;
    sync.y = 20.0f;
    sync.angle = 45.0f;
    // The first sync after the load, with the snap mark set, moves the collision object onto the
    // target and clears the mark.
    ASSERT_TRUE(ReadWhole(*object, &GameObject::NetworkSyncReceive, Sync(sync).bytes));
    EXPECT_EQ(object->GetCollisionObject()->position, (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(object->GetCollisionObject()->orientation, 45.0f);
    EXPECT_FALSE(object->IsSnapToTarget());

    sync.x = 30.0f;
    // From then on a sync moves only the target, to (30, 20); the position stays at (10, 20).
    ASSERT_TRUE(ReadWhole(*object, &GameObject::NetworkSyncReceive, Sync(sync).bytes));
    EXPECT_EQ(object->GetPosition(), (Math::Vector2D{10.0f, 20.0f}));
    EXPECT_EQ(object->GetNetworkTargetPosition(), (Math::Vector2D{30.0f, 20.0f}));

    // A stream with an id replaces it.
    full.hasId = true;
    full.owner = 3;
    full.number = 9;
    // The new id has owner 3 and number 9 and reads as not assigned.
    ASSERT_TRUE(ReadWhole(*object, &GameObject::NetworkLoad, Full(full).bytes));
    EXPECT_EQ(object->GetNetworkId()->owner, 3);
    EXPECT_EQ(object->GetNetworkId()->objectNumber, 9);
    EXPECT_FALSE(object->GetNetworkId()->assigned);
}

struct HostileCase
{
    const char* name;
    Bytes bytes;
};

void ExpectFails(void (GameObject::*operation)(Core::File&), const std::vector<HostileCase>& cases)
{
    // Each case gets a fresh object, so any script or move could only have come from the hostile
    // bytes.
    for (const HostileCase& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        const SmartPointer<GameObject> object = new GameObject();
        NetworkFile file(hostile.bytes);
        file.Run(*object, operation);
        EXPECT_TRUE(file.HasFailed());
        EXPECT_EQ(object->GetScript(), nullptr);
        EXPECT_EQ(object->GetPosition(), (Math::Vector2D{0.0f, 0.0f}));
    }
}

// Strings whose count is negative, beyond the bytes left or above 64 KiB,
// numbers that are not finite and states cut short fail the read: no crash,
// no script, no move.
TEST_F(NetworkObjects, HostileStatesFailCleanly)
{
    FullState full;
    full.x = std::numeric_limits<float>::quiet_NaN();
    const Bytes notFinite = Full(full).bytes;
    full.x = 0.0f;
    const Bytes fullBytes = Full(full).bytes;
    // afterName is the full state without its first five bytes, the name field, so a case can put
    // its own name count in front.
    const Bytes afterName(fullBytes.begin() + 5, fullBytes.end());
    // Up to the script flag, which is set.
    Bytes beforeScriptName(fullBytes.begin(), fullBytes.end() - 6);
    beforeScriptName.back() = 1;
    // The count of 65537 has that many bytes behind it, so only the 64 KiB cap can refuse this
    // name.
    const Bytes tooLong = Wire().Int(64 * 1024 + 1).Append(Bytes(64 * 1024 + 1, 'x')).Append(afterName).bytes;
    ExpectFails(&GameObject::NetworkLoad,
                {
                    {"name of length -1", Wire().Int(-1).Append(afterName).bytes},
                    {"name beyond the bytes left", Wire().Int(1000).Str("x").bytes},
                    {"name above 64 KiB", tooLong},
                    {"script name of length -1", Wire().Append(beforeScriptName).Int(-1).Byte(0).Byte(0).bytes},
                    {"cut short", Bytes(fullBytes.begin(), fullBytes.end() - 1)},
                    {"position not a number", notFinite},
                });

    SyncState sync;
    // With both script flags set, the sync state ends with a script name, which the last case cuts
    // and recounts.
    sync.scriptFlag = true;
    sync.scriptLoaded = true;
    const Bytes syncBytes = Sync(sync).bytes;
    ExpectFails(&GameObject::NetworkSyncReceive,
                {
                    {"name of length -1", Wire().Int(-1).Append(Bytes(syncBytes.begin() + 5, syncBytes.end())).bytes},
                    {"position not a number", Wire().Str("n").Float(std::numeric_limits<float>::infinity()).bytes},
                    {"script name beyond the bytes left", Wire().Append(Bytes(syncBytes.begin(), syncBytes.end() - 4))
                                                              .Int(50)
                                                              .bytes},
                });
}

// The wire's script counts only when it names the copy's own file, found
// only under the scripts folder; one that does not compile costs a line on
// stderr and nothing else.
TEST_F(NetworkObjects, ScriptsFromTheWireAreTheObjectsOwnOnly)
{
    WriteScript("Resources/Scripts/good.lua", "function Constructor() self:SetName('good') end");
    WriteScript("Resources/Scripts/evil.lua", "function Constructor() self:SetName('evil') end");
    // Two files named x, one inside the scripts folder and one at the root, show which one a path
    // resolves to.
    WriteScript("Resources/Scripts/x", "function Constructor() self:SetName('inside') end");
    WriteScript("x", "function Constructor() self:SetName('outside') end");
    WriteScript("Resources/Scripts/bad.lua", "function (");

    const auto loaded = [](const std::string& own, const std::string& sent) {
        const SmartPointer<GameObject> object = new GameObject();
        object->SetScript(own);
        FullState full;
        full.name = "sent";
        full.scriptFlag = true;
        full.scriptLoaded = true;
        full.script = sent;
        EXPECT_TRUE(ReadWhole(*object, &GameObject::NetworkLoad, Full(full).bytes));
        return object;
    };

    // The sent script differs from the copy's own, so the script is dropped: no script, a clear
    // flag, and the name from the stream.
    const SmartPointer<GameObject> foreign = loaded("good.lua", "evil.lua");
    EXPECT_EQ(foreign->GetName(), "sent");
    EXPECT_EQ(foreign->GetScript(), nullptr);
    EXPECT_FALSE(foreign->GetScriptFlag());
    // When the names match, the script's constructor runs after the load and overrides the name.
    // The backslash path runs the x inside the scripts folder.
    EXPECT_EQ(loaded("good.lua", "good.lua")->GetName(), "good");
    EXPECT_EQ(loaded("..\\..\\x", "..\\..\\x")->GetName(), "inside");

    testing::internal::CaptureStderr();
    // A script that does not compile leaves one stderr line naming it, no message box, and a
    // harness that still steps three frames without asking to exit.
    const SmartPointer<GameObject> broken = loaded("bad.lua", "bad.lua");
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find("bad.lua"), std::string::npos) << output;
    EXPECT_TRUE(KelTest::RecordedMessageBoxes().empty());
    EXPECT_EQ(Harness().Step(3), 3);
    EXPECT_FALSE(Harness().ExitRequested());
}

// A copy whose state names its own script runs it, and the script's hooks
// add their values to the state and read them back.
TEST_F(NetworkObjects, ScriptHooksCarryTheirOwnValues)
{
    // Each network operation calls the Lua function of the same name. The save hook adds "!" to
    // the text, and the sync hooks send and take a number.
    WriteScript("Resources/Scripts/hooks.lua", R"(
        function NetworkSave() self:SaveNetworkData(self:GetText() .. "!") end
        function NetworkLoad() self:SetName(self:LoadNetworkData()) end
        function NetworkSyncSend() self:SaveNetworkData(7) end
        function NetworkSyncReceive() self:SetZOrder(self:LoadNetworkData()) end
    )");
    const SmartPointer<Kelvane::Text> text = new Kelvane::Text("", "");
    text->SetScript("hooks.lua");
    FullState full;
    full.scriptFlag = true;
    full.scriptLoaded = true;
    full.script = "hooks.lua";
    ASSERT_TRUE(ReadWhole(*text, &GameObject::NetworkLoad,
                          Full(full).Int(1).Str("string").Str("from the peer").UStr("text").bytes));
    EXPECT_EQ(text->GetName(), "from the peer");
    EXPECT_EQ(text->GetText(), "text");

    full.name = "from the peer";
    // Saving runs the hook, so the value becomes the text plus "!".
    EXPECT_EQ(WrittenBy(*text, &GameObject::NetworkSave),
              Full(full).Int(1).Str("string").Str("text!").UStr("text").bytes);
    SyncState sync;
    sync.name = "from the peer";
    sync.scriptFlag = true;
    sync.scriptLoaded = true;
    sync.script = "hooks.lua";
    // Sync sending writes the hook's number as a "tnum" double, then the text and its HUD byte of
    // 0.
    EXPECT_EQ(WrittenBy(*text, &GameObject::NetworkSyncSend),
              Sync(sync).Int(1).Str("tnum").Double(7.0).UStr("text").Byte(0).bytes);
    ASSERT_TRUE(ReadWhole(*text, &GameObject::NetworkSyncReceive,
                          Sync(sync).Int(1).Str("tnum").Double(3.0).UStr("text").Byte(0).bytes));
    // The received 3.0 reaches SetZOrder through the receive hook.
    EXPECT_EQ(text->GetZOrder(), 3.0f);
}

TEST_F(NetworkObjects, NetworkFileMakesOnlyAllowedGameObjects)
{
    const SmartPointer<Kelvane::Text> text = new Kelvane::Text("hello", "");
    text->SetName("t");
    NetworkFile written;
    // The stream holds a null object first, then the text.
    written.WriteNetworkObject(nullptr);
    written.WriteNetworkObject(text.Get());
    const Bytes stream(written.GetBytes().begin(), written.GetBytes().end());

    NetworkFile allowed(stream);
    allowed.SetNetworkClasses({"Kelvane::Text"});
    // The null entry reads back as null and does not fail the file.
    EXPECT_EQ(allowed.ReadObject(), nullptr);
    auto* read = dynamic_cast<Kelvane::Text*>(allowed.ReadObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetName(), "t");
    EXPECT_EQ(read->GetText(), "hello");
    EXPECT_FALSE(allowed.HasFailed());

    // The templates' classes are game objects: nothing else is ever made.
    for (const char* className : {"Kelvane::Level", "Physics2D::PhysicsEngine", "Kelvane::Sprite", ""}) {
        SCOPED_TRACE(className);
        // Each stream is a byte of 1, a class name and a default full state; any class outside the
        // allowed list is refused and fails the file.
        NetworkFile hostile(Wire().Byte(1).Str(className).Append(Full(FullState()).bytes).bytes);
        hostile.SetNetworkClasses({"Kelvane::Text"});
        EXPECT_EQ(hostile.ReadObject(), nullptr);
        EXPECT_TRUE(hostile.HasFailed());
    }
}

TEST_F(NetworkObjects, SpriteSyncCarriesTheFrameShownAndStopsTheReceiver)
{
    const std::string path = WriteSolidImage("frames.png", 64, 32, FrameworkTesting::kRed);
    // Both animations use the same 64 by 32 image in 2 by 1 frames; walk has two frame times and
    // jump has three.
    const SmartPointer<Kelvane::SpriteAnimation> walk = new Kelvane::SpriteAnimation(path, 2, 1, {1.0f, 1.0f});
    const SmartPointer<Kelvane::SpriteAnimation> jump = new Kelvane::SpriteAnimation(path, 2, 1, {1.0f, 1.0f, 1.0f});
    walk->SetName("walk");
    jump->SetName("jump");
    const SmartPointer<Kelvane::Sprite> sender = new Kelvane::Sprite({walk, jump});
    sender->SetName("s");
    sender->SetCurrentAnimationIndex(1, true);
    sender->SetCurrentFrameIndex(2, true);
    sender->SetFlipHorizontal(true);
    sender->SetHUDObject(true);

    SyncState sync;
    sync.name = "s";
    // After the base sync state come the animation name, index 1, frame 2, the horizontal flip 1,
    // the vertical flip 0 and the HUD flag 1.
    const Bytes expected = Sync(sync).UStr("jump").Int(1).Int(2).Byte(1).Byte(0).Byte(1).bytes;
    const Bytes sent = WrittenBy(*sender, &GameObject::NetworkSyncSend);
    EXPECT_EQ(sent, expected);

    const SmartPointer<Kelvane::Sprite> receiver = new Kelvane::Sprite({walk, jump});
    receiver->Play(true);
    // Receiving stops the playing receiver and shows the sender's frame.
    ASSERT_TRUE(ReadWhole(*receiver, &GameObject::NetworkSyncReceive, sent));
    EXPECT_FALSE(receiver->IsPlaying());
    EXPECT_EQ(receiver->GetCurrentAnimationName(), "jump");
    EXPECT_EQ(receiver->GetCurrentFrameIndex(), 2);
    EXPECT_TRUE(receiver->GetFlipHorizontal());
    EXPECT_FALSE(receiver->GetFlipVertical());
    EXPECT_TRUE(receiver->IsHUDObject());
    // The full state is the game object's alone.
    FullState full;
    full.name = "s";
    EXPECT_EQ(WrittenBy(*sender, &GameObject::NetworkSave), Full(full).bytes);
}

TEST_F(NetworkObjects, TextCarriesItsStringAndHudFlag)
{
    const SmartPointer<Kelvane::Text> sender = new Kelvane::Text("hello", "");
    sender->SetName("t");
    sender->SetHUDObject(true);
    FullState full;
    full.name = "t";
    SyncState sync;
    sync.name = "t";
    // A text adds its string to the full state, and its string plus the HUD byte to the sync
    // state.
    EXPECT_EQ(WrittenBy(*sender, &GameObject::NetworkSave), Full(full).UStr("hello").bytes);
    EXPECT_EQ(WrittenBy(*sender, &GameObject::NetworkSyncSend), Sync(sync).UStr("hello").Byte(1).bytes);

    const SmartPointer<Kelvane::Text> receiver = new Kelvane::Text("old", "");
    ASSERT_TRUE(ReadWhole(*receiver, &GameObject::NetworkLoad, Full(full).UStr("hello").bytes));
    EXPECT_EQ(receiver->GetText(), "hello");
    // An empty string is taken, so the old text is cleared.
    ASSERT_TRUE(ReadWhole(*receiver, &GameObject::NetworkSyncReceive, Sync(sync).UStr("").Byte(1).bytes));
    EXPECT_EQ(receiver->GetText(), "");
    EXPECT_TRUE(receiver->IsHUDObject());
}

using NetworkSounds = FrameworkTesting::SoundGameTest;

TEST_F(NetworkSounds, SoundSyncCarriesItsSettingsAndPlayState)
{
    const std::string file = WriteTone("Resources/Sounds", "tone.wav", 2.0);
    // The third argument is the intensity of 10, which the sync carries to a receiver made with 1.
    const SmartPointer<Kelvane::Sound> sender = new Kelvane::Sound(file, 0, 10.0f, false, 0.0f, false);
    sender->SetName("snd");
    sender->SetVolume(0.5f);
    sender->SetPitch(2.0f);
    sender->SetLooping(true);
    ASSERT_TRUE(sender->Play(false));
    SyncState sync;
    sync.name = "snd";
    const Bytes sent = WrittenBy(*sender, &GameObject::NetworkSyncSend);
    // After the base sync state come the volume, the pitch, the intensity, the looping byte and
    // the playing byte.
    EXPECT_EQ(sent, Sync(sync).Float(0.5f).Float(2.0f).Float(10.0f).Byte(1).Byte(1).bytes);

    const SmartPointer<Kelvane::Sound> receiver = new Kelvane::Sound(file, 0, 1.0f, false, 0.0f, false);
    ASSERT_TRUE(ReadWhole(*receiver, &GameObject::NetworkSyncReceive, sent));
    EXPECT_TRUE(receiver->IsPlaying());
    EXPECT_EQ(receiver->GetVolume(), 0.5f);
    EXPECT_EQ(receiver->GetPitch(), 2.0f);
    EXPECT_EQ(receiver->GetIntensity(), 10.0f);
    EXPECT_TRUE(receiver->GetLooping());

    // Refused values keep what the sound has; a clear play byte stops it.
    ASSERT_TRUE(ReadWhole(*receiver, &GameObject::NetworkSyncReceive,
                          Sync(sync).Float(-1.0f).Float(0.0f).Float(10.0f).Byte(0).Byte(0).bytes));
    // The clear bytes stop playback and turn looping off, while the volume of -1 and the pitch of
    // 0 are dropped.
    EXPECT_FALSE(receiver->IsPlaying());
    EXPECT_EQ(receiver->GetVolume(), 0.5f);
    EXPECT_EQ(receiver->GetPitch(), 2.0f);
    EXPECT_FALSE(receiver->GetLooping());
}

} // namespace
