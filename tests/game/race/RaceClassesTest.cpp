/*
 * Checks that each race class listed in the table is built by name through the class registry,
 * with the same class name and size as an instance the test configured, and that Clone of that
 * configured instance gives an object of the same class whose values match the row's expectations.
 * The camera is put mid-zoom, the digit sprite is offset and a HUD countdown is advanced first, so
 * a clone that copied those settings would fail its row. It also checks the metatable name an
 * object is pushed to Lua with.
 */
#include "core/ClassRegistry.h"
#include "core/SmartPointer.h"
#include "framework/Camera.h"
#include "framework/Layer.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/race/BackgroundClass.h"
#include "game/race/HUDClass.h"
#include "game/race/MainCameraClass.h"
#include "game/race/PlaybackClass.h"
#include "tests/support/LuaTestState.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <functional>
#include <string>

namespace {

using KelTest::RaceTest;

// The name of the metatable the object is pushed with.
std::string PushedMetatable(Core::Object& object)
{
    KelTest::LuaTestState lua;
    object.PushToScript(lua.Get());
    // An object pushed without a metatable gives an empty name; so does a __metatable field that
    // is neither a string nor a number, since lua_tostring then returns null.
    if (!lua_getmetatable(lua.Get(), -1))
        return "";
    lua_getfield(lua.Get(), -1, "__metatable");
    const char* name = lua_tostring(lua.Get(), -1);
    return name ? name : "";
}

TEST_F(RaceTest, TheRaceClassesAreCreatedByNameAndCloneAsNew)
{
    StartRace();
    Harness().Step(1);
    auto* camera = FindObjectByName<MainCameraClass>("camera0");
    ASSERT_NE(camera, nullptr);
    camera->SetZoom(4000.0f);
    Harness().Step(1);
    camera->ZoomTo(1000.0f);
    Harness().Step(1);
    ASSERT_TRUE(camera->IsZooming());
    auto* digit = FindObjectByName<MountedSpriteClass>("three");
    digit->SetMountOffset({5.0f, 6.0f});
    auto* hud = new HUDClass();
    // The countdown is started and advanced half a second so that its state and time in the clone
    // can be checked.
    hud->StartCountdown();
    hud->Update(0.5f);

    const struct
    {
        const char* name;
        Core::Object* configured;
        const char* metatable;
        std::function<void(Core::Object&)> expectInitial;
    } classes[] = {
        {"BackgroundClass", new BackgroundClass(), "Object",
         [](Core::Object& clone) { EXPECT_TRUE(static_cast<BackgroundClass&>(clone).GetTiles().empty()); }},
        // The countdown goes on in the copy, with the copy as its owner.
        {"HUDClass", hud, "Object",
         [](Core::Object& clone) {
             auto& copy = static_cast<HUDClass&>(clone);
             EXPECT_EQ(copy.GetCountdown().GetCurrentStateName(), "THREE");
             EXPECT_EQ(copy.GetCountdown().GetOwner(), &copy);
             EXPECT_EQ(copy.GetCountdownTime(), 0.0f);
         }},
        {"MainCameraClass", camera, "Camera",
         [](Core::Object& clone) {
             auto& copy = static_cast<MainCameraClass&>(clone);
             EXPECT_EQ(copy.GetZoomTarget(), 724.264f);
             EXPECT_FALSE(copy.IsZooming());
             EXPECT_TRUE(copy.GetMountedSprites().empty());
             EXPECT_EQ(copy.GetZoomFactor(), 1.0f);
         }},
        {"MountedSpriteClass", digit, "Sprite",
         [](Core::Object& clone) {
             auto& copy = static_cast<MountedSpriteClass&>(clone);
             EXPECT_EQ(copy.GetMountOffset(), Math::Vector2D(0.0f, 0.0f));
             EXPECT_TRUE(copy.IsMounted());
         }},
        {"MountedTextClass", FindObjectByName<MountedTextClass>("timingText"), "Text",
         [](Core::Object& clone) {
             EXPECT_EQ(static_cast<MountedTextClass&>(clone).GetMountOffset(), Math::Vector2D(0.0f, 0.0f));
         }},
        {"PlaybackClass", new PlaybackClass(), "Object",
         [](Core::Object& clone) { EXPECT_TRUE(static_cast<PlaybackClass&>(clone).GetPath().empty()); }},
    };
    for (const auto& row : classes) {
        SCOPED_TRACE(row.name);
        // The row's configured object is held for the row, so the ones made with new here are
        // released when the row ends.
        const Core::SmartPointer<Core::Object> held = row.configured;
        Core::Object* made = Core::ClassRegistry::GetInstance().CreateObject(row.name);
        ASSERT_NE(made, nullptr);
        // The registry hands the object out with no reference; `created` takes the first one and
        // releases it at the end of the row.
        EXPECT_EQ(made->GetReferenceCount(), 0);
        const Core::SmartPointer<Core::Object> created = made;
        EXPECT_STREQ(created->GetClassName(), row.name);
        // A matching size shows the registry built the class the name asks for, not just something
        // with that name.
        EXPECT_EQ(created->GetSize(), row.configured->GetSize());

        const Core::SmartPointer<Core::Object> clone = row.configured->Clone();
        EXPECT_STREQ(clone->GetClassName(), row.name);
        row.expectInitial(*clone);
        // Pushed under the engine base's table.
        EXPECT_EQ(PushedMetatable(*created), row.metatable);
    }
}

} // namespace
