/*
 * Maps class names to creator functions in one function-local registry. Registrars add entries,
 * and lookups search with a string_view, so no string is built. An unknown name returns null
 * without being inserted.
 */
#include "core/ClassRegistry.h"

#include "core/Object.h"

namespace Core {

ClassRegistrar::ClassRegistrar(const char* name, CreatorFunction create)
    : className(name)
    , creator(create)
{
    Add(name, create);
}

void ClassRegistrar::Add(const char* className, CreatorFunction creator)
{
    // emplace leaves an existing entry alone, so the first creator for a name wins and repeated
    // registration is harmless.
    ClassRegistry::GetInstance().creators_.emplace(className, creator);
}

ClassRegistry& ClassRegistry::GetInstance()
{
    // Built on first use, so registrars running during static initialisation never find it
    // unbuilt.
    static ClassRegistry instance;
    return instance;
}

Object* ClassRegistry::CreateObject(const char* className) const
{
    if (!className)
        return nullptr;
    auto it = creators_.find(std::string_view(className));
    return it == creators_.end() ? nullptr : it->second();
}

bool ClassRegistry::IsRegistered(const char* className) const
{
    return className && creators_.find(std::string_view(className)) != creators_.end();
}

std::vector<std::string> ClassRegistry::GetClassNames() const
{
    std::vector<std::string> names;
    names.reserve(creators_.size());
    for (const auto& entry : creators_)
        names.push_back(entry.first);
    return names;
}

namespace {
Object* CreatePlainObject()
{
    return new Object();
}
} // namespace

void RegisterClasses()
{
    ClassRegistrar::Add("Object", &CreatePlainObject);
}

} // namespace Core
