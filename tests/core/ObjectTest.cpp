/*
 * Tests reference counting of Core::Object through SmartPointer and Release, the process-wide
 * count of live objects, creation by name through the class registry, and pushing a plain object
 * to a Lua state. Probe increments an outside counter in its destructor, so each test can see
 * exactly when an object is deleted.
 */
#include "core/ClassRegistry.h"
#include "core/Object.h"
#include "core/ScriptBinding.h"
#include "core/SmartPointer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <thread>
#include <vector>

namespace {

// Counts its destructions so tests can see exactly when an object dies.
class Probe : public Core::Object
{
public:
    // The counter must outlive the probe, because the destructor increments it.
    explicit Probe(int* destroyed)
        : destroyed_(destroyed)
    {
    }
    ~Probe() override { ++*destroyed_; }

private:
    int* destroyed_;
};

// A creatable class with its own registered name.
class Registered : public Core::Object
{
    // As the tests below show, the class reports "Test::Registered" as its name, has a Register
    // function, and its Clone keeps that name.
    KEL_CLASS(Registered, "Test::Registered")
};

// It declares no class of its own, so it reports its base's name, "Object".
class Unregistered : public Core::Object
{
};

TEST(SmartPointer, CountsAcrossAssignments)
{
    int destroyedA = 0, destroyedB = 0;
    auto* a = new Probe(&destroyedA);
    auto* b = new Probe(&destroyedB);
    Core::SmartPointer<Probe> keepB(b);

    struct Case
    {
        const char* name;
        void (*step)(Core::SmartPointer<Probe>& p, Probe* a, Probe* b);
        int countA, countB, destroyedA;
    };
    // The steps run in order on the same pointer p. B stays at 1 because keepB holds it. A never
    // drops to 0, because p holds it through self-assignment, re-assignment and copy-back.
    const Case cases[] = {
        {"hold A", [](auto& p, auto* a, auto*) { p = a; }, 1, 1, 0},
        {"self-assign", [](auto& p, auto*, auto*) { auto& same = p; p = same; }, 1, 1, 0},
        {"re-assign held object", [](auto& p, auto* a, auto*) { p = a; }, 1, 1, 0},
        {"copy then assign back", [](auto& p, auto*, auto*) { Core::SmartPointer<Probe> copy(p); p = copy; }, 1, 1, 0},
    };
    Core::SmartPointer<Probe> p;
    for (const Case& c : cases) {
        c.step(p, a, b);
        EXPECT_EQ(a->GetReferenceCount(), c.countA) << c.name;
        EXPECT_EQ(b->GetReferenceCount(), c.countB) << c.name;
        EXPECT_EQ(destroyedA, c.destroyedA) << c.name;
    }
    // B over A: B gains before A is released, and A dies exactly once.
    p = b;
    // B is now held by both keepB and p. A's only holder was p, so A is deleted.
    EXPECT_EQ(b->GetReferenceCount(), 2);
    EXPECT_EQ(destroyedA, 1);
    p = nullptr;
    EXPECT_EQ(b->GetReferenceCount(), 1);
    EXPECT_EQ(destroyedB, 0);

    Core::SmartPointer<Probe> empty;
    empty = nullptr; // Releasing null does nothing.
    Core::Release(nullptr);
    // Neither null release touched A's counter.
    EXPECT_EQ(destroyedA, 1);
}

TEST(SmartPointer, AssigningOverLastHolderOfNewObjectKeepsIt)
{
    // The old object owns the only other reference to the new one.
    int destroyed = 0;
    // Both probes share one counter, so a result of 1 below means only the first probe died and
    // next is held once.
    Core::SmartPointer<Probe> p(new Probe(&destroyed));
    Probe* next = new Probe(&destroyed);
    p = next;
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(next->GetReferenceCount(), 1);
}

TEST(SmartPointer, OverReleaseLeavesTheObjectToItsOwner)
{
    // An object owned without a count (count 0) released once more than it
    // was referenced: deleting it there would free it twice.
    int destroyed = 0;
    // A stack object that no SmartPointer ever held has a count of 0.
    Probe owned(&destroyed);
    ::testing::internal::CaptureStderr();
    Core::Release(&owned);
    const std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(destroyed, 0);
    // Release lowers the count to -1 and deletes nothing. Debug builds also write a report to
    // stderr.
    EXPECT_EQ(owned.GetReferenceCount(), -1);
#ifndef NDEBUG
    EXPECT_NE(report.find("released more often than it was referenced"), std::string::npos) << report;
#endif
}

TEST(Object, CopyStartsAtZeroAndLiveCountTracksConstructions)
{
    // Counts are compared to this start value and not to zero, so objects alive elsewhere in the
    // process do not matter.
    const int start = Core::Object::GetLiveObjectCount();
    {
        Core::SmartPointer<Core::Object> source(new Core::Object());
        Core::SmartPointer<Core::Object> second(source);
        EXPECT_EQ(source->GetReferenceCount(), 2);
        // A copy does not inherit the source's count of 2. It starts at 0 and adds one live
        // object.
        Core::Object copy(*source);
        EXPECT_EQ(copy.GetReferenceCount(), 0);
        EXPECT_EQ(Core::Object::GetLiveObjectCount(), start + 2);
        Core::Object assigned;
        // Assignment also leaves the target's count at 0 instead of taking the source's count.
        assigned = *source;
        EXPECT_EQ(assigned.GetReferenceCount(), 0);
        EXPECT_EQ(Core::Object::GetLiveObjectCount(), start + 3);
    }
    // Leaving the scope deletes source through its last pointer and destroys copy and assigned.
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), start);
}

TEST(Object, LiveCountStaysExactAcrossThreads)
{
    const int start = Core::Object::GetLiveObjectCount();
    std::vector<Core::Object*> objects;
    // Objects made on one thread and deleted on another must still balance the process-wide count.
    std::thread([&] {
        for (int i = 0; i < 3; ++i)
            objects.push_back(new Core::Object());
    }).join();
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), start + 3);
    // Destroyed on another thread than the one that made them.
    std::thread([&] {
        for (Core::Object* object : objects)
            delete object;
    }).join();
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), start);
    // Threads that end hand their counts to the threads after them.
    for (int i = 0; i < 8; ++i) {
        // Each object is deleted on the main thread after the thread that made it has ended, and
        // the count must return to start every round.
        std::thread([&] { objects.assign(1, new Core::Object()); }).join();
        EXPECT_EQ(Core::Object::GetLiveObjectCount(), start + 1);
        delete objects.front();
    }
    EXPECT_EQ(Core::Object::GetLiveObjectCount(), start);
}

TEST(ClassRegistry, CreatesRegisteredClassesOnly)
{
    // Registration runs before the names are read, so before already includes Object and
    // Test::Registered.
    Core::RegisterClasses();
    Registered::Register();
    auto& registry = Core::ClassRegistry::GetInstance();
    const auto before = registry.GetClassNames();

    Core::SmartPointer<Core::Object> object(registry.CreateObject("Object"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetReferenceCount(), 1);
    EXPECT_STREQ(object->GetClassName(), "Object");
    // For a plain Object, GetSize equals sizeof(Core::Object).
    EXPECT_EQ(object->GetSize(), static_cast<int>(sizeof(Core::Object)));

    Core::SmartPointer<Core::Object> registered(registry.CreateObject("Test::Registered"));
    ASSERT_TRUE(registered);
    EXPECT_STREQ(registered->GetClassName(), "Test::Registered");
    Core::SmartPointer<Core::Object> clone(registered->Clone());
    EXPECT_STREQ(clone->GetClassName(), "Test::Registered");

    // An unknown name, the empty name, the same unknown name again and null all yield null.
    for (const char* name : {"Nope", "", "Nope"})
        EXPECT_EQ(registry.CreateObject(name), nullptr) << name;
    EXPECT_EQ(registry.CreateObject(nullptr), nullptr);

    // A second registrar for a known name keeps the first creator.
    Core::ClassRegistrar second("Object", [] { return static_cast<Core::Object*>(new Registered()); });
    Core::SmartPointer<Core::Object> still(registry.CreateObject("Object"));
    EXPECT_STREQ(still->GetClassName(), "Object");

    Core::RegisterClasses();
    // Repeating registration and adding a second registrar for Object leave the list of names
    // exactly as before.
    EXPECT_EQ(registry.GetClassNames(), before);
    Unregistered plain;
    EXPECT_STREQ(plain.GetClassName(), "Object");
}

TEST(Object, PushToScriptLeavesOneUserdata)
{
    // Each test opens a fresh state and closes it at the end.
    lua_State* L = luaL_newstate();
    Core::Object object;
    // A stale entry that is not the engine's own metatable is replaced.
    for (bool withForeignEntry : {true, false}) {
        if (withForeignEntry)
            luaL_newmetatable(L, "Object"), lua_pop(L, 1);
        const int top = lua_gettop(L);
        object.PushToScript(L);
        ASSERT_EQ(lua_gettop(L), top + 1);
        ASSERT_EQ(lua_type(L, -1), LUA_TUSERDATA);
        // ToObject recovers the pushed object's address from the userdata.
        EXPECT_EQ(Core::Script::ToObject<Core::Object>(L, -1), &object);
        ASSERT_TRUE(lua_getmetatable(L, -1));
        lua_getfield(L, LUA_REGISTRYINDEX, "Object");
        // The userdata's metatable is the one stored in the registry under "Object", whether or
        // not a foreign table was there before the push.
        EXPECT_TRUE(lua_rawequal(L, -1, -2));
        lua_pop(L, 3);
    }
    // Pushing takes no reference, so the count stays 0.
    EXPECT_EQ(object.GetReferenceCount(), 0);
    lua_close(L);
}

} // namespace
