#include "core/Object.h"

#include "core/ClassRegistry.h"

#include <cstdio>

namespace Core {

namespace {
std::atomic<int> liveObjects{0};
}

Object::Object()
{
    ++liveObjects;
}

Object::Object(const Object& other)
    : Base(other)
{
    ++liveObjects;
}

Object::~Object()
{
    --liveObjects;
}

Object* Object::Clone() const
{
    return new Object();
}

void Object::Write(File&)
{
}

void Object::Read(File&)
{
}

const char* Object::GetClassName() const
{
    return "Object";
}

int Object::GetSize() const
{
    return static_cast<int>(sizeof(Object));
}

int Object::GetLiveObjectCount()
{
    return liveObjects.load();
}

void Release(Object* object)
{
    if (!object)
        return;
    const int left = object->RemoveReference();
    if (left == 0) {
        delete object;
        return;
    }
#ifndef NDEBUG
    // Already destroyed once, or owned without a count (which its owner
    // deletes): deleting again would free it twice.
    if (left < 0)
        std::fprintf(stderr, "Core::Release: an object of class %s released more often than it was referenced\n",
                     object->GetClassName());
#endif
}

} // namespace Core
