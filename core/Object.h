#pragma once

#include "core/Base.h"
#include "core/ClassRegistry.h"

#include <atomic>
#include <cstdint>

namespace Core {

class File;

// Reference-counted engine object. A new object (and a copy) starts with count
// 0; its first holder takes the first reference.
class Object : public Base
{
public:
    Object();
    Object(const Object& other);
    // The count belongs to the object, never to its value.
    Object& operator=(const Object&) { return *this; }
    ~Object() override;

    // A new instance of the object's class; classes with state make a copy.
    virtual Object* Clone() const;
    virtual void Write(File& file);
    virtual void Read(File& file);
    // The registered name, exactly as written into streams.
    virtual const char* GetClassName() const;
    virtual int GetSize() const;

    void AddReference() { ++count_; }
    // Drops one reference; returns the count left.
    int RemoveReference() { return --count_; }
    std::int32_t GetReferenceCount() const { return count_; }

    // Objects alive in the process (constructions minus destructions),
    // exact once the threads that made or destroyed them have been waited for.
    static int GetLiveObjectCount();

private:
    std::int32_t count_ = 0;
};

// Drops one reference and destroys the object when exactly none is left. The
// one release path of the whole program. Releasing an object whose count is
// already 0 leaves it alone (debug builds say so on stderr).
void Release(Object* object);

} // namespace Core

// Placed in the body of a class that is not created by name: supplies its
// size and clone; it keeps the class name "Object", so a stream never names a
// class the registry cannot create. The class must be copy-constructible.
#define KEL_UNREGISTERED_CLASS(Type)                                             \
public:                                                                          \
    int GetSize() const override { return static_cast<int>(sizeof(Type)); }      \
    ::Core::Object* Clone() const override { return new Type(*this); }

// Placed in the body of a creatable class: supplies its registered name, size,
// clone and creator, and Register(), which adds it to the class registry once.
// The class must be copy-constructible and default-constructible.
#define KEL_CLASS(Type, Name)                                                    \
    KEL_CREATABLE_CLASS(Type, Name)                                              \
    ::Core::Object* Clone() const override { return new Type(*this); }

// KEL_CLASS for a class that is not copy-constructible: its Clone, if any, is
// its own.
#define KEL_CREATABLE_CLASS(Type, Name)                                          \
public:                                                                          \
    static constexpr const char* kClassName = Name;                              \
    const char* GetClassName() const override { return kClassName; }             \
    int GetSize() const override { return static_cast<int>(sizeof(Type)); }      \
    static ::Core::Object* Create() { return new Type(); }                       \
    static void Register() { ::Core::ClassRegistrar::Add(kClassName, &Type::Create); }
