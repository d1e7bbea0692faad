#pragma once

#include <cstddef>
#include <cstdint>

struct lua_State;

namespace Core {

namespace Script {
struct BindingTable;
}

// The number a script knows an engine object by: the object's slot in the
// process-wide table of pushed objects (1-based, low 32 bits) and the slot's
// generation (high 32 bits). A slot's generation moves on when its object is
// destroyed, so a number a script holds never reaches a later object in the
// same slot; 0 is no object.
using ScriptHandle = std::uint64_t;

// Root of every engine class. Owns the class-specific allocation operators, so
// every object of the tree comes from the engine pools with its exact size.
class Base
{
public:
    Base() = default;
    // A copy is another object: it gets its own handle number when pushed.
    Base(const Base&) {}
    Base& operator=(const Base&) { return *this; }
    virtual ~Base();

    // The script state that belongs to this object, or null.
    virtual lua_State* GetScriptState();
    // Pushes the object to a script as a userdata with the metatable of its
    // class; classes with a binding table override it to push with theirs.
    virtual void PushToScript(lua_State* state);

    // The number scripts know this object by, given at the first call and
    // never 0. Userdata keep the number instead of the address, so a userdata
    // that outlives its object is refused even when the address is reused.
    ScriptHandle GetScriptHandle();
    // The live object with that number, or null once it is destroyed. Takes
    // no lock.
    static Base* FindScriptHandle(ScriptHandle handle);

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

private:
    std::uint32_t scriptSlot_ = 0; // in the table of pushed objects; 0 before the first push
};

// The one push of engine objects, part of the script binding mechanism
// (core/ScriptBinding.h). Pushes a full userdata holding the table and the
// object's handle number, with the metatable registry[table.className] (built
// from the table at its first push). Takes no reference on the object. A null
// object pushes nil. Pushes nothing and answers false when the stack cannot
// grow.
bool PushObject(lua_State* state, Base* object, const Script::BindingTable& table);

} // namespace Core
