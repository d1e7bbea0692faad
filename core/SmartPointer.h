#pragma once

#include "core/Object.h"

#include <utility>

namespace Core {

// Intrusive counted pointer over Core::Object and its descendants.
template <typename T>
class SmartPointer
{
public:
    SmartPointer() = default;
    SmartPointer(T* object)
        : object_(object)
    {
        if (object_)
            object_->AddReference();
    }
    SmartPointer(const SmartPointer& other)
        : SmartPointer(other.object_)
    {
    }
    template <typename U>
    SmartPointer(const SmartPointer<U>& other)
        : SmartPointer(other.Get())
    {
    }
    SmartPointer(SmartPointer&& other) noexcept
        : object_(std::exchange(other.object_, nullptr))
    {
    }
    ~SmartPointer() { Release(object_); }

    SmartPointer& operator=(T* object)
    {
        // Add to the new object before releasing the old one: releasing the old
        // one may destroy the new one's last other holder.
        if (object == object_)
            return *this;
        if (object)
            object->AddReference();
        T* old = object_;
        object_ = object;
        Release(old);
        return *this;
    }
    SmartPointer& operator=(const SmartPointer& other) { return *this = other.object_; }
    SmartPointer& operator=(SmartPointer&& other) noexcept
    {
        if (this != &other) {
            T* old = object_;
            object_ = std::exchange(other.object_, nullptr);
            Release(old);
        }
        return *this;
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace Core
