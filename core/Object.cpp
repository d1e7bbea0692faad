#include "core/Object.h"

#include "core/ClassRegistry.h"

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
    if (object && object->RemoveReference() <= 0)
        delete object;
}

} // namespace Core
