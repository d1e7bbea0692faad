#include "core/Base.h"

#include "core/MemoryPoolTable.h"
#include "core/ScriptBinding.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace Core {

namespace {

// Objects that have been pushed to a script, by handle number. Engine objects
// may die on any thread, so the map is guarded.
struct HandleTable
{
    std::mutex mutex;
    std::unordered_map<std::uint32_t, Base*> objects;
    std::uint32_t last = 0;
};

// Never destroyed: static engine objects may be destroyed after it would be.
HandleTable& GetHandleTable()
{
    static HandleTable* table = new HandleTable();
    return *table;
}

} // namespace

Base::~Base()
{
    if (scriptHandle_ == 0)
        return;
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    table.objects.erase(scriptHandle_);
}

lua_State* Base::GetScriptState()
{
    return nullptr;
}

void Base::PushToScript(lua_State* state)
{
    PushObject(state, this, Script::kObjectTable);
}

std::uint32_t Base::GetScriptHandle()
{
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    if (scriptHandle_ == 0) {
        // After a wrap, numbers still held by live objects are skipped; 0 is
        // never given.
        do
            ++table.last;
        while (table.last == 0 || table.objects.contains(table.last));
        scriptHandle_ = table.last;
        table.objects.emplace(scriptHandle_, this);
    }
    return scriptHandle_;
}

Base* Base::FindScriptHandle(std::uint32_t handle)
{
    HandleTable& table = GetHandleTable();
    std::lock_guard lock(table.mutex);
    auto it = table.objects.find(handle);
    return it == table.objects.end() ? nullptr : it->second;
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
