/*
 * Tests the Lua value helpers in Core::Script: pushing Point2D and Color tables, calling a named
 * global table constructor, reading Point and Color back from script values, and the property
 * thunks of a bound value type. Each test drives a KelTest::LuaTestState, whose Run and Protected
 * calls return the error text, or "" when the script or lambda finished without raising. Positions
 * returned by the push helpers are checked against the stack height taken beforehand, so they are
 * absolute indices.
 */
#include "core/ScriptBinding.h"
#include "core/ScriptValues.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace Core::Script;

// Reads one field of the table at the given index as text, giving "(nil)" when lua_tostring has no
// text for it, and pops the fetched value so the stack height is the same as before.
std::string FieldString(lua_State* L, int table, const char* field)
{
    lua_getfield(L, table, field);
    const char* text = lua_tostring(L, -1);
    std::string value = text ? text : "(nil)";
    lua_pop(L, 1);
    return value;
}

// lua_tonumber yields 0 for a missing or non-numeric field, so an absent field reads as 0 here.
double FieldNumber(lua_State* L, int table, const char* field)
{
    lua_getfield(L, table, field);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

// Whatever the global constructors do, each push must add exactly one table carrying className and
// the given components, and leave the value below it untouched.
TEST(ScriptValues, PushedValuesAreOneTaggedTableWhateverTheConstructorDoes)
{
    struct Case
    {
        const char* name;
        const char* constructor; // defines CreatePoint and CreateColor, or clears them
    };
    // The cases are a working constructor, no constructor, one that raises, one that returns a
    // non-table, and one whose table raises from __newindex on any new key.
    const Case cases[] = {
        {"proper", "function CreatePoint() return {className = 'Point2D', X = 0, Y = 0, mine = true} end "
                   "function CreateColor() return {className = 'Color', mine = true} end"},
        {"missing", "CreatePoint = nil CreateColor = nil"},
        {"raising", "function CreatePoint() error('no') end function CreateColor() error('no') end"},
        {"returns a number", "function CreatePoint() return 5 end function CreateColor() return 5 end"},
        {"raising __newindex",
         "local function Locked(name) return setmetatable({className = name}, "
         "{__newindex = function() error('locked') end}) end "
         "function CreatePoint() return Locked('Point2D') end function CreateColor() return Locked('Color') end"},
    };
    for (const Case& c : cases) {
        KelTest::LuaTestState state;
        lua_State* L = state.Get();
        ASSERT_EQ(state.Run(c.constructor), "") << c.name;
        lua_pushinteger(L, 99); // something below, which must stay untouched
        // top is taken after the marker, so the point must land at top + 1 and the color at top +
        // 2.
        const int top = lua_gettop(L);

        const int point = PushScriptPoint(L, 1.5f, -2.0f);
        EXPECT_EQ(point, top + 1) << c.name;
        ASSERT_EQ(lua_gettop(L), top + 1) << c.name;
        ASSERT_TRUE(lua_istable(L, point)) << c.name;
        // A working constructor's own table is the one filled.
        lua_getfield(L, point, "mine");
        // Only the proper constructor's table has mine = true, so this is true in that case alone
        // and shows its table was the one kept.
        EXPECT_EQ(lua_toboolean(L, -1) != 0, std::string(c.name) == "proper") << c.name;
        lua_pop(L, 1);
        EXPECT_EQ(FieldString(L, point, "className"), "Point2D") << c.name;
        // 1.5f and -2.0f are exact in float, so comparing them with doubles is exact.
        EXPECT_EQ(FieldNumber(L, point, "X"), 1.5) << c.name;
        EXPECT_EQ(FieldNumber(L, point, "Y"), -2.0) << c.name;

        const int color = PushScriptColor(L, 0.25f, 0.5f, 0.75f, 1.0f);
        ASSERT_EQ(color, top + 2) << c.name;
        EXPECT_EQ(FieldString(L, color, "className"), "Color") << c.name;
        EXPECT_EQ(FieldNumber(L, color, "G"), 0.5) << c.name;
        EXPECT_EQ(FieldNumber(L, color, "A"), 1.0) << c.name;
        // The marker pushed at index top must still read 99 after both pushes.
        EXPECT_EQ(lua_tointeger(L, top), 99) << c.name;
    }
}

TEST(ScriptValues, TableConstructorPassesArgumentsAndFallsBackToThePlainTable)
{
    KelTest::LuaTestState state;
    lua_State* L = state.Get();
    ASSERT_EQ(state.Run("function CreateArrayTable(t, a, b) t[1] = a t[2] = b return t end"), "");
    lua_newtable(L);
    lua_pushinteger(L, 7);
    lua_pushinteger(L, 8);
    // The count 3 covers the table and both integers, and the result is the index of the resulting
    // table, 1 here because the table was pushed first.
    int position = CallTableConstructor(L, "CreateArrayTable", 3);
    ASSERT_EQ(position, 1);
    lua_rawgeti(L, 1, 2);
    EXPECT_EQ(lua_tointeger(L, -1), 8);
    // Clearing the stack puts the next call's table at index 1 again.
    lua_settop(L, 0);

    // A broken filler leaves a table without a className; the arguments are
    // consumed either way.
    ASSERT_EQ(state.Run("CreateArrayTable = nil"), "");
    lua_newtable(L);
    lua_pushinteger(L, 7);
    // With CreateArrayTable set to nil, the count 2 still takes the integer off the stack, so only
    // the table remains.
    position = CallTableConstructor(L, "CreateArrayTable", 2);
    ASSERT_EQ(position, 1);
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(FieldString(L, 1, "className"), "(nil)");
}

TEST(ScriptValues, ReadingValuesFromScriptArguments)
{
    KelTest::LuaTestState state;
    struct Case
    {
        const char* value;
        Point point;
        std::string error; // a part of the expected error, or "" for none
    };
    // nil and a number both read as {0, 0} without error, the string '3' is accepted as a number,
    // and a missing Y or a non-numeric X raises an error naming that field.
    const Case points[] = {
        {"nil", {0, 0}, ""},
        {"7", {0, 0}, ""},
        {"{X = '3', Y = 4}", {3, 4}, ""},
        {"{X = 1}", {}, "field 'Y' must be a number"},
        {"{X = 'abc', Y = 1}", {}, "field 'X' must be a number"},
    };
    for (const Case& c : points) {
        // Starting from {-1, -1} shows that ScriptToPoint really wrote the {0, 0} expected for nil
        // and 7.
        Point read{-1, -1};
        const std::string code = std::string("return ") + c.value;
        const std::string error = state.Protected([&](lua_State* L) {
            luaL_loadstring(L, code.c_str());
            lua_call(L, 0, 1);
            lua_pushnil(L); // the value is read through a position counted from the top
            // -2 names the value under the extra nil, so a relative index must be resolved before
            // any further push.
            read = ScriptToPoint(L, -2);
        });
        if (c.error.empty()) {
            EXPECT_EQ(error, "") << c.value;
            EXPECT_EQ(read.x, c.point.x) << c.value;
            EXPECT_EQ(read.y, c.point.y) << c.value;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.value << ": " << error;
        }
    }

    Color color{};
    EXPECT_EQ(state.Protected([&](lua_State* L) {
        lua_pushinteger(L, 7);
        // A non-table gives black with alpha 1.
        color = ScriptToColor(L, 1);
    }),
              "");
    EXPECT_EQ(color.r, 0.0f);
    EXPECT_EQ(color.g, 0.0f);
    EXPECT_EQ(color.b, 0.0f);
    EXPECT_EQ(color.a, 1.0f);
    EXPECT_EQ(state.Protected([&](lua_State* L) {
        luaL_loadstring(L, "return {R = 0.5, G = 0.25, B = 1, A = 0}");
        lua_call(L, 0, 1);
        // An explicit A = 0 replaces the default alpha of 1.
        color = ScriptToColor(L, 1);
    }),
              "");
    EXPECT_EQ(color.r, 0.5f);
    EXPECT_EQ(color.g, 0.25f);
    EXPECT_EQ(color.a, 0.0f);
}

// A value type with one field of each property kind.
struct Settings
{
    float speed = 1.0f;
    bool visible = false;
    std::uint8_t flag = 0;
    std::int32_t count = 0;
};

// One Property per field, each binding a member pointer to the name scripts use.
constexpr std::array kSettingsProperties{
    Property<&Settings::speed>("speed"),
    Property<&Settings::visible>("visible"),
    Property<&Settings::flag>("flag"),
    Property<&Settings::count>("count"),
};
constexpr BindingTable kSettingsTable{"Settings", {}, kSettingsProperties};

TEST(ScriptValues, PropertyThunksStoreAndReadFields)
{
    KelTest::LuaTestState state;
    lua_State* L = state.Get();
    // The object stays reachable through the global s, and the pointer from ToObject is used for
    // the rest of the test.
    ASSERT_TRUE(PushValue(L, Settings{}, kSettingsTable));
    lua_setglobal(L, "s");
    lua_getglobal(L, "s");
    Settings* settings = ToObject<Settings>(L, -1);
    lua_pop(L, 1);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(AuditTable(kSettingsTable).empty());

    EXPECT_EQ(state.Run("s.speed = 2.5 assert(s.speed == 2.5)"), "");
    EXPECT_EQ(settings->speed, 2.5f);
    // A string assigned to the float field raises, and speed keeps 2.5.
    EXPECT_NE(state.Run("s.speed = 'x'"), "");
    EXPECT_EQ(settings->speed, 2.5f);

    struct BoolCase
    {
        const char* value;
        bool expected;
    };
    // Lua truth rules apply: 0 and 'no' are true, nil and false are false; flag stores 1 or 0 and
    // reads back as a boolean.
    for (const BoolCase& c : {BoolCase{"0", true}, BoolCase{"nil", false}, BoolCase{"false", false},
                              BoolCase{"'no'", true}}) {
        const std::string code = std::string("s.visible = ") + c.value + " s.flag = " + c.value;
        ASSERT_EQ(state.Run(code.c_str()), "") << c.value;
        EXPECT_EQ(settings->visible, c.expected) << c.value;
        EXPECT_EQ(settings->flag, c.expected ? 1 : 0) << c.value;
        const std::string read = std::string("assert(s.visible == ") + (c.expected ? "true" : "false") +
                                 " and s.flag == " + (c.expected ? "true" : "false") + ")";
        EXPECT_EQ(state.Run(read.c_str()), "") << c.value;
    }

    EXPECT_EQ(state.Run("s.count = 7 assert(s.count == 7)"), "");
    EXPECT_EQ(settings->count, 7);
    // A non-numeric string for the int32 field raises and leaves count at 7.
    EXPECT_NE(state.Run("s.count = 'seven'"), "");
    EXPECT_EQ(settings->count, 7);
}

} // namespace
