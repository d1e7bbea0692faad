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

void BoundGetterFromScriptLoop(benchmark::State& state)
{
    constexpr int kCallsPerRun = 1000;
    ScriptFixture fixture("function Run(n) local sum = 0 for i = 1, n do sum = sum + self:GetLevel() end return sum end");
    Gauge gauge;
    LuaScript& script = fixture.Get();
    script.SetGlobal("self", &gauge);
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
    state.SetItemsProcessed(state.iterations() * kCallsPerRun);
}
BENCHMARK(BoundGetterFromScriptLoop);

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
