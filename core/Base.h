#pragma once

#include <cstddef>

struct lua_State;

namespace Core {

// Root of every engine class. Owns the class-specific allocation operators, so
// every object of the tree comes from the engine pools with its exact size.
class Base
{
public:
    virtual ~Base() = default;

    // The script state that belongs to this object, or null.
    virtual lua_State* GetScriptState();
    // Pushes the object to a script as a userdata with the metatable of its class.
    virtual void PushToScript(lua_State* state);

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
};

// Pushes a full userdata whose first field is the object's address and whose
// metatable is registry[className] (none when the registry has no such entry).
// Takes no reference on the object.
void PushObject(lua_State* state, Base* object, const char* className);

} // namespace Core
