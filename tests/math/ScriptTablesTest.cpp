/*
 * Checks that the script binding tables of LineSegment2D, Circle2D, Ray2D and Line2D hold the
 * expected methods in order, and that each method called from Lua gives the same results as the
 * C++ call behind it. A Lua prelude defines point and vector constructors and describe(...), which
 * turns values into text. The C++ class Describe writes the same text for C++ values, so each case
 * compares two strings. The ScriptTables fixture runs the prelude for every test and pushes a
 * fresh Scene as Lua globals before each evaluated expression. Further tests cover missing or
 * foreign arguments, which setter values are accepted and survive streams, that pushed objects are
 * copies, and that returned objects are collected.
 */
#include "core/MemoryFile.h"
#include "core/ScriptBinding.h"
#include "math/Circle2D.h"
#include "math/Line2D.h"
#include "math/LineSegment2D.h"
#include "math/Ray2D.h"
#include "tests/support/LuaTestState.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Math;

// The script side: value constructors as a game's scripts define them, and
// describe(...), which prints results the way Describe below prints the C++
// call's, so both sides compare as text.
constexpr const char* kPrelude = R"lua(
function CreatePoint() return {className = "Point2D"} end
function CreateVector() return {className = "Vector2D"} end
function P(x, y) local p = CreatePoint(); p.X = x; p.Y = y; return p end
function V(x, y) local v = CreateVector(); v.X = x; v.Y = y; return v end

local function num(n) return string.format("%.9g", n) end
local function pair(t) return num(t.X) .. "," .. num(t.Y) end
function describe(...)
    local out = {}
    for i = 1, select("#", ...) do
        local v = select(i, ...)
        local kind = type(v)
        local text = kind
        if kind == "number" then
            text = num(v)
        elseif kind == "boolean" then
            text = tostring(v)
        elseif kind == "table" then
            text = (v.className == "Point2D" and "P" or v.className == "Vector2D" and "V" or "?") .. "(" .. pair(v) .. ")"
        elseif kind == "userdata" then
            local class = getmetatable(v)
            if class == "LineSegment2D" then
                text = "S(" .. pair(v:GetPointA()) .. "," .. pair(v:GetPointB()) .. ")"
            elseif class == "Ray2D" then
                text = "R(" .. pair(v:GetOrigin()) .. "," .. pair(v:GetDirection()) .. ")"
            elseif class == "Line2D" then
                text = "L(" .. pair(v:GetPoint()) .. "," .. pair(v:GetDirection()) .. ")"
            elseif class == "Circle2D" then
                text = "C(" .. pair(v:GetCenter()) .. "," .. num(v:GetRadius()) .. ")"
            end
        end
        out[#out + 1] = text
    end
    return table.concat(out, " ")
end
)lua";

// Items are joined by single spaces. Points print as P(x,y), vectors as V(x,y), and segments,
// rays, lines and circles as their letter with both pairs, or with the centre and radius. Every
// method returns *this, so items chain in the order the script returns them.
class Describe
{
public:
    Describe& Number(double value)
    {
        char text[32];
        // %.9g gives nine significant digits, enough to tell any two floats apart, and the Lua
        // side uses the same format so equal values print the same.
        std::snprintf(text, sizeof text, "%.9g", value);
        return Add(text);
    }
    Describe& Boolean(bool value) { return Add(value ? "true" : "false"); }
    Describe& Point(const Vector2D& p) { return Add("P(" + Pair(p) + ")"); }
    Describe& Vector(const Vector2D& v) { return Add("V(" + Pair(v) + ")"); }
    Describe& Segment(const LineSegment2D& s) { return Add("S(" + Pair(s.a) + "," + Pair(s.b) + ")"); }
    Describe& Ray(const Ray2D& r) { return Add("R(" + Pair(r.origin) + "," + Pair(r.direction) + ")"); }
    Describe& Line(const Line2D& l) { return Add("L(" + Pair(l.point) + "," + Pair(l.direction) + ")"); }
    Describe& Circle(const Circle2D& c) { return Add("C(" + Pair(c.center) + "," + Describe().Number(c.radius).Text() + ")"); }
    const std::string& Text() const { return text_; }

private:
    // Each number goes through a throwaway Describe, and the pair is joined with a bare comma, not
    // with the space that Add puts between items.
    static std::string Pair(const Vector2D& v) { return Describe().Number(v.x).Text() + "," + Describe().Number(v.y).Text(); }
    Describe& Add(const std::string& item)
    {
        // No space goes before the first item, so an empty Describe prints nothing, like
        // describe() with no arguments in Lua.
        if (!text_.empty())
            text_ += ' ';
        text_ += item;
        return *this;
    }

    std::string text_;
};

// The primitives every script case works on, pushed afresh before each case
// under these global names.
struct Scene
{
    LineSegment2D seg{{0, 0}, {10, 0}};
    LineSegment2D segOther{{5, 0}, {20, 0}};
    LineSegment2D segCross{{5, -5}, {5, 5}};
    LineSegment2D segTangent{{-10, 5}, {10, 5}};
    Circle2D circle{{0, 0}, 5};
    Circle2D circleOther{{8, 0}, 5};
    Ray2D ray{{0, 0}, {1, 0}};
    Ray2D rayOther{{5, 0}, {-1, 0}};
    Ray2D rayUp{{5, -5}, {0, 1}};
    Ray2D rayTangent{{-10, 5}, {1, 0}};
    Line2D line{{-10, 5}, {1, 0}};
    Line2D lineOther{{0, 0}, {1, 1}};
    Line2D lineUp{{2, 0}, {0, 3}};

    // PushToScript leaves the value on the Lua stack and lua_setglobal pops it into the named
    // global, so the stack is balanced after each name. Pushing again replaces every global, which
    // undoes whatever an earlier case did to it.
    void Push(lua_State* state) const
    {
        auto set = [state](const auto& value, const char* name) {
            value.PushToScript(state);
            lua_setglobal(state, name);
        };
        set(seg, "seg");
        set(segOther, "segOther");
        set(segCross, "segCross");
        set(segTangent, "segTangent");
        set(circle, "circle");
        set(circleOther, "circleOther");
        set(ray, "ray");
        set(rayOther, "rayOther");
        set(rayUp, "rayUp");
        set(rayTangent, "rayTangent");
        set(line, "line");
        set(lineOther, "lineOther");
        set(lineUp, "lineUp");
    }
};

class ScriptTables : public ::testing::Test
{
protected:
    // Run returns an empty string on success and an error message otherwise, so a prelude that
    // fails to load stops the test.
    void SetUp() override { ASSERT_EQ(lua_.Run(kPrelude), ""); }

    // describe(object:method(arguments)) .. "|" .. describe(object), on freshly
    // pushed objects.
    std::string Call(const std::string& object, const std::string& method, const std::string& arguments)
    {
        // A method that returns nothing makes the left describe an empty string, so a setter's
        // result reads '|' followed by the object.
        return Evaluate("describe(" + object + ":" + method + "(" + arguments + ")) .. '|' .. describe(" + object + ")");
    }

    // The string expression's value, on freshly pushed objects.
    std::string Evaluate(const std::string& expression)
    {
        // The scene is pushed again on every call, so a change made by one case never reaches the
        // next.
        scene_.Push(lua_.Get());
        // Assigning to the global __result lets a statement runner hand back a value.
        const std::string error = lua_.Run(("__result = " + expression).c_str());
        if (!error.empty())
            return "error: " + error;
        lua_getglobal(lua_.Get(), "__result");
        // lua_tostring gives null for a value that is neither a string nor a number. The pop below
        // puts the stack back where it was.
        const char* text = lua_tostring(lua_.Get(), -1);
        std::string result = text ? text : "(not a string)";
        lua_pop(lua_.Get(), 1);
        return result;
    }

    KelTest::LuaTestState lua_;
    // Push only reads the scene, so every push restores the same starting values.
    const Scene scene_{};
};

// Each binding table is paired with the method names it should hold, in row order. The tests use
// the list both to check the tables and to check that every row was called.
const std::vector<std::pair<const Core::Script::BindingTable*, std::vector<std::string>>>& TablesAndRows()
{
    static const std::vector<std::pair<const Core::Script::BindingTable*, std::vector<std::string>>> tables = {
        {&LineSegment2D::GetScriptTable(),
         {"GetPointA", "SetPointA", "GetPointB", "SetPointB", "ClassifyToLineSegment", "Perpendicular", "Parallel",
          "Alligned", "AngleBetween", "ClassifyToCircle", "Tangent", "ClassifyToRay", "ClassifyToLine"}},
        {&Circle2D::GetScriptTable(),
         {"GetCenter", "SetCenter", "GetRadius", "SetRadius", "ClassifyToCircle", "ClassifyToLineSegment"}},
        {&Ray2D::GetScriptTable(),
         {"GetOrigin", "SetOrigin", "GetDirection", "SetDirection", "ClassifyToRay", "Perpendicular", "Parallel",
          "AngleBetween", "ClassifyToCircle", "Tangent", "ClassifyToLineSegment", "ClassifyToLine"}},
        {&Line2D::GetScriptTable(),
         {"GetPoint", "SetPoint", "GetDirection", "SetDirection", "ClassifyToLine", "Perpendicular", "Parallel",
          "AngleBetween", "ClassifyToCircle", "Tangent", "ClassifyToRay", "ClassifyToLineSegment"}},
    };
    return tables;
}

TEST(ScriptTableRows, AreSoundAndInOrder)
{
    const char* classNames[] = {"LineSegment2D", "Circle2D", "Ray2D", "Line2D"};
    int i = 0;
    for (const auto& [table, rows] : TablesAndRows()) {
        EXPECT_STREQ(table->className, classNames[i++]);
        // AuditTable must report nothing, and the tables expose methods only, with no properties.
        EXPECT_TRUE(Core::Script::AuditTable(*table).empty());
        EXPECT_TRUE(table->properties.empty());
        // A size mismatch ends the test here, so the row loop never indexes past either list.
        ASSERT_EQ(table->methods.size(), rows.size()) << table->className;
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(table->methods[r].name, rows[r]) << table->className;
    }
}

TEST_F(ScriptTables, EveryRowMatchesTheCall)
{
    const Scene& s = scene_;
    struct RowCase
    {
        const char* object;
        const char* method;
        const char* arguments;
        std::string expected;
    };
    // Results and object text are joined with '|', the same shape that Call returns. Passing {} as
    // the results gives the empty part a setter produces.
    auto after = [](Describe results, Describe object) { return results.Text() + "|" + object.Text(); };

    // These outputs are shared by all cases. A braced list evaluates its elements in order, so
    // each comma expression resets the outputs it uses, runs the C++ call and then builds the
    // expected text from them.
    Vector2D p;
    // Cases clear both points before a circle classification, so any point the call leaves
    // unwritten prints as P(0,0) and not as an earlier case's value.
    Vector2D two[2];
    LineSegment2D segment;
    Ray2D rayOut;
    // The cases written as bare points, P(5, 0), P(20, 0) and P(8, 0), 5, make no C++ call of
    // their own. They reuse the code and outputs left by the case just before, which used the same
    // geometry as segOther or circleOther, so the bare form must agree with the object form.
    int code = 0;
    // The seg:Tangent(circle) case, where seg starts at the circle's centre, has no C++ call
    // behind it; it expects false and P(0,0).
    bool touches = false;
    // Rows that classify against another class take their expected text from the other object's
    // C++ method with the roles swapped; for example, ray:ClassifyToLineSegment(segCross) is
    // checked against segCross.ClassifyToRay(ray). ray:SetDirection with no argument expects the
    // direction (0, 0), while line:SetDirection with no argument expects the line unchanged.
    const std::vector<RowCase> cases = {
        {"seg", "GetPointA", "", after(Describe().Point(s.seg.a), Describe().Segment(s.seg))},
        {"seg", "SetPointA", "P(1, 2)", after({}, Describe().Segment({{1, 2}, s.seg.b}))},
        {"seg", "GetPointB", "", after(Describe().Point(s.seg.b), Describe().Segment(s.seg))},
        {"seg", "SetPointB", "P(-1, 3)", after({}, Describe().Segment({s.seg.a, {-1, 3}}))},
        {"seg", "ClassifyToLineSegment", "segOther",
         (code = s.seg.ClassifyToLineSegment(s.segOther, p, segment),
          after(Describe().Number(code).Point(p).Segment(segment), Describe().Segment(s.seg)))},
        {"seg", "ClassifyToLineSegment", "P(5, 0), P(20, 0)",
         after(Describe().Number(code).Point(p).Segment(segment), Describe().Segment(s.seg))},
        {"seg", "ClassifyToLineSegment", "segCross",
         (segment = {}, code = s.seg.ClassifyToLineSegment(s.segCross, p, segment),
          after(Describe().Number(code).Point(p).Segment(segment), Describe().Segment(s.seg)))},
        {"seg", "Perpendicular", "segCross",
         after(Describe().Boolean(s.seg.Perpendicular(s.segCross)), Describe().Segment(s.seg))},
        {"seg", "Parallel", "segCross", after(Describe().Boolean(s.seg.Parallel(s.segCross)), Describe().Segment(s.seg))},
        {"seg", "Alligned", "segOther", after(Describe().Boolean(s.seg.Alligned(s.segOther)), Describe().Segment(s.seg))},
        {"seg", "AngleBetween", "segCross",
         after(Describe().Number(s.seg.AngleBetween(s.segCross)), Describe().Segment(s.seg))},
        {"seg", "ClassifyToCircle", "circle",
         (code = s.seg.ClassifyToCircle(s.circle, two),
          after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Segment(s.seg)))},
        {"segTangent", "Tangent", "circle",
         (p = {}, touches = s.segTangent.Tangent(s.circle, p),
          after(Describe().Boolean(touches).Point(p), Describe().Segment(s.segTangent)))},
        {"seg", "Tangent", "circle", after(Describe().Boolean(false).Point({}), Describe().Segment(s.seg))},
        {"seg", "ClassifyToRay", "rayOther",
         (p = {}, segment = {}, code = s.seg.ClassifyToRay(s.rayOther, p, segment),
          after(Describe().Number(code).Point(p).Segment(segment), Describe().Segment(s.seg)))},
        {"segCross", "ClassifyToLine", "lineOther",
         (p = {}, code = s.segCross.ClassifyToLine(s.lineOther, p),
          after(Describe().Number(code).Point(p), Describe().Segment(s.segCross)))},

        {"circle", "GetCenter", "", after(Describe().Point(s.circle.center), Describe().Circle(s.circle))},
        {"circle", "SetCenter", "P(4, 4)", after({}, Describe().Circle({{4, 4}, 5}))},
        {"circle", "GetRadius", "", after(Describe().Number(5), Describe().Circle(s.circle))},
        {"circle", "SetRadius", "2.5", after({}, Describe().Circle({{0, 0}, 2.5f}))},
        {"circle", "ClassifyToCircle", "circleOther",
         (two[0] = two[1] = {}, code = s.circle.ClassifyToCircle(s.circleOther, two),
          after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Circle(s.circle)))},
        {"circle", "ClassifyToCircle", "P(8, 0), 5",
         after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Circle(s.circle))},
        {"circle", "ClassifyToLineSegment", "seg",
         (two[0] = two[1] = {}, code = s.circle.ClassifyToLineSegment(s.seg, two),
          after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Circle(s.circle)))},

        {"ray", "GetOrigin", "", after(Describe().Point(s.ray.origin), Describe().Ray(s.ray))},
        {"ray", "SetOrigin", "P(3, 1)", after({}, Describe().Ray({{3, 1}, s.ray.direction}))},
        {"ray", "GetDirection", "", after(Describe().Vector(s.ray.direction), Describe().Ray(s.ray))},
        {"ray", "SetDirection", "V(0, 2)", after({}, Describe().Ray({s.ray.origin, {0, 2}}))},
        {"ray", "SetDirection", "", after({}, Describe().Ray({s.ray.origin, {0, 0}}))},
        {"ray", "ClassifyToRay", "rayOther",
         (p = {}, segment = {}, rayOut = {}, code = s.ray.ClassifyToRay(s.rayOther, p, segment, rayOut),
          after(Describe().Number(code).Point(p).Segment(segment).Ray(rayOut), Describe().Ray(s.ray)))},
        {"ray", "ClassifyToRay", "rayUp",
         (p = {}, segment = {}, rayOut = {}, code = s.ray.ClassifyToRay(s.rayUp, p, segment, rayOut),
          after(Describe().Number(code).Point(p).Segment(segment).Ray(rayOut), Describe().Ray(s.ray)))},
        {"ray", "Perpendicular", "rayUp", after(Describe().Boolean(s.ray.Perpendicular(s.rayUp)), Describe().Ray(s.ray))},
        {"ray", "Parallel", "rayOther", after(Describe().Boolean(s.ray.Parallel(s.rayOther)), Describe().Ray(s.ray))},
        {"ray", "AngleBetween", "rayUp", after(Describe().Number(s.ray.AngleBetween(s.rayUp)), Describe().Ray(s.ray))},
        {"ray", "ClassifyToCircle", "circle",
         (two[0] = two[1] = {}, code = s.ray.ClassifyToCircle(s.circle, two),
          after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Ray(s.ray)))},
        {"rayTangent", "Tangent", "circle",
         (p = {}, touches = s.rayTangent.Tangent(s.circle, p),
          after(Describe().Boolean(touches).Point(p), Describe().Ray(s.rayTangent)))},
        {"ray", "ClassifyToLineSegment", "segCross",
         (p = {}, segment = {}, code = s.segCross.ClassifyToRay(s.ray, p, segment),
          after(Describe().Number(code).Point(p).Segment(segment), Describe().Ray(s.ray)))},
        {"rayUp", "ClassifyToLine", "lineOther",
         (p = {}, code = s.lineOther.ClassifyToRay(s.rayUp, p),
          after(Describe().Number(code).Point(p), Describe().Ray(s.rayUp)))},

        {"line", "GetPoint", "", after(Describe().Point(s.line.point), Describe().Line(s.line))},
        {"line", "SetPoint", "P(7, 8)", after({}, Describe().Line({{7, 8}, s.line.direction}))},
        {"line", "GetDirection", "", after(Describe().Vector(s.line.direction), Describe().Line(s.line))},
        {"line", "SetDirection", "V(-1, 1)", after({}, Describe().Line({s.line.point, {-1, 1}}))},
        {"line", "SetDirection", "", after({}, Describe().Line(s.line))},
        {"line", "ClassifyToLine", "lineOther",
         (p = {}, code = s.line.ClassifyToLine(s.lineOther, p),
          after(Describe().Number(code).Point(p), Describe().Line(s.line)))},
        {"line", "Perpendicular", "lineUp", after(Describe().Boolean(s.line.Perpendicular(s.lineUp)), Describe().Line(s.line))},
        {"line", "Parallel", "lineOther", after(Describe().Boolean(s.line.Parallel(s.lineOther)), Describe().Line(s.line))},
        {"line", "AngleBetween", "lineOther",
         after(Describe().Number(s.line.AngleBetween(s.lineOther)), Describe().Line(s.line))},
        {"line", "ClassifyToCircle", "circle",
         (two[0] = two[1] = {}, code = s.line.ClassifyToCircle(s.circle, two),
          after(Describe().Number(code).Point(two[0]).Point(two[1]), Describe().Line(s.line)))},
        {"line", "Tangent", "circle",
         (p = {}, touches = s.line.Tangent(s.circle, p),
          after(Describe().Boolean(touches).Point(p), Describe().Line(s.line)))},
        {"line", "ClassifyToRay", "rayUp",
         (p = {}, code = s.line.ClassifyToRay(s.rayUp, p),
          after(Describe().Number(code).Point(p), Describe().Line(s.line)))},
        {"line", "ClassifyToLineSegment", "segCross",
         (p = {}, code = s.segCross.ClassifyToLine(s.line, p),
          after(Describe().Number(code).Point(p), Describe().Line(s.line)))},
    };

    std::set<std::string> covered;
    for (const RowCase& c : cases) {
        SCOPED_TRACE(std::string(c.object) + ":" + c.method + "(" + c.arguments + ")");
        EXPECT_EQ(Call(c.object, c.method, c.arguments), c.expected);
        // getmetatable on a bound object gives its class name as a string, as the prelude's
        // describe also assumes. covered therefore collects 'ClassName:method' once per case.
        covered.insert(Evaluate(std::string("getmetatable(") + c.object + ")") + ":" + c.method);
    }
    std::size_t rows = 0;
    for (const auto& [table, names] : TablesAndRows()) {
        for (const std::string& name : names) {
            ++rows;
            EXPECT_TRUE(covered.count(std::string(table->className) + ":" + name)) << table->className << ":" << name;
        }
    }
    // 13 + 6 + 12 + 12 = 43 rows, which confirms the coverage loop went through every table.
    EXPECT_EQ(rows, 43u);
}

// A row that takes an argument, called without one or with another class's
// object, pushes nothing and leaves the object alone.
TEST_F(ScriptTables, MissingOrForeignArgumentsPushNothing)
{
    struct Row
    {
        const char* object;
        const char* method;
        // This names a scene global whose class the method does not take.
        const char* foreign;
    };
    const Row rows[] = {
        {"seg", "ClassifyToLineSegment", "circle"}, {"seg", "Perpendicular", "circle"},
        {"seg", "Parallel", "ray"},                 {"seg", "Alligned", "line"},
        {"seg", "AngleBetween", "circle"},          {"seg", "ClassifyToCircle", "seg"},
        {"seg", "Tangent", "line"},                 {"seg", "ClassifyToRay", "line"},
        {"seg", "ClassifyToLine", "ray"},           {"circle", "ClassifyToCircle", "seg"},
        {"circle", "ClassifyToLineSegment", "circle"}, {"ray", "ClassifyToRay", "line"},
        {"ray", "Perpendicular", "line"},           {"ray", "Parallel", "seg"},
        {"ray", "AngleBetween", "line"},            {"ray", "ClassifyToCircle", "ray"},
        {"ray", "Tangent", "seg"},                  {"ray", "ClassifyToLineSegment", "circle"},
        {"ray", "ClassifyToLine", "ray"},           {"line", "ClassifyToLine", "ray"},
        {"line", "Perpendicular", "ray"},           {"line", "Parallel", "seg"},
        {"line", "AngleBetween", "ray"},            {"line", "ClassifyToCircle", "line"},
        {"line", "Tangent", "ray"},                 {"line", "ClassifyToRay", "line"},
        {"line", "ClassifyToLineSegment", "circle"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.object) + ":" + row.method);
        // describe() with no arguments yields an empty string, so a call that pushes nothing
        // prints as '|' followed by the untouched scene object.
        const std::string unchanged = "|" + Evaluate("describe(" + std::string(row.object) + ")");
        EXPECT_EQ(Call(row.object, row.method, ""), unchanged);
        EXPECT_EQ(Call(row.object, row.method, row.foreign), unchanged);
    }
    // The setters without an argument.
    EXPECT_EQ(Call("seg", "SetPointA", ""), "|S(0,0,10,0)");
    EXPECT_EQ(Call("seg", "SetPointB", ""), "|S(0,0,10,0)");
    EXPECT_EQ(Call("circle", "SetCenter", ""), "|C(0,0,5)");
    EXPECT_EQ(Call("circle", "SetRadius", ""), "|C(0,0,5)");
    EXPECT_EQ(Call("ray", "SetOrigin", ""), "|R(0,0,1,0)");
    EXPECT_EQ(Call("line", "SetPoint", ""), "|L(-10,5,1,0)");
}

// The script's own copy held by the global name.
template <typename T>
const T& ScriptCopy(lua_State* state, const char* name)
{
    // The pointer refers into the userdata, which stays alive after the pop because the global
    // still holds it. Once that global is replaced, the object may be collected.
    lua_getglobal(state, name);
    const T* value = Core::Script::ToObject<T>(state, -1);
    lua_pop(state, 1);
    EXPECT_NE(value, nullptr) << name;
    return *value;
}

// Written and read back into a default value: the same value, and the file
// did not fail.
template <typename T>
bool RoundTrips(const T& value)
{
    // The value is written, read into a default T and written again. Equal bytes show the read
    // value writes back exactly as the original did.
    Core::MemoryFile file;
    value.Write(file);
    T read;
    read.Read(file);
    Core::MemoryFile again;
    read.Write(again);
    const Core::ByteBuffer& a = file.GetBuffer();
    const Core::ByteBuffer& b = again.GetBuffer();
    // The failure flag of the first file covers both the write and the read made from it.
    return !file.HasFailed() && a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), a.GetSize()) == 0;
}

// Every setter row takes exactly what the stream readers take: finite floats.
// NaN, the infinities and numbers beyond the float range leave the value as it
// was; what is taken survives a stream round trip.
TEST_F(ScriptTables, SettersTakeWhatTheStreamsTakeAndRoundTrip)
{
    lua_State* L = lua_.Get();
    // The scene is pushed only once, and these statements go through Run rather than Evaluate.
    // Each setter's effect therefore stays in place, and before is read afresh each time.
    scene_.Push(L);
    struct Door
    {
        const char* statement; // format taking the value as %s
        std::function<float()> read;
        std::function<bool()> roundTrip; // empty where the class has no stream form
    };
    // Each read fetches the script's copy again, because the setters change that copy and not
    // scene_.
    const auto circle = [L] { return ScriptCopy<Circle2D>(L, "circle"); };
    const auto segment = [L] { return ScriptCopy<LineSegment2D>(L, "seg"); };
    const auto ray = [L] { return ScriptCopy<Ray2D>(L, "ray"); };
    const auto line = [L] { return ScriptCopy<Line2D>(L, "line"); };
    const auto circleTrip = [&] { return RoundTrips(circle()); };
    const auto segmentTrip = [&] { return RoundTrips(segment()); };
    const Door doors[] = {
        {"circle:SetRadius(%s)", [&] { return circle().radius; }, circleTrip},
        {"circle:SetCenter(P(%s, 0))", [&] { return circle().center.x; }, circleTrip},
        {"seg:SetPointA(P(0, %s))", [&] { return segment().a.y; }, segmentTrip},
        {"seg:SetPointB(P(%s, 0))", [&] { return segment().b.x; }, segmentTrip},
        {"ray:SetOrigin(P(%s, 0))", [&] { return ray().origin.x; }, {}},
        {"ray:SetDirection(V(0, %s))", [&] { return ray().direction.y; }, {}},
        {"line:SetPoint(P(0, %s))", [&] { return line().point.y; }, {}},
        {"line:SetDirection(V(%s, 0))", [&] { return line().direction.x; }, {}},
    };
    struct Value
    {
        const char* script;
        bool accepted;
        float expected;
    };
    // In Lua, 0/0 is NaN and math.huge is infinity. 1e39 is finite as a double but above the float
    // maximum of about 3.4e38, while 1e30 and -3e38 fit. The refused values come first, so before
    // still holds the scene's value.
    const Value values[] = {
        {"0/0", false, 0.0f},  {"math.huge", false, 0.0f}, {"-math.huge", false, 0.0f}, {"1e39", false, 0.0f},
        {"0", true, 0.0f},     {"-2.5", true, -2.5f},      {"1e30", true, 1e30f},       {"-3e38", true, -3e38f},
    };
    for (const Door& door : doors) {
        for (const Value& value : values) {
            // 96 bytes hold the longest format filled with the longest value, -math.huge.
            char statement[96];
            std::snprintf(statement, sizeof statement, door.statement, value.script);
            const float before = door.read();
            EXPECT_EQ(lua_.Run(statement), "") << statement;
            // An accepted value must be stored exactly as its float, and a refused one must leave
            // the value that was read just before.
            EXPECT_EQ(door.read(), value.accepted ? value.expected : before) << statement;
            if (door.roundTrip) {
                EXPECT_TRUE(door.roundTrip()) << statement;
            }
        }
    }

    // The readers refuse the same values, which only C++ can still store.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        Core::MemoryFile circleFile;
        // The constructor stores the non-finite radius and Write puts it on the stream. Read must
        // then mark the file failed and keep the radius of 3.
        Circle2D({0, 0}, bad).Write(circleFile);
        Circle2D readCircle({1, 2}, 3);
        readCircle.Read(circleFile);
        EXPECT_TRUE(circleFile.HasFailed()) << bad;
        EXPECT_EQ(readCircle.radius, 3.0f) << bad;

        Core::MemoryFile segmentFile;
        LineSegment2D({bad, 0}, {1, 1}).Write(segmentFile);
        LineSegment2D readSegment({5, 6}, {7, 8});
        readSegment.Read(segmentFile);
        EXPECT_TRUE(segmentFile.HasFailed()) << bad;
        // Only a.x was bad, yet all of a keeps (5, 6), so a refused read does not half-write the
        // point.
        EXPECT_EQ(readSegment.a, Vector2D(5, 6)) << bad;
    }
}

TEST_F(ScriptTables, PushedObjectsAreTheScriptsOwnCopies)
{
    scene_.Push(lua_.Get());
    LineSegment2D segment({1, 1}, {2, 2});
    // The script gets its own copy: changing mine leaves segment at (1, 1), and pushing does not
    // tie segment to the Lua state.
    segment.PushToScript(lua_.Get());
    lua_setglobal(lua_.Get(), "mine");
    ASSERT_EQ(lua_.Run("mine:SetPointA(P(9, 9))"), "");
    EXPECT_EQ(segment.a, Vector2D(1, 1));
    EXPECT_EQ(segment.GetScriptState(), nullptr);
}

// Segments and rays handed back to scripts belong to the collector.
TEST_F(ScriptTables, ReturnedValuesAreCollected)
{
    scene_.Push(lua_.Get());
    // Each iteration gets back a segment from the segment classification, and a segment and a ray
    // from the ray classification.
    const char* loop = R"lua(
        for i = 1, 10000 do
            local code, point, overlap = seg:ClassifyToLineSegment(segOther)
            local c2, p2, s2, r2 = ray:ClassifyToRay(rayOther)
        end
    )lua";
    // The first run makes any one-time allocations, so only the second run is measured.
    ASSERT_EQ(lua_.Run(loop), "");
    lua_gc(lua_.Get(), LUA_GCCOLLECT, 0);
    // LUA_GCCOUNT gives the heap size in kilobytes after a full collection. The second run of the
    // same loop must not leave the heap larger.
    const int before = lua_gc(lua_.Get(), LUA_GCCOUNT, 0);
    ASSERT_EQ(lua_.Run(loop), "");
    lua_gc(lua_.Get(), LUA_GCCOLLECT, 0);
    EXPECT_LE(lua_gc(lua_.Get(), LUA_GCCOUNT, 0), before);
}

} // namespace
