#pragma once

#include <map>
#include <string_view>
#include <string>
#include <vector>

namespace Core {

class Object;

using CreatorFunction = Object* (*)();

// One registered class: its name (static lifetime) and creator.
class ClassRegistrar
{
public:
    ClassRegistrar(const char* className, CreatorFunction creator);

    // Registers name -> creator; a name already present keeps its first creator.
    static void Add(const char* className, CreatorFunction creator);

    const char* className;
    CreatorFunction creator;
};

// Class name to creator, used to rebuild objects read from streams.
class ClassRegistry
{
public:
    static ClassRegistry& GetInstance();

    // A new object (count 0) of the named class, or null for an unknown name.
    // Unknown names are not remembered: they may come from peers.
    Object* CreateObject(const char* className) const;
    bool IsRegistered(const char* className) const;
    // Registered names in byte order.
    std::vector<std::string> GetClassNames() const;

private:
    friend class ClassRegistrar;
    std::map<std::string, CreatorFunction, std::less<>> creators_;
};

// Registers the classes of the core layer. Idempotent.
void RegisterClasses();

} // namespace Core
