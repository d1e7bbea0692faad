/*
 * Gives every engine object its allocation operators and a script handle. When
 * KEL_POOLED_ALLOCATOR is set, the operators go through the engine pools. The handle's slot is
 * taken on the first GetScriptHandle and released in the destructor, so a later lookup by that
 * handle finds nothing.
 */
#include "core/Base.h"

#include "core/MemoryPoolTable.h"
#include "core/ScriptBinding.h"
#include "core/ScriptHandleTable.h"

#include <new>

namespace Core {

Base::~Base()
{
    // Slot 0 means no handle was ever given, so there is nothing to release.
    if (scriptSlot_ != 0)
        ScriptHandleTable::Release(scriptSlot_);
}

lua_State* Base::GetScriptState()
{
    return nullptr;
}

void Base::PushToScript(lua_State* state)
{
    PushObject(state, this, Script::kObjectTable);
}

ScriptHandle Base::GetScriptHandle()
{
    return ScriptHandleTable::GetHandle(*this, scriptSlot_);
}

Base* Base::FindScriptHandle(ScriptHandle handle)
{
    return ScriptHandleTable::Find(handle);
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

} // namespace Core
