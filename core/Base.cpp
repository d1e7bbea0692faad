#include "core/Base.h"

#include "core/MemoryPoolTable.h"

#include <lua.hpp>
#include <new>

namespace Core {

lua_State* Base::GetScriptState()
{
    return nullptr;
}

void Base::PushToScript(lua_State* state)
{
    PushObject(state, this, "Object");
}

void* Base::operator new(std::size_t size)
{
#if KEL_POOLED_ALLOCATOR
    return LockedAllocate(size);
#else
    return ::operator new(size);
#endif
}

void Base::operator delete(void* block, std::size_t size) noexcept
{
    if (!block)
        return;
#if KEL_POOLED_ALLOCATOR
    LockedDeallocate(block, size);
#else
    ::operator delete(block, size);
#endif
}

void PushObject(lua_State* state, Base* object, const char* className)
{
    if (!lua_checkstack(state, 2))
        return;
    auto** slot = static_cast<Base**>(lua_newuserdata(state, sizeof(Base*)));
    *slot = object;
    lua_getfield(state, LUA_REGISTRYINDEX, className);
    if (lua_istable(state, -1))
        lua_setmetatable(state, -2);
    else
        lua_pop(state, 1);
}

} // namespace Core
