#pragma once

#include <lua.hpp>

#include <functional>
#include <string>

namespace KelTest {

// A bare script state with the standard libraries, closed with the object.
class LuaTestState
{
public:
    LuaTestState()
        : state_(luaL_newstate())
    {
        luaL_openlibs(state_);
    }
    ~LuaTestState() { lua_close(state_); }
    LuaTestState(const LuaTestState&) = delete;
    LuaTestState& operator=(const LuaTestState&) = delete;

    lua_State* Get() const { return state_; }

    // Runs code as a protected call; the error text, or "" when it ran.
    std::string Run(const char* code) const
    {
        if (luaL_loadstring(state_, code) == 0 && lua_pcall(state_, 0, 0, 0) == 0)
            return "";
        return PopError();
    }

    // Runs body as a C function under a protected call, as a binding runs;
    // the error text, or "" when it returned.
    std::string Protected(const std::function<void(lua_State*)>& body) const
    {
        lua_pushcfunction(state_, [](lua_State* state) {
            const auto* run = static_cast<const std::function<void(lua_State*)>*>(lua_touserdata(state, 1));
            lua_remove(state, 1);
            (*run)(state);
            return 0;
        });
        lua_pushlightuserdata(state_, const_cast<std::function<void(lua_State*)>*>(&body));
        return lua_pcall(state_, 1, 0, 0) == 0 ? "" : PopError();
    }

private:
    std::string PopError() const
    {
        const char* text = lua_tostring(state_, -1);
        std::string error = text ? text : "(no message)";
        lua_pop(state_, 1);
        return error;
    }

    lua_State* state_;
};

} // namespace KelTest
