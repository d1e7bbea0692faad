/*
 * Tests the Lua binding layer. Constexpr tables of method and property rows describe a class, and
 * PushObject wraps an object in a userdata that shares one metatable per class name. Row adapters
 * such as Method, Function, Call, Set, the point, vector and colour forms, and Property convert
 * arguments and results. The tables are built and derived at compile time and checked by
 * AuditTable, then exercised by scripts run on a test state. Further tests cover self checks,
 * destroyed objects and their handles, exceptions turned into script errors, and script-owned
 * values freed by the collector.
 */
#include "core/Object.h"
#include "core/ScriptBinding.h"
#include "tests/support/LuaTestState.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace Core::Script;

// A two-float value that reaches scripts as a table with X and Y through the point and vector
// rows.
struct Vec
{
    float x = 0.0f;
    float y = 0.0f;
};

// A colour that reaches scripts as a table with R, G, B and A through the colour rows.
struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// Counts its destructions, to see that a raising row unwinds its locals.
struct BoundProbe
{
    explicit BoundProbe(int* destroyed)
        : destroyed_(destroyed)
    {
    }
    ~BoundProbe() { ++*destroyed_; }
    int* destroyed_;
};

// Bound class with one accessor pair per value shape the rows convert. Its fields are public so
// the tests can check what scripts set.
class Widget : public Core::Object
{
public:
    // Pushes through kWidgetTable, which is defined after the rows below.
    void PushToScript(lua_State* state) override;

    // The row sees only its own arguments: the count, then the first.
    int Echo(lua_State* state)
    {
        lua_pushinteger(state, lua_gettop(state));
        lua_pushvalue(state, 1);
        return 2;
    }
    int CheckNumberHoldingProbe(lua_State* state)
    {
        // The probe sits on this frame when luaL_checknumber raises. Its destructor running shows
        // that the error unwinds the C++ frame.
        BoundProbe probe(&probesDestroyed);
        luaL_checknumber(state, 1);
        return 0;
    }
    // A C++ exception thrown from a row, which the tests expect to reach the script as an error
    // carrying its message.
    int Throw(lua_State*) { throw std::runtime_error("boom"); }

    std::string GetName() const { return name; }
    void SetName(const std::string& value) { name = value; }
    float GetSpeed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    bool IsOn() const { return on; }
    void SetOn(bool value) { on = value; }
    int GetCount() const { return count; }
    void SetCount(int value) { count = value; }
    Widget* GetPartner() const { return partner; }
    void SetPartner(Widget* value) { partner = value; }
    Vec GetPosition() const { return position; }
    void SetPosition(const Vec& value) { position = value; }
    Rgba GetTint() const { return tint; }
    void SetTint(const Rgba& value) { tint = value; }
    // Adds 1, so a test can tell it apart from FancyWidget's Reset, which adds 10.
    void Reset() { resets += 1; }

    std::string name;
    float speed = 0.0f;
    bool on = false;
    int count = 0;
    Widget* partner = nullptr;
    Vec position;
    Rgba tint;
    int resets = 0;
    int probesDestroyed = 0;
    // Scripts reach this field only through the "weight" property row, never through a method.
    float weight = 0.0f;
};

// Reset here hides Widget::Reset and is not virtual, so which one a script reaches depends only on
// the row in the table.
class FancyWidget : public Widget
{
public:
    void PushToScript(lua_State* state) override;
    void Reset() { resets += 10; }
};

// Another Object class with a GetCount of its own, used to show that Widget rows refuse it as
// self.
class Unrelated : public Core::Object
{
public:
    void PushToScript(lua_State* state) override;
    int GetCount() const { return 42; }
};

// Bound through Function<Widget, ...>, this receives the checked self by reference and returns the
// number of values it pushed.
int Describe(lua_State* state, Widget& self)
{
    lua_pushstring(state, ("widget " + self.name).c_str());
    return 1;
}

// Stands in for GetName in the derived tables.
int FancyName(lua_State* state, Widget& self)
{
    lua_pushstring(state, ("fancy " + self.name).c_str());
    return 1;
}

// The row added by the derived tables. It ignores its self.
int Spin(lua_State* state, FancyWidget&)
{
    lua_pushliteral(state, "spinning");
    return 1;
}

// Row order matters. Lookup by name takes the first of two rows with one name, and DeriveRows puts
// a replacement at the index of the row it replaces, so GetName sits at index 5 both here and in
// kFancyMethods.
constexpr std::array kWidgetMethods{
    MethodRow{"Echo", Method<&Widget::Echo>},
    MethodRow{"Echo", Function<Widget, &Describe>}, // a second row of a name never wins
    MethodRow{"CheckNumber", Method<&Widget::CheckNumberHoldingProbe>},
    MethodRow{"Throw", Method<&Widget::Throw>},
    MethodRow{"Describe", Function<Widget, &Describe>},
    MethodRow{"GetName", Call<&Widget::GetName>},
    MethodRow{"SetName", Set<&Widget::SetName>},
    MethodRow{"GetSpeed", Call<&Widget::GetSpeed>},
    MethodRow{"SetSpeed", Set<&Widget::SetSpeed>},
    MethodRow{"IsOn", Call<&Widget::IsOn>},
    MethodRow{"SetOn", Set<&Widget::SetOn>},
    MethodRow{"GetCount", Call<&Widget::GetCount>},
    MethodRow{"SetCount", Set<&Widget::SetCount>},
    MethodRow{"GetPartner", Call<&Widget::GetPartner>},
    MethodRow{"SetPartner", Set<&Widget::SetPartner>},
    MethodRow{"GetPosition", GetPoint<&Widget::GetPosition>},
    MethodRow{"SetPosition", SetPoint<&Widget::SetPosition>},
    MethodRow{"GetDirection", GetVector<&Widget::GetPosition>},
    MethodRow{"SetDirection", SetVector<&Widget::SetPosition>},
    MethodRow{"GetTint", GetColor<&Widget::GetTint>},
    MethodRow{"SetTint", SetColor<&Widget::SetTint>},
    MethodRow{"Reset", Call<&Widget::Reset>},
};
// Exposes the field as w.weight for both reading and assignment, and scripts have no other way to
// it.
constexpr std::array kWidgetProperties{Property<&Widget::weight>("weight")};
// The class name is also the registry key of the metatable shared by every push of the class.
constexpr BindingTable kWidgetTable{"Widget", kWidgetMethods, kWidgetProperties};

// With base, replacements and additions, GetName and Reset are replaced in place and Spin is
// appended, so 22 rows become 23.
constexpr auto kFancyMethods =
    DeriveRows(kWidgetMethods,
               std::array{MethodRow{"GetName", Function<Widget, &FancyName>},
                          MethodRow{"Reset", Call<&FancyWidget::Reset>}},
               std::array{MethodRow{"Spin", Function<FancyWidget, &Spin>}});
static_assert(kFancyMethods.size() == kWidgetMethods.size() + 1);
constexpr BindingTable kFancyTable{"FancyWidget", kFancyMethods, kWidgetProperties};

// Own rows first, then the base's rows neither replaced nor left out.
constexpr auto kPlainMethods =
    DeriveRows<21>(std::array{MethodRow{"Spin", Function<FancyWidget, &Spin>},
                              MethodRow{"GetName", Function<Widget, &FancyName>}},
                   kWidgetMethods, std::array<std::string_view, 2>{"Reset", "Throw"});
// The explicit size 21 counts 2 own rows plus the 19 base rows that remain. Those are 22 minus
// Reset and Throw, which are left out, and minus GetName, which the own row replaces. The base's
// first row, Echo, follows at index 2, and SetTint closes the list at 20.
static_assert(std::string_view(kPlainMethods[0].name) == "Spin");
static_assert(kPlainMethods[1].function == Function<Widget, &FancyName>);
static_assert(std::string_view(kPlainMethods[2].name) == "Echo");
static_assert(std::string_view(kPlainMethods[20].name) == "SetTint");

// Base rows in order without those left out, replacements in place, then
// the added rows.
constexpr auto kTrimmedMethods =
    DeriveRows(kWidgetMethods, std::array<std::string_view, 2>{"Throw", "Reset"},
               std::array{MethodRow{"GetName", Function<Widget, &FancyName>}},
               std::array{MethodRow{"Spin", Function<FancyWidget, &Spin>}});
// 22 rows minus Throw and Reset plus Spin gives 21. With Throw gone, Describe moves up to index 3
// and the replaced GetName sits at 4.
static_assert(kTrimmedMethods.size() == kWidgetMethods.size() - 1);
static_assert(std::string_view(kTrimmedMethods[3].name) == "Describe");
static_assert(kTrimmedMethods[4].function == Function<Widget, &FancyName>);
static_assert(std::string_view(kTrimmedMethods[kTrimmedMethods.size() - 2].name) == "SetTint");
static_assert(std::string_view(kTrimmedMethods.back().name) == "Spin");

// A table with no properties and a single row of its own class.
constexpr std::array kUnrelatedMethods{MethodRow{"GetCount", Call<&Unrelated::GetCount>}};
constexpr BindingTable kUnrelatedTable{"Unrelated", kUnrelatedMethods};

void Widget::PushToScript(lua_State* state)
{
    // Each push creates a new userdata for this object, described by the class's table.
    Core::PushObject(state, this, kWidgetTable);
}

void FancyWidget::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kFancyTable);
}

void Unrelated::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kUnrelatedTable);
}

// A script state with CreatePoint, CreateVector and CreateColor.
class ScriptBinding : public ::testing::Test
{
protected:
    // Each test gets a fresh state. The three global functions make the tables that the point,
    // vector and colour getters return, as the className checks below show.
    ScriptBinding()
    {
        EXPECT_EQ(state.Run("function CreatePoint() return {className = 'Point2D'} end "
                            "function CreateVector() return {className = 'Vector2D'} end "
                            "function CreateColor() return {className = 'Color'} end"),
                  "");
    }

    // Pushes the object and binds the pushed value to the given global name.
    void SetGlobal(const char* name, Core::Base* object)
    {
        object->PushToScript(L);
        lua_setglobal(L, name);
    }

    // Whether the error text of running code contains part.
    ::testing::AssertionResult Fails(const char* code, const std::string& part)
    {
        // Run returns the error text, which is empty on success.
        const std::string error = state.Run(code);
        if (error.find(part) != std::string::npos)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << code << " gave \"" << error << "\"";
    }

    KelTest::LuaTestState state;
    // It is declared after state and members are initialized in declaration order, so Get reads a
    // state that is already constructed.
    lua_State* L = state.Get();
};

TEST_F(ScriptBinding, TablesAreSoundAndDerivedRowsReplaceInPlace)
{
    // An empty list of problems means the class is named and every row has both a name and a
    // callable.
    for (const BindingTable* table : {&kWidgetTable, &kFancyTable, &kUnrelatedTable, &kObjectTable})
        EXPECT_TRUE(AuditTable(*table).empty()) << table->className;
    EXPECT_STREQ(kFancyMethods[5].name, "GetName");
    EXPECT_EQ(kFancyMethods[5].function, (Function<Widget, &FancyName>));
    EXPECT_STREQ(kFancyMethods.back().name, "Spin");

    const std::array broken{MethodRow{"Fine", Method<&Widget::Echo>}, MethodRow{"Broken", nullptr},
                            MethodRow{nullptr, Method<&Widget::Echo>}};
    // A property row with a getter and a null setter counts as having no callable.
    const std::array brokenProperty{PropertyRow{"half", Property<&Widget::weight>("x").getter, nullptr}};
    // The problems come in order. The missing class name comes first, then method rows and
    // property rows numbered from 1, each prefixed by the class name (empty here) and a colon.
    const auto problems = AuditTable(BindingTable{"", broken, brokenProperty});
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0], "the table has no class name");
    EXPECT_EQ(problems[1], ": method row 2 (Broken) has no callable");
    EXPECT_EQ(problems[2], ": method row 3 has no name");
    EXPECT_EQ(problems[3], ": property row 1 (half) has no callable");
}

TEST_F(ScriptBinding, MethodsSeeTheirArgumentsFromPositionOne)
{
    Widget widget;
    SetGlobal("w", &widget);
    // Echo counts one argument for 'a', because self is not among the arguments the row sees.
    EXPECT_EQ(state.Run("local n, first = w:Echo('a') assert(n == 1 and first == 'a', n)"), "");
    EXPECT_EQ(state.Run("local n = w:Echo() assert(n == 0)"), "");
}

TEST_F(ScriptBinding, EveryShapeConvertsItsValues)
{
    Widget widget, partner;
    Unrelated unrelated;
    SetGlobal("w", &widget);
    SetGlobal("p", &partner);
    SetGlobal("u", &unrelated);

    // Each setter converts the script value to its parameter type: 2.5 to float, 1 to true, 7 to
    // int, and 3 to 3.0 through the property.
    ASSERT_EQ(state.Run("w:SetName('kite') w:SetSpeed(2.5) w:SetOn(1) w:SetCount(7) w.weight = 3"), "");
    EXPECT_EQ(widget.name, "kite");
    EXPECT_EQ(widget.speed, 2.5f);
    EXPECT_TRUE(widget.on);
    EXPECT_EQ(widget.count, 7);
    EXPECT_EQ(widget.weight, 3.0f);
    EXPECT_EQ(state.Run("assert(w:GetName() == 'kite' and w:GetSpeed() == 2.5 and w:IsOn() == true and "
                        "w:GetCount() == 7 and w:Describe() == 'widget kite' and w.weight == 3)"),
              "");

    // Setters called without their argument, or with one of the wrong kind,
    // do nothing and return nothing.
    ASSERT_EQ(state.Run("w:SetName() w:SetSpeed() w:SetOn() w:SetCount() w:SetPartner() w:SetPosition() "
                        "w:SetTint()"),
              "");
    // select('#', ...) counts results, so 0 shows that a refused setter returns nothing at all,
    // not even nil.
    ASSERT_EQ(state.Run("assert(select('#', w:SetSpeed('fast')) == 0 and select('#', w:SetName({})) == 0)"), "");
    EXPECT_EQ(widget.name, "kite");
    EXPECT_EQ(widget.speed, 2.5f);

    // Objects: null reads nil; another class, a plain value or a foreign
    // userdata is ignored.
    EXPECT_EQ(state.Run("assert(w:GetPartner() == nil)"), "");
    // io.stdout is a userdata that the binding did not make. Like the object of another class and
    // the number, it leaves partner null.
    ASSERT_EQ(state.Run("w:SetPartner(u) w:SetPartner(5) w:SetPartner(io.stdout)"), "");
    EXPECT_EQ(widget.partner, nullptr);
    // p wraps the same C++ object as partner, so the name set through p shows up on GetPartner's
    // result.
    ASSERT_EQ(state.Run("w:SetPartner(p) p:SetName('twin')"), "");
    EXPECT_EQ(widget.partner, &partner);
    EXPECT_EQ(state.Run("assert(w:GetPartner():GetName() == 'twin')"), "");

    // Point and colour tables are read by their capitalised fields.
    ASSERT_EQ(state.Run("w:SetPosition({X = 1, Y = 2}) w:SetTint({R = 0.5, G = 0.25, B = 1, A = 0.75})"), "");
    EXPECT_EQ(widget.position.x, 1.0f);
    EXPECT_EQ(widget.position.y, 2.0f);
    EXPECT_EQ(widget.tint.g, 0.25f);
    EXPECT_EQ(widget.tint.a, 0.75f);
    // The getters return new tables carrying className and the fields. GetDirection reads the same
    // position through the vector form.
    EXPECT_EQ(state.Run("local p, d, c = w:GetPosition(), w:GetDirection(), w:GetTint() "
                        "assert(p.className == 'Point2D' and p.X == 1 and p.Y == 2) "
                        "assert(d.className == 'Vector2D' and d.X == 1) "
                        "assert(c.className == 'Color' and c.B == 1 and c.A == 0.75)"),
              "");
    // A plain number given to the vector setter still reaches SetPosition, and position.x drops
    // from 1 to 0.
    ASSERT_EQ(state.Run("w:SetDirection(5)"), "");
    EXPECT_EQ(widget.position.x, 0.0f);
}

// Integers come from script numbers checked as doubles: truncated toward
// zero inside the int range, nothing for NaN, infinities, numbers beyond
// the range and values that are not numbers. An integer setter refuses what
// the reader refuses.
TEST_F(ScriptBinding, IntegersAreCheckedAsDoublesBeforeTheyAreConverted)
{
    struct Case
    {
        const char* script;
        std::optional<int> expected;
    };
    // Traced cases: 10.7 truncates to 10 and -10.7 to -10. 2147483647.9 lies below 2^31 and
    // truncates to INT_MAX, while 2147483648 is one past the range. The string '12' converts as a
    // number. -2147483647 - 1 spells INT_MIN because 2147483648 does not fit an int before
    // negation.
    const Case cases[] = {
        {"return 10.7", 10},
        {"return -10.7", -10},
        {"return 2147483647.9", 2147483647},
        {"return -2147483648.9", -2147483647 - 1},
        {"return 2147483648", std::nullopt},
        {"return -2147483649", std::nullopt},
        {"return 1e20", std::nullopt},
        {"return 0/0", std::nullopt},
        {"return 1/0", std::nullopt},
        {"return -1/0", std::nullopt},
        {"return '12'", 12},
        {"return 'x'", std::nullopt},
        {"return nil", std::nullopt},
        {"return {}", std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(luaL_dostring(L, c.script), 0) << c.script;
        EXPECT_EQ(CheckedInt(L, -1), c.expected) << c.script;
        lua_pop(L, 1);
    }
    // One past the top of the stack is an empty position, which reads as no value.
    EXPECT_EQ(CheckedInt(L, lua_gettop(L) + 1), std::nullopt) << "an empty position";

    Widget widget;
    SetGlobal("w", &widget);
    // -3.9 truncates toward zero to -3.
    ASSERT_EQ(state.Run("w:SetCount(-3.9)"), "");
    EXPECT_EQ(widget.count, -3);
    ASSERT_EQ(state.Run("w:SetCount(0/0) w:SetCount(1e20) w:SetCount(-1/0)"), "");
    ASSERT_EQ(state.Run("w:SetCount('many')"), "");
    // NaN, 1e20, negative infinity and 'many' are all refused, leaving count at -3.
    EXPECT_EQ(widget.count, -3);
}

// The float doors of the binding mechanism. A setter row and the fields of
// points, vectors and colours hand the setter what the script gave, narrowed
// without overflow (beyond the float range is the infinity of its sign), for
// the setter to refuse as it refuses it from C++. A float property is its
// field's only door, so it refuses NaN, infinities and numbers beyond the
// float range itself, leaving the field. None of them raises.
TEST_F(ScriptBinding, FloatDoorsNarrowWithoutOverflowAndPropertiesKeepFiniteFloats)
{
    Widget widget;
    SetGlobal("w", &widget);
    struct Door
    {
        const char* name;
        const char* assignment; // format of a statement taking the value as %s
        std::function<float()> read;
        bool refusesNonFinite;
    };
    // Only the property refuses non-finite values itself. The setter rows hand over whatever
    // narrowing gives.
    const Door doors[] = {
        {"SetSpeed", "w:SetSpeed(%s)", [&] { return widget.speed; }, false},
        {"SetPosition X", "w:SetPosition({X = %s, Y = 0})", [&] { return widget.position.x; }, false},
        {"SetDirection Y", "w:SetDirection({X = 0, Y = %s})", [&] { return widget.position.y; }, false},
        {"SetTint A", "w:SetTint({R = 0, G = 0, B = 0, A = %s})", [&] { return widget.tint.a; }, false},
        {"weight property", "w.weight = %s", [&] { return widget.weight; }, true},
    };
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Value
    {
        const char* script;
        float given; // what a setter is handed
    };
    // given is the float that a double narrows to without overflow. 1e39 exceeds the float maximum
    // of about 3.4e38 and becomes +infinity, and -1e39 becomes -infinity. 1e30 and -3.4e38 lie in
    // range and keep their values.
    const Value values[] = {
        {"0/0", std::numeric_limits<float>::quiet_NaN()},
        {"math.huge", kInfinity},
        {"-math.huge", -kInfinity},
        {"1e39", kInfinity},
        {"-1e39", -kInfinity},
        {"0", 0.0f},
        {"-2.5", -2.5f},
        {"1e30", 1e30f},
        {"-3.4e38", -3.4e38f},
    };
    for (const Door& door : doors) {
        for (const Value& value : values) {
            // Every door starts at 7, so a refusal shows as the field staying at 7.
            ASSERT_EQ(state.Run("w:SetSpeed(7) w.weight = 7 w:SetPosition({X = 7, Y = 7}) "
                                "w:SetTint({R = 7, G = 7, B = 7, A = 7})"),
                      "");
            char statement[128];
            // door.assignment is one of the fixed formats above, with a single %s for the value.
            std::snprintf(statement, sizeof statement, door.assignment, value.script);
            EXPECT_EQ(state.Run(statement), "") << statement;
            const bool finite = std::isfinite(value.given);
            // For example, w.weight = 1e39 is refused and weight stays 7, while w:SetSpeed(1e39)
            // sets speed to +infinity.
            const float expected = door.refusesNonFinite && !finite ? 7.0f : value.given;
            // NaN never compares equal, so it is checked with isnan instead.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(door.read())) << statement;
            } else {
                EXPECT_EQ(door.read(), expected) << statement;
            }
        }
    }
}

TEST_F(ScriptBinding, DerivedClassAnswersEveryBaseNameWithItsReplacements)
{
    FancyWidget fancy;
    fancy.name = "kite";
    SetGlobal("f", &fancy);
    // Every base row name, including the replaced ones, is a function on the derived object.
    for (const MethodRow& row : kWidgetMethods) {
        const std::string code = std::string("assert(type(f.") + row.name + ") == 'function')";
        EXPECT_EQ(state.Run(code.c_str()), "") << row.name;
    }
    // GetName answers through the replacement FancyName, Describe through the inherited row and
    // Spin through the added one.
    EXPECT_EQ(state.Run("assert(f:GetName() == 'fancy kite' and f:Spin() == 'spinning' and f:Describe() == "
                        "'widget kite') f:Reset()"),
              "");
    // The result is 10, not 1, because the Reset row calls FancyWidget::Reset.
    EXPECT_EQ(fancy.resets, 10);
    // The first of two rows with one name wins.
    EXPECT_EQ(state.Run("assert(f:Echo('x') == 1)"), "");
}

TEST_F(ScriptBinding, UnknownNamesReadNilAndCannotBeAssigned)
{
    Widget widget;
    Core::Object plain;
    SetGlobal("w", &widget);
    SetGlobal("o", &plain);
    // Reading an unknown key, a numeric key, or a Widget method name on a plain Object yields nil
    // without an error.
    EXPECT_EQ(state.Run("assert(w.Nope == nil and w[1] == nil and o.GetName == nil)"), "");
    EXPECT_TRUE(Fails("w.Nope = 1", "Widget has no property 'Nope'"));
    // Method names are not properties, so assigning to GetName fails as well.
    EXPECT_TRUE(Fails("w.GetName = 1", "has no property 'GetName'"));
    EXPECT_TRUE(Fails("o.x = 1", "Object has no property 'x'"));
    // Scripts cannot reach the metatable every script shares.
    EXPECT_EQ(state.Run("assert(getmetatable(w) == 'Widget')"), "");
}

TEST_F(ScriptBinding, PushesShareOneMetatablePerClassName)
{
    Widget a, b;
    Core::Object plain;
    a.PushToScript(L);
    b.PushToScript(L);
    a.PushToScript(L);
    EXPECT_NE(lua_touserdata(L, 1), lua_touserdata(L, 3)); // a new userdata per push
    ASSERT_TRUE(lua_getmetatable(L, 1));
    ASSERT_TRUE(lua_getmetatable(L, 2));
    // The two Widgets' metatables are one table, and it is also the registry entry under the class
    // name.
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_getfield(L, LUA_REGISTRYINDEX, "Widget");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_settop(L, 0);

    // The plain object push is an engine userdata with a metatable of no names.
    plain.PushToScript(L);
    EXPECT_EQ(ToObject<Core::Object>(L, 1), &plain);
    // A plain Object is not taken for a Widget.
    EXPECT_EQ(ToObject<Widget>(L, 1), nullptr);
    ASSERT_TRUE(lua_getmetatable(L, 1));
    lua_getfield(L, LUA_REGISTRYINDEX, "Object");
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
    lua_setglobal(L, "o");
    // The Object metatable exposes no method names to scripts.
    EXPECT_EQ(state.Run("assert(o.GetClassName == nil)"), "");
    // None of these pushes took a reference on the object.
    EXPECT_EQ(plain.GetReferenceCount(), 0);
}

// A second table under a class name already in use: its objects get the
// first table's metatable, whose rows must still check their class.
class Impostor : public Core::Object
{
public:
    void PushToScript(lua_State* state) override;
};

constexpr BindingTable kImpostorTable{"Widget", kUnrelatedMethods};

void Impostor::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kImpostorTable);
}

TEST_F(ScriptBinding, RefusedSelvesAreScriptErrors)
{
    Widget widget;
    Unrelated unrelated;
    SetGlobal("a", &widget);
    SetGlobal("b", &unrelated);
    // f is the bare function taken from the row, so each call below supplies its own self.
    ASSERT_EQ(state.Run("f = a.GetCount"), "");
    EXPECT_TRUE(Fails("f(b)", "Widget:GetCount: self must be a Widget, got Unrelated"));
    // The message names the expected class and, for a value that is not an object, the Lua type
    // received.
    EXPECT_TRUE(Fails("f(5)", "Widget:GetCount: self must be a Widget, got number"));
    EXPECT_TRUE(Fails("f()", "got no value"));
    EXPECT_TRUE(Fails("f(io.stdout)", "got userdata"));
    // Dot syntax passes b as self, and it is refused just the same.
    EXPECT_TRUE(Fails("a.GetCount(b)", "got Unrelated"));
    EXPECT_EQ(state.Run("assert(b:GetCount() == 42 and a:GetCount() == 0)"), "");

    // Under the first table's metatable, an object of another class is
    // refused all the same.
    Impostor impostor;
    SetGlobal("i", &impostor);
    // SetCount exists only in Widget's rows. Reaching it at all shows that the first table's
    // metatable was used.
    EXPECT_TRUE(Fails("i:SetCount(4)", "Widget:SetCount: self must be a Widget"));
}

TEST_F(ScriptBinding, DestroyedObjectsAreRefusedEvenWhenTheirAddressIsReused)
{
    auto* doomed = new Widget();
    SetGlobal("a", doomed);
    // The userdata in a outlives the object, and the row must refuse it with a message.
    delete doomed;
    EXPECT_TRUE(Fails("a:GetCount()", "Widget:GetCount: the object no longer exists"));

    // Placement new into one buffer gives the second Widget the first's address, so only the
    // handle can tell the two apart.
    alignas(Widget) unsigned char storage[sizeof(Widget)];
    auto* first = ::new (storage) Widget();
    SetGlobal("b", first);
    // The handle is read after the push. Destruction unregisters it, so FindScriptHandle no longer
    // finds it.
    const Core::ScriptHandle oldHandle = first->GetScriptHandle();
    first->~Widget();
    EXPECT_EQ(Core::Base::FindScriptHandle(oldHandle), nullptr);
    auto* second = ::new (storage) Widget();
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    SetGlobal("c", second);
    // The new object at the same address gets a new handle number, so b still names the dead one.
    EXPECT_NE(second->GetScriptHandle(), oldHandle);
    EXPECT_TRUE(Fails("b:GetCount()", "no longer exists"));
    EXPECT_TRUE(Fails("b.weight = 1", "no longer exists"));
    EXPECT_EQ(state.Run("c:SetCount(3)"), "");
    EXPECT_EQ(second->count, 3);
    // An argument that no longer exists is ignored like one of another class.
    EXPECT_EQ(state.Run("c:SetPartner(b) c:SetPartner(a)"), "");
    EXPECT_EQ(second->partner, nullptr);
    // The object was placement-constructed in a stack buffer, so it is destroyed by hand.
    second->~Widget();
}

TEST_F(ScriptBinding, HandleNumbersAreGivenAtTheFirstPushOnly)
{
    Widget widget;
    // GetScriptHandle gives a nonzero number on the first request and the same number afterwards.
    // Handle 0 finds no object.
    const Core::ScriptHandle handle = widget.GetScriptHandle();
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(widget.GetScriptHandle(), handle);
    EXPECT_EQ(Core::Base::FindScriptHandle(handle), &widget);
    // A copy gets a handle of its own, not the source's.
    Widget copy(widget);
    EXPECT_NE(copy.GetScriptHandle(), handle);
    EXPECT_EQ(Core::Base::FindScriptHandle(0), nullptr);
}

TEST_F(ScriptBinding, HandlesStayUniqueAndAreFoundWithoutALockWhileAnotherThreadDestroysTheirObjects)
{
    // Enough objects to span several segments of the handle table.
    constexpr int kObjects = 1000;
    // unique_ptr lets another thread destroy every widget by clearing the vector.
    std::vector<std::unique_ptr<Widget>> widgets;
    std::vector<Core::Base*> objects;
    std::set<Core::ScriptHandle> handles;
    for (int i = 0; i < kObjects; ++i) {
        widgets.push_back(std::make_unique<Widget>());
        objects.push_back(widgets.back().get());
        handles.insert(widgets.back()->GetScriptHandle());
    }
    ASSERT_EQ(handles.size(), std::size_t{kObjects});
    // FindScriptHandle maps each handle back to its own object.
    for (int i = 0; i < kObjects; ++i)
        EXPECT_EQ(Core::Base::FindScriptHandle(widgets[i]->GetScriptHandle()), objects[i]);

    // Look-ups meet only their own object or nothing while objects die.
    const std::vector<Core::ScriptHandle> numbers(handles.begin(), handles.end());
    std::thread destroyer([&] { widgets.clear(); });
    bool wrong = false;
    // The lookups repeat until no handle finds anything. Any hit along the way must be one of the
    // original objects.
    const bool allGone = KelTest::WaitUntil([&] {
        int found = 0;
        for (Core::ScriptHandle handle : numbers) {
            Core::Base* object = Core::Base::FindScriptHandle(handle);
            if (object && std::find(objects.begin(), objects.end(), object) == objects.end())
                wrong = true;
            found += object ? 1 : 0;
        }
        return found == 0;
    });
    destroyer.join();
    EXPECT_TRUE(allGone);
    EXPECT_FALSE(wrong);

    // New objects take the freed slots under numbers never given before.
    std::vector<std::unique_ptr<Widget>> later;
    for (int i = 0; i < kObjects; ++i) {
        later.push_back(std::make_unique<Widget>());
        // Handles of destroyed objects are not given again, even to new objects.
        EXPECT_EQ(handles.count(later.back()->GetScriptHandle()), 0u);
    }
}

TEST_F(ScriptBinding, RaisingRowsUnwindAndStdExceptionsBecomeScriptErrors)
{
    Widget widget;
    SetGlobal("w", &widget);
    // luaL_checknumber raises a Lua error, and the probe's destructor still runs, so the count is
    // 1.
    EXPECT_TRUE(Fails("w:CheckNumber('x')", "number expected"));
    EXPECT_EQ(widget.probesDestroyed, 1);
    EXPECT_EQ(state.Run("w:CheckNumber(1)"), "");
    EXPECT_EQ(widget.probesDestroyed, 2);
    EXPECT_TRUE(Fails("w:Throw()", "boom"));
    // The failed calls leave nothing on the stack.
    EXPECT_EQ(lua_gettop(L), 0);
}

// A script-owned value that counts its lives.
struct Token
{
    // alive counts current instances, and made counts every construction, copies and moves
    // included.
    static inline int alive = 0;
    static inline int made = 0;
    explicit Token(int v)
        : value(v)
    {
        ++alive;
        ++made;
    }
    Token(const Token& other) noexcept
        : value(other.value)
    {
        ++alive;
        ++made;
    }
    Token(Token&& other) noexcept
        : value(other.value)
    {
        ++alive;
        ++made;
    }
    ~Token() { --alive; }
    int GetValue() const { return value; }
    int value;
};

// A plain struct that is not an Object. PushValue keeps a Token inside a userdata the script owns.
constexpr std::array kTokenMethods{MethodRow{"GetValue", Call<&Token::GetValue>}};
constexpr BindingTable kTokenTable{"Token", kTokenMethods};

TEST(ScriptBindingValues, ScriptOwnedValuesAreDestroyedByTheCollectorAndAtClose)
{
    const int aliveBefore = Token::alive;
    {
        KelTest::LuaTestState state;
        lua_State* L = state.Get();
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(PushValue(L, Token(i), kTokenTable));
        EXPECT_EQ(Token::alive, aliveBefore + 3);
        // Only the last value pushed, 2, is named kept, and the other two are left unreferenced.
        lua_setglobal(L, "kept");
        EXPECT_EQ(state.Run("assert(kept:GetValue() == 2)"), "");
        lua_settop(L, 0);
        lua_gc(L, LUA_GCCOLLECT, 0);
        // Clearing the stack and collecting destroys the two unreferenced Tokens.
        EXPECT_EQ(Token::alive, aliveBefore + 1);

        // A copy onto another thread is a value of its own.
        lua_State* thread = lua_newthread(L);
        lua_getglobal(L, "kept");
        // CopyUserdata makes a new userdata on the thread, holding its own copy of the Token.
        ASSERT_TRUE(CopyUserdata(L, -1, thread));
        EXPECT_EQ(Token::alive, aliveBefore + 2);
        EXPECT_NE(lua_touserdata(thread, -1), lua_touserdata(L, -1));
        EXPECT_EQ(ToObject<Token>(thread, -1)->value, 2);
        // ToObject checks the type, and a Token is not a Widget.
        EXPECT_EQ(ToObject<Widget>(thread, -1), nullptr);
    }
    // Closing the state destroys the remaining Tokens, including the copy.
    EXPECT_EQ(Token::alive, aliveBefore);
}

} // namespace
