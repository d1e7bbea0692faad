// The script host off the frame path: a bound getter called from a script
// loop (target: at least 1 M calls/s) and a hook called from the engine
// (target: at most 1 us per CallHook("Update", dt)).
#include "core/Object.h"
#include "core/ScriptBinding.h"
#include "script/LuaScript.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <array>

namespace {

class Gauge : public Core::Object
{
public:
    void PushToScript(lua_State* state) override;
    float GetLevel() const { return level; }
    float level = 0.5f;
};

constexpr std::array kGaugeMethods{Core::Script::MethodRow{"GetLevel", Core::Script::Call<&Gauge::GetLevel>}};
constexpr Core::Script::BindingTable kGaugeTable{"Gauge", kGaugeMethods};

void Gauge::PushToScript(lua_State* state)
{
    Core::PushObject(state, this, kGaugeTable);
}

// A script instance running code, closed with the master state.
class ScriptFixture
{
public:
    explicit ScriptFixture(const char* code)
        : script_(LuaScript::CreateLuaScript())
    {
        lua_State* thread = script_->GetThread();
        if (luaL_loadstring(thread, code) != 0 || lua_pcall(thread, 0, 0, 0) != 0)
            lua_pop(thread, 1);
    }
    ~ScriptFixture() { LuaScript::CloseMasterState(); }
    ScriptFixture(const ScriptFixture&) = delete;
    ScriptFixture& operator=(const ScriptFixture&) = delete;

    LuaScript& Get() { return *script_; }

private:
    LuaScript* script_;
};

constexpr int kCallsPerRun = 1000;
constexpr const char* kLoop =
    "function Run(n) local sum = 0 for i = 1, n do sum = sum + self:GetLevel() end return sum end";

// Runs the script loop of kCallsPerRun getter calls; the figure is the time
// per call.
void RunLoop(benchmark::State& state, LuaScript& script)
{
    lua_State* thread = script.GetThread();
    for (auto _ : state) {
        lua_pushinteger(thread, kCallsPerRun);
        if (!script.CallFunction("Run", 1, 1)) {
            state.SkipWithError("the script loop failed");
            break;
        }
        benchmark::DoNotOptimize(lua_tonumber(thread, -1));
        lua_pop(thread, 1);
    }
    state.counters["call"] = benchmark::Counter(static_cast<double>(kCallsPerRun),
                                                benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
}

void BoundGetterFromScriptLoop(benchmark::State& state)
{
    ScriptFixture fixture(kLoop);
    Gauge gauge;
    fixture.Get().SetGlobal("self", &gauge);
    RunLoop(state, fixture.Get());
}
BENCHMARK(BoundGetterFromScriptLoop);

// The floor for the bound getter: the same call written by hand against the
// Lua C API, on a full userdata holding the object's address, with a
// metatable whose __index is the method table.
constexpr const char* kRawGaugeName = "RawGauge";

Gauge& RawSelf(lua_State* state)
{
    return **static_cast<Gauge**>(lua_touserdata(state, 1));
}

int RawGetLevel(lua_State* state)
{
    lua_pushnumber(state, RawSelf(state).GetLevel());
    return 1;
}

int CheckedGetLevel(lua_State* state)
{
    luaL_checkudata(state, 1, kRawGaugeName);
    lua_pushnumber(state, RawSelf(state).GetLevel());
    return 1;
}

void RawGetterFromScriptLoop(benchmark::State& state, lua_CFunction getter)
{
    ScriptFixture fixture(kLoop);
    Gauge gauge;
    lua_State* thread = fixture.Get().GetThread();
    *static_cast<Gauge**>(lua_newuserdata(thread, sizeof(Gauge*))) = &gauge;
    luaL_newmetatable(thread, kRawGaugeName);
    lua_createtable(thread, 0, 1);
    lua_pushcfunction(thread, getter);
    lua_setfield(thread, -2, "GetLevel");
    lua_setfield(thread, -2, "__index");
    lua_setmetatable(thread, -2);
    lua_setglobal(thread, "self");
    RunLoop(state, fixture.Get());
}
BENCHMARK_CAPTURE(RawGetterFromScriptLoop, unchecked, &RawGetLevel);
BENCHMARK_CAPTURE(RawGetterFromScriptLoop, checkudata, &CheckedGetLevel);

void UpdateHook(benchmark::State& state)
{
    ScriptFixture fixture("elapsed = 0 function Update(dt) elapsed = elapsed + dt end");
    LuaScript& script = fixture.Get();
    for (auto _ : state) {
        if (!script.CallHook("Update", 0.016f)) {
            state.SkipWithError("the hook failed");
            break;
        }
    }
}
BENCHMARK(UpdateHook);

} // namespace
