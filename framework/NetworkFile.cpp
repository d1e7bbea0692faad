/*
 * Implements the networked game's byte stream. Game objects are written as a presence flag, a
 * class name and their network state, and are rebuilt on read only for classes on the allowed
 * list. Run brackets each object operation so that the object sees this file as its network stream
 * for that call alone.
 */
#include "framework/NetworkFile.h"

#include "core/ClassRegistry.h"
#include "framework/GameObject.h"
#include "framework/NetworkString.h"

namespace Kelvane {

NetworkFile::NetworkFile(std::span<const std::uint8_t> bytes)
    : Core::MemoryFile(bytes.data(), static_cast<int>(bytes.size()))
{
}

void NetworkFile::Run(GameObject& object, void (GameObject::*operation)(Core::File&))
{
    object.SetNetworkStream(this);
    (object.*operation)(*this);
    // The stream is cleared after the call, so the object holds no pointer to this file once the
    // operation has returned.
    object.SetNetworkStream(nullptr);
}

void NetworkFile::WriteNetworkObject(GameObject* object)
{
    WriteBool(object != nullptr);
    if (!object)
        return;
    WriteNetworkString(*this, object->GetClassName());
    Run(*object, &GameObject::NetworkSave);
}

Core::Object* NetworkFile::ReadObject()
{
    bool present = false;
    // Both a failed read and a stored false give null.
    if (!ReadBool(present) || !present)
        return nullptr;
    std::string className;
    if (!ReadNetworkString(*this, className))
        return nullptr;
    // Nothing is made for a class off the list, so a peer cannot have a
    // level, an engine or any other class read from its bytes.
    if (!networkClasses_.contains(className)) {
        MarkFailed();
        return nullptr;
    }
    // The smart pointer holds the new object, so it is released if the cast or the load below
    // fails.
    Core::SmartPointer<Core::Object> made(Core::ClassRegistry::GetInstance().CreateObject(className.c_str()));
    auto* object = dynamic_cast<GameObject*>(made.Get());
    if (!object) {
        MarkFailed();
        return nullptr;
    }
    Run(*object, &GameObject::NetworkLoad);
    if (HasFailed())
        return nullptr;
    // Kept in created_ so the returned raw pointer stays valid for as long as the file lives.
    created_.push_back(made);
    return object;
}

std::span<const std::uint8_t> NetworkFile::GetBytes() const
{
    return {GetBuffer().GetData(), static_cast<std::size_t>(GetBuffer().GetSize())};
}

} // namespace Kelvane
