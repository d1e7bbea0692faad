// Networked objects of a game's network layer, hosting or joined, against a
// raw transport session that plays the other side on loopback.
#include "core/SmartPointer.h"
#include "framework/Game.h"
#include "framework/KelNet.h"
#include "framework/Layer.h"
#include "framework/Level.h"
#include "framework/NetworkFile.h"
#include "framework/NetworkString.h"
#include "framework/RegisterClasses.h"
#include "platform/Keyboard.h"
#include "script/LuaScript.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/framework/LoopbackPorts.h"
#include "tests/framework/NetworkStateBytes.h"
#include "tests/framework/RawPeers.h"
#include "tests/support/GameFixture.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Core::SmartPointer;
using FrameworkTesting::FullState;
using FrameworkTesting::Probe;
using FrameworkTesting::SyncState;
using FrameworkTesting::Wire;
using Kelvane::GameObject;
using Bytes = std::vector<std::uint8_t>;
namespace Messages = Kelvane::GameMessages;

// The networked state of an object named name with that id at (x, 0).
FullState Networked(const std::string& name, std::int32_t owner, std::int32_t number, float x = 0.0f)
{
    // Every other field keeps its FullState default; hasId is set so that Full writes the owner
    // and number. For example, Networked("p", 1, 7, 3.0f) gives name "p", x 3, and id 1/7.
    FullState state;
    state.name = name;
    state.x = x;
    state.hasId = true;
    state.owner = owner;
    state.number = number;
    return state;
}

// One entry of a snapshot: layer index, type name, full state.
Wire& Entry(Wire& wire, std::int32_t layer, const std::string& typeName, const FullState& state)
{
    // A snapshot's entries block is several of these entries written back to back. A create-object
    // message carries a single one, as the early creation in the snapshot-gating test shows.
    return wire.Int(layer).Str(typeName).Append(Full(state).bytes);
}

// Only the name and x differ from SyncState's defaults. scriptFlag stays false, so Sync appends no
// script string. The leading 1 is the count field that the server test reads back as
// serverObjectCount.
Bytes SyncOf(const std::string& name, std::int32_t owner, std::int32_t number, float x)
{
    SyncState state;
    state.name = name;
    state.x = x;
    return Messages::BuildObjectSync({1, owner, number, Sync(state).bytes});
}

// Keeps the input order so tests can compare whole vectors. Each pointer is dereferenced, so the
// vector must hold no nulls.
std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (const GameObject* object : objects)
        names.push_back(object->GetName());
    return names;
}

// Levels "one" and "two", each with two layers, each registering a probe as
// the network template "probe" as it is built.
class NetworkedObjects : public KelTest::GameTest
{
protected:
    // Shutdown leaves the engine idle, so each subclass can Start it in its own mode (server or
    // client) with its own ports.
    void SetUp() override
    {
        KelTest::GameTest::SetUp();
        Kelvane::RegisterClasses();
        BuildGame(0, new KelTest::TestLevelFactory({"one", "two"}, {&Build, &Build}));
        network = Game().GetNetworkEngine();
        network->Shutdown();
    }

    // Static so it can go into the factory's function list; the fixture is reached through the
    // Game singleton instead. Index 0 gives "one" and any other index gives "two". Later builds
    // register "probe" again; AddBaseNetObject refuses a taken name (see the templates test), and
    // this call ignores that result.
    static Kelvane::Level* Build(unsigned index)
    {
        auto* level = new Kelvane::Level();
        level->SetName(index == 0 ? "one" : "two");
        level->AddLayer(new Kelvane::Layer(0.0f));
        level->AddLayer(new Kelvane::Layer(1.0f));
        Kelvane::Game::GetInstance()->GetNetworkEngine()->AddBaseNetObject(new Probe("template"), "probe");
        return level;
    }

    // No bounds check: only indices 0 and 1 exist in either level.
    Kelvane::Layer& LayerAt(unsigned index) { return *Game().GetCurrentLevel()->GetLayer(index); }

    // Raw pointers are taken from the engine's list, which keeps the objects alive while the names
    // are read.
    std::vector<std::string> Listed() const
    {
        std::vector<GameObject*> objects;
        for (const auto& object : network->GetNetworkObjects())
            objects.push_back(object.Get());
        return NamesOf(objects);
    }

    // These are objects added to the layer but not yet moved in by a frame. The client tests use
    // this to see snapshot objects before they settle.
    std::vector<std::string> Queued(unsigned layer)
    {
        std::vector<GameObject*> objects;
        LayerAt(layer).GetQueuedGameObjects(objects);
        return NamesOf(objects);
    }

    // Frames without drawing, and pump between them, until done holds; a
    // bounded number.
    template <typename Done>
    bool Run(Done done, const std::function<void()>& pump = {})
    {
        // Each attempt steps one frame, then pumps, then tests done. A pumped message is therefore
        // only seen by the engine on the next frame's step.
        return KelTest::WaitUntil([&] {
            Harness().StepWithoutDrawing();
            if (pump)
                pump();
            return done();
        });
    }

    Kelvane::KelNet* network = nullptr;
};

class NetworkedObjectsOnTheServer : public NetworkedObjects
{
protected:
    void SetUp() override
    {
        // Starts as server on a free port, hosts, and steps one frame before reading the local
        // player's id. A raw client then joins, and its join answer carries the id under which the
        // server knows it.
        NetworkedObjects::SetUp();
        ASSERT_TRUE(network->Start(true, &Kelvane::NetworkEventOfGame, "S", "", 5, 1, 60,
                                   KelTest::FreeDatagramPort(), 0));
        ASSERT_TRUE(network->Host("host", 4, 1, 0.25f));
        Harness().StepWithoutDrawing();
        hostId = network->GetLocalPlayer()->GetID();
        ASSERT_TRUE(client.Connect(network->GetServerAddress()));
        ASSERT_TRUE(client.SendJoin(""));
        ASSERT_TRUE(RunWithClient([&] { return client.Answer().has_value(); }));
        clientId = *client.Answer();
        clientPlayer = network->FindPlayer(clientId);
        ASSERT_NE(clientPlayer, nullptr);
    }

    template <typename Done>
    bool RunWithClient(Done done)
    {
        // The client has to be pumped every frame, or it never reads what the server sends.
        return Run(done, [this] { client.Pump(); });
    }

    // The messages of that id the client has, once it has count of them.
    std::vector<FrameworkTesting::Received> Await(std::int32_t messageId, std::size_t count)
    {
        // EXPECT rather than ASSERT, so on a timeout the caller still gets whatever arrived and
        // its own size checks report the failure.
        EXPECT_TRUE(RunWithClient([&] { return client.Of(messageId).size() >= count; }));
        return client.Of(messageId);
    }

    // A snapshot the client asks for: its count and entries.
    Messages::Snapshot RequestSnapshot()
    {
        // The count taken before the request makes the new snapshot the one at index before. If
        // none arrives, the payload is empty and the parse falls back to a default Snapshot.
        const std::size_t before = client.Of(Messages::kSnapshot).size();
        EXPECT_TRUE(client.Send(Messages::kSnapshotRequest, Messages::BuildInt32(clientId)));
        const auto snapshots = Await(Messages::kSnapshot, before + 1);
        // The payload is kept in a member so its bytes outlive this call.
        snapshotBytes = snapshots.size() > before ? snapshots[before].payload : Bytes();
        return Messages::ParseSnapshot(snapshotBytes).value_or(Messages::Snapshot{});
    }

    SmartPointer<Probe> AddNetworked(const std::string& name, unsigned layer, Kelvane::KelPlayer* owner = nullptr)
    {
        SmartPointer<Probe> object = new Probe(name);
        LayerAt(layer).AddGameObject(object.Get(), true, owner);
        EXPECT_EQ(object->GetLayer(), &LayerAt(layer));
        return object;
    }

    FrameworkTesting::RawClient client;
    std::int32_t hostId = 0;
    std::int32_t clientId = 0;
    Kelvane::KelPlayer* clientPlayer = nullptr;
    Bytes snapshotBytes;
};

TEST_F(NetworkedObjectsOnTheServer, CreationTellsEveryPlayerOnce)
{
    // x = 3 is set before adding, so the state in the create message must carry it.
    SmartPointer<Probe> object = new Probe("p");
    object->SetPosition({3.0f, 0.0f});
    LayerAt(1).AddGameObject(object.Get(), true);
    ASSERT_EQ(object->GetLayer(), &LayerAt(1));
    const Kelvane::NetObjectID* id = object->GetNetworkId();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->owner, hostId);
    EXPECT_TRUE(id->assigned);
    // An object that is already networked is refused a second time.
    EXPECT_FALSE(network->AddNetworkObject(object.Get(), 1, nullptr));

    const auto created = Await(Messages::kCreateObject, 1);
    ASSERT_EQ(created.size(), 1u);
    const auto entry = Messages::ParseCreateObject(created.front().payload);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->layerIndex, 1);
    // An object added directly, with no template, has the type name "0".
    EXPECT_EQ(entry->typeName, "0");
    // The create message holds the full state with the assigned id, byte for byte.
    EXPECT_EQ(Bytes(entry->state.begin(), entry->state.end()), Full(Networked("p", hostId, id->objectNumber, 3.0f)).bytes);
}

TEST_F(NetworkedObjectsOnTheServer, SyncTickSendsEachObjectOnce)
{
    const SmartPointer<Probe> first = AddNetworked("a", 0);
    const SmartPointer<Probe> second = AddNetworked("b", 1);
    second->SetPosition({5.0f, 0.0f});
    const std::size_t before = client.Of(Messages::kObjectSync).size();
    ASSERT_EQ(before, 0u);
    // Only the network layer runs: a game frame would tick again.
    network->Update(0.1f);
    ASSERT_TRUE(KelTest::WaitUntil([&] {
        client.Pump();
        return client.Of(Messages::kObjectSync).size() >= 2;
    }));
    // Extra pumps give any duplicate sync time to arrive. Two messages then means exactly one per
    // object.
    for (int i = 0; i < 20; ++i)
        client.Pump();
    const auto syncs = client.Of(Messages::kObjectSync);
    ASSERT_EQ(syncs.size(), 2u);
    // The second sync belongs to the second object added. That object is checked because it is at
    // x = 5, not at the default.
    const auto sync = Messages::ParseObjectSync(syncs[1].payload);
    ASSERT_TRUE(sync.has_value());
    EXPECT_EQ(sync->serverObjectCount, 2);
    EXPECT_EQ(sync->owner, hostId);
    EXPECT_EQ(sync->number, second->GetNetworkId()->objectNumber);
    SyncState expected;
    expected.name = "b";
    expected.x = 5.0f;
    EXPECT_EQ(Bytes(sync->data.begin(), sync->data.end()), Sync(expected).bytes);
}

// Every request gets its snapshot, an empty one too: a client takes
// creations only after its first.
TEST_F(NetworkedObjectsOnTheServer, SnapshotsListTheNetworkedObjects)
{
    // The empty snapshot is still answered. A client takes creations only after its first
    // snapshot, so skipping it would block the client.
    EXPECT_EQ(RequestSnapshot().count, 0);
    const SmartPointer<Probe> object = AddNetworked("p", 1);
    const Messages::Snapshot snapshot = RequestSnapshot();
    ASSERT_EQ(snapshot.count, 1);
    // Reads the entry header, then only compares the remaining length with the expected full
    // state. The state bytes themselves are not compared here.
    Kelvane::NetworkFile entries(snapshot.entries);
    std::int32_t layer = -1;
    std::string typeName;
    entries.ReadInt32(layer);
    ASSERT_TRUE(Kelvane::ReadNetworkString(entries, typeName));
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(typeName, "0");
    const Bytes state = Full(Networked("p", hostId, object->GetNetworkId()->objectNumber)).bytes;
    EXPECT_EQ(entries.GetBytesLeft(), static_cast<std::int64_t>(state.size()));
}

TEST_F(NetworkedObjectsOnTheServer, ClientRemovesOnlyWhatItsPlayerOwns)
{
    const SmartPointer<Probe> hosts = AddNetworked("host's", 0);
    const SmartPointer<Probe> own = AddNetworked("own", 0, clientPlayer);
    EXPECT_EQ(own->GetNetworkId()->owner, clientId);
    const Kelvane::NetObjectID& hostsId = *hosts->GetNetworkId();
    const Kelvane::NetObjectID& ownId = *own->GetNetworkId();
    // The first removal names the host's object, which the client does not own. The second claims
    // the client's id with the host's number, which matches no object the client owns. Only the
    // third, for the client's own object, is accepted and relayed back.
    ASSERT_TRUE(client.Send(Messages::kRemoveObject, Messages::BuildRemoveObject({hostsId.owner, hostsId.objectNumber})));
    ASSERT_TRUE(client.Send(Messages::kRemoveObject, Messages::BuildRemoveObject({clientId, hostsId.objectNumber})));
    ASSERT_TRUE(client.Send(Messages::kRemoveObject, Messages::BuildRemoveObject({ownId.owner, ownId.objectNumber})));
    const auto relayed = Await(Messages::kRemoveObject, 1);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(Messages::ParseRemoveObject(relayed.front().payload)->number, ownId.objectNumber);
    EXPECT_EQ(Listed(), std::vector<std::string>{"host's"});
    // The destruction shows up only after frames run, while the object has already left the list.
    ASSERT_TRUE(RunWithClient([&] { return own->IsDestroyed(); }));
    EXPECT_FALSE(hosts->IsDestroyed());
}

// Numbers count on; a level's objects leave the list with their level.
TEST_F(NetworkedObjectsOnTheServer, ObjectNumbersCountOnAcrossLevels)
{
    const SmartPointer<Probe> first = AddNetworked("first", 0);
    const std::int32_t number = first->GetNetworkId()->objectNumber;
    // After the switch, only objects from level two may be listed. The number keeps counting up
    // rather than starting again.
    Game().GoToLevel(1u);
    ASSERT_TRUE(RunWithClient([&] { return Game().GetCurrentLevel()->GetName() == "two"; }));
    const SmartPointer<Probe> second = AddNetworked("second", 0);
    EXPECT_GT(second->GetNetworkId()->objectNumber, number);
    EXPECT_EQ(RequestSnapshot().count, 1);
    EXPECT_EQ(Listed(), std::vector<std::string>{"second"});
}

TEST_F(NetworkedObjectsOnTheServer, OwnerDecidesWhoseInputDrivesTheObject)
{
    const SmartPointer<Probe> object = AddNetworked("p", 0, clientPlayer);
    const std::int32_t number = object->GetNetworkId()->objectNumber;
    // A client-owned object reads input from that player's devices, not from the local keyboard.
    EXPECT_EQ(object->GetNetworkOwner(), clientPlayer);
    ASSERT_NE(clientPlayer->GetKeyboard(), nullptr);
    EXPECT_EQ(object->GetNetworkKeyboard(), clientPlayer->GetKeyboard());
    EXPECT_EQ(object->GetNetworkMouse(), clientPlayer->GetMouse());
    EXPECT_NE(object->GetNetworkKeyboard(), Input::GetKeyboard());

    // Handing the object back with a null owner gives it to the host. The object number is
    // unchanged, and input switches to the local devices.
    EXPECT_TRUE(object->ChangeNetworkOwner(nullptr));
    EXPECT_EQ(object->GetNetworkId()->owner, hostId);
    EXPECT_EQ(object->GetNetworkId()->objectNumber, number);
    EXPECT_EQ(object->GetNetworkOwner(), network->GetLocalPlayer());
    EXPECT_EQ(object->GetNetworkKeyboard(), Input::GetKeyboard());

    const SmartPointer<GameObject> local = new GameObject();
    // A plain, non-networked object has no owner to change. It still falls back to the local
    // keyboard.
    EXPECT_FALSE(local->ChangeNetworkOwner(nullptr));
    EXPECT_EQ(local->GetNetworkKeyboard(), Input::GetKeyboard());
    EXPECT_TRUE(local->CreateComponentManager());
    EXPECT_NE(local->GetComponentManager(), nullptr);
}

TEST_F(NetworkedObjectsOnTheServer, TemplatesMakeNetworkedCopiesAndOwnersTakeThemAway)
{
    // An unknown template name gives no object.
    EXPECT_EQ(LayerAt(0).AddNetworkGameObject("none", nullptr), nullptr);
    // The copy is a Probe made from the "probe" template that Build registered. It is tagged with
    // that name, which is also sent in the create message.
    GameObject* copy = LayerAt(0).AddNetworkGameObject("probe", clientPlayer);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(copy), nullptr);
    EXPECT_EQ(copy->GetNetworkTypeName(), "probe");
    EXPECT_EQ(copy->GetNetworkId()->owner, clientId);
    const auto created = Await(Messages::kCreateObject, 1);
    EXPECT_EQ(Messages::ParseCreateObject(created.front().payload)->typeName, "probe");
    const SmartPointer<Probe> again = new Probe("again");
    // A second template under a taken name is refused.
    EXPECT_FALSE(network->AddBaseNetObject(again.Get(), "probe"));

    const SmartPointer<Probe> hosts = AddNetworked("host's", 0);
    // Only the client's copy goes. The host's object stays, and exactly one removal is sent.
    network->RemoveNetObjectsControlledBy(clientPlayer);
    EXPECT_EQ(Listed(), std::vector<std::string>{"host's"});
    EXPECT_EQ(Await(Messages::kRemoveObject, 1).size(), 1u);
}

// The rows scripts reach the networked objects through.
TEST_F(NetworkedObjectsOnTheServer, ScriptsNetworkObjectsFromTemplates)
{
    // Runs the script through the same calls as the C++ tests: register a template, copy it for
    // the client's player, hand it back to the host, and check that it still has a keyboard.
    Harness().WriteFile("Resources/Scripts/net.lua", R"(
        added = net:AddBaseNetObject(template, "scripted")
        copy = layer:AddNetworkGameObject("scripted", player)
        owner = copy:GetNetworkOwner():GetName()
        changed = copy:ChangeNetworkOwner(nil)
        newOwner = copy:GetNetworkOwner():GetName()
        keyboard = copy:GetNetworkKeyboard() ~= nil
        finished = true
    )");
    const SmartPointer<Probe> templ = new Probe("template");
    LuaScript* script = LuaScript::CreateLuaScript();
    const std::pair<const char*, Core::Base*> globals[] = {
        {"net", network}, {"layer", &LayerAt(0)}, {"player", clientPlayer}, {"template", templ.Get()}};
    for (const auto& [name, object] : globals)
        ASSERT_TRUE(script->SetGlobal(name, object));
    script->Load(LuaScript::ResolveScriptPath("net.lua"));
    // Booleans become "true"/"false". Strings and numbers are read with lua_tostring, and anything
    // else, nil included, gives "nil".
    const auto global = [&](const char* name) {
        lua_State* thread = script->GetThread();
        lua_getfield(thread, LUA_GLOBALSINDEX, name);
        const char* text = lua_tostring(thread, -1);
        std::string value = lua_isboolean(thread, -1) ? (lua_toboolean(thread, -1) ? "true" : "false")
                                                        : std::string(text ? text : "nil");
        lua_pop(thread, 1);
        return value;
    };
    // finished is set on the script's last line, so "true" shows that every line before it ran.
    EXPECT_EQ(global("finished"), "true");
    EXPECT_EQ(global("added"), "true");
    EXPECT_EQ(global("owner"), "raw");
    EXPECT_EQ(global("changed"), "true");
    // "host" is the name given to Host in the server SetUp.
    EXPECT_EQ(global("newOwner"), "host");
    EXPECT_EQ(global("keyboard"), "true");
    EXPECT_EQ(network->FindNetworkTemplate("scripted"), templ.Get());
    LuaScript::DestroyLuaScript(script);
}

class NetworkedObjectsOnAClient : public NetworkedObjects
{
protected:
    // kOwnId is the id the raw server hands this client. kHost is the owner id of every object the
    // server sends.
    static constexpr std::int32_t kOwnId = 5;
    static constexpr std::int32_t kHost = 1;

    void SetUp() override
    {
        NetworkedObjects::SetUp();
        // The raw server exists before Join, so its address can be passed in.
        server = std::make_unique<FrameworkTesting::RawServer>(kOwnId);
        ASSERT_TRUE(network->Start(false, &Kelvane::NetworkEventOfGame, "", "", 5, 1, 60,
                                   KelTest::FreeDatagramPort(), 0));
        ASSERT_TRUE(network->Join("me", server->Address(), ""));
        Harness().StepWithoutDrawing();
    }

    bool SendStream(std::int32_t id, const Bytes& payload)
    {
        return server->Send(FrameworkTesting::kListening, id, payload, server->Client());
    }
    // kDatagrams sends from the server's own datagram address. Tests pass kStranger to send from a
    // different address.
    bool SendDatagram(std::int32_t id, const Bytes& payload, int socket = FrameworkTesting::kDatagrams)
    {
        return server->Send(socket, id, payload, server->Client());
    }
    // Sends a snapshot of those entries and runs until the objects listed
    // are those named.
    void Snapshot(std::int32_t count, const Wire& entries, const std::vector<std::string>& listed)
    {
        ASSERT_TRUE(SendStream(Messages::kSnapshot, Messages::BuildSnapshot({count, entries.bytes})));
        // Waits for HasSnapshot as well as the names. An empty list matches before any snapshot
        // arrives, and the names alone could match an earlier snapshot.
        ASSERT_TRUE(Run([&] { return network->GetLocalPlayer()->HasSnapshot() && Listed() == listed; }));
    }

    // Returns null when the server has no object with that number.
    GameObject* Object(std::int32_t number) const { return network->FindNetworkObject(kHost, number); }

    std::unique_ptr<FrameworkTesting::RawServer> server;
};

// Creations wait for the first snapshot. A snapshot stops at a type no
// template has, and reads and drops an entry for a layer the level lacks.
TEST_F(NetworkedObjectsOnAClient, SnapshotGatesAndReplacesTheObjects)
{
    Wire early;
    Entry(early, 0, "probe", Networked("early", kHost, 1));
    // This creation and the following sync come before any snapshot, so "early" never appears in
    // the list.
    ASSERT_TRUE(SendStream(Messages::kCreateObject, early.bytes));
    ASSERT_TRUE(SendDatagram(Messages::kObjectSync, SyncOf("early", kHost, 1, 9.0f)));

    Wire entries;
    Entry(entries, 0, "probe", Networked("a", kHost, 2));
    // Layer 5 is missing from the level, so "b" is read and dropped. "unknown" has no template, so
    // reading stops there, and "d" and "e" never appear although the count says 5.
    Entry(entries, 5, "probe", Networked("b", kHost, 3));
    Entry(entries, 1, "probe", Networked("c", kHost, 4));
    Entry(entries, 0, "unknown", Networked("d", kHost, 5));
    Entry(entries, 0, "probe", Networked("e", kHost, 6));
    Snapshot(5, entries, {"a", "c"});
    EXPECT_EQ(Queued(0), std::vector<std::string>{"a"});
    EXPECT_EQ(Queued(1), std::vector<std::string>{"c"});
    EXPECT_EQ(Object(2)->GetNetworkTypeName(), "probe");

    Wire next;
    Entry(next, 1, "probe", Networked("f", kHost, 7));
    // A later snapshot replaces everything, leaving only "f".
    Snapshot(1, next, {"f"});
}

// Creations, removals and snapshots come only over the server connection,
// syncs only from the server's address.
TEST_F(NetworkedObjectsOnAClient, ObjectMessagesComeOnlyOnTheServersPaths)
{
    Wire entries;
    Entry(entries, 0, "probe", Networked("a", kHost, 1));
    Entry(entries, 0, "probe", Networked("c", kHost, 2));
    Snapshot(2, entries, {"a", "c"});

    Wire stray;
    Entry(stray, 0, "probe", Networked("x", kHost, 3));
    // Snapshots, creations and removals sent as datagrams are ignored. The sync from the
    // stranger's address (x 50) is ignored too.
    ASSERT_TRUE(SendDatagram(Messages::kSnapshot, Messages::BuildSnapshot({1, stray.bytes})));
    ASSERT_TRUE(SendDatagram(Messages::kCreateObject, stray.bytes));
    ASSERT_TRUE(SendDatagram(Messages::kRemoveObject, Messages::BuildRemoveObject({kHost, 2})));
    ASSERT_TRUE(SendDatagram(Messages::kObjectSync, SyncOf("c", kHost, 2, 50.0f), FrameworkTesting::kStranger));
    ASSERT_TRUE(SendDatagram(Messages::kObjectSync, SyncOf("c", kHost, 2, 7.0f)));
    ASSERT_TRUE(SendStream(Messages::kRemoveObject, Messages::BuildRemoveObject({kHost, 1})));
    // Only the sync from the server's address (x 7) and the removal sent over the stream take
    // effect.
    ASSERT_TRUE(Run([&] { return Listed().size() == 1 && Object(2)->GetPositionX() == 7.0f; }));
    // Extra frames show that nothing ignored takes effect late.
    Harness().StepWithoutDrawing(5);
    EXPECT_EQ(Listed(), std::vector<std::string>{"c"});
    EXPECT_EQ(Object(2)->GetPositionX(), 7.0f);
    EXPECT_EQ(Queued(0), std::vector<std::string>{});
    // The removed object also left the layer, not just the list.
    EXPECT_EQ(FrameworkTesting::ObjectsOf(LayerAt(0)).size(), 1u);
}

TEST_F(NetworkedObjectsOnAClient, RemoteCopiesSmoothTowardTheServersPose)
{
    Wire entries;
    Entry(entries, 0, "probe", Networked("r", kHost, 1));
    Snapshot(1, entries, {"r"});
    // Both syncs set a target pose. Position changes only on later frames.
    ASSERT_TRUE(SendDatagram(Messages::kObjectSync, SyncOf("r", kHost, 1, 0.0f)));
    ASSERT_TRUE(SendDatagram(Messages::kObjectSync, SyncOf("r", kHost, 1, 10.0f)));
    GameObject* object = Object(1);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(Run([&] { return object->GetNetworkTargetPosition().x == 10.0f; }));
    EXPECT_TRUE(object->IsRemote());
    EXPECT_EQ(object->GetPositionX(), 0.0f);
    // Each frame covers half of the remaining gap: 0 to 5, then 7.5, then 8.75.
    for (float expected : {5.0f, 7.5f, 8.75f}) {
        Harness().StepWithoutDrawing();
        EXPECT_EQ(object->GetPosition(), (Math::Vector2D{expected, 0.0f}));
    }
    // Remote copies are moved by syncs; the probe's updates counter stays 0.
    EXPECT_EQ(static_cast<Probe*>(object)->updates, 0);
}

TEST_F(NetworkedObjectsOnAClient, OnlyTheServerNetworksObjects)
{
    const SmartPointer<Probe> object = new Probe("p");
    // A client refuses to network an object: it gets no layer and no id, and a template copy fails
    // too.
    LayerAt(0).AddGameObject(object.Get(), true);
    EXPECT_EQ(object->GetLayer(), nullptr);
    EXPECT_FALSE(object->IsNetworkObject());
    EXPECT_EQ(LayerAt(0).AddNetworkGameObject("probe", nullptr), nullptr);
    EXPECT_TRUE(network->GetNetworkObjects().empty());
}

TEST_F(NetworkedObjectsOnAClient, LevelChangeAsksForTheSnapshotThatReplacesTheObjects)
{
    Wire first;
    Entry(first, 0, "probe", Networked("a", kHost, 1));
    Snapshot(1, first, {"a"});
    // The join asked for the first.
    ASSERT_TRUE(Run([&] { return server->Count(Messages::kSnapshotRequest) == 1; }));
    // Changing level sends a second request, whose snapshot replaces the objects of level one.
    Game().GoToLevel(1u);
    ASSERT_TRUE(Run([&] { return server->Count(Messages::kSnapshotRequest) == 2; }));
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "two");

    Wire second;
    Entry(second, 1, "probe", Networked("b", kHost, 2));
    Snapshot(1, second, {"b"});
    EXPECT_EQ(Queued(1), std::vector<std::string>{"b"});
}

TEST_F(NetworkedObjectsOnAClient, LostSessionTakesTheObjectsAway)
{
    Wire entries;
    Entry(entries, 0, "probe", Networked("a", kHost, 1));
    Snapshot(1, entries, {"a"});
    // The smart pointer keeps the object readable after the engine lets it go.
    const SmartPointer<GameObject> object = Object(1);
    // Waits until the object has moved from the queue into the layer proper.
    ASSERT_TRUE(Run([&] { return Queued(0).empty(); }));
    // Destroying the raw server ends the session from the client's side.
    server.reset();
    ASSERT_TRUE(Run([&] { return !network->IsNetworkGame(); }));
    EXPECT_TRUE(network->GetNetworkObjects().empty());
    ASSERT_TRUE(Run([&] { return object->IsDestroyed(); }));
}

} // namespace
