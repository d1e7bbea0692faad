#pragma once

#include "core/MemoryFile.h"
#include "core/SmartPointer.h"

#include <span>
#include <utility>
#include <vector>

namespace Kelvane {

class GameObject;

// The networked game's stream: objects travel as their network state, and
// the bytes of a message are read through it.
class NetworkFile : public Core::MemoryFile
{
public:
    NetworkFile() = default;
    // Reads a copy of the bytes.
    explicit NetworkFile(std::span<const std::uint8_t> bytes);

    // Runs one of the object's network operations on this file, the file
    // being the object's network stream during the call.
    void Run(GameObject& object, void (GameObject::*operation)(Core::File&));

    // None: one byte 0. Else one byte 1, the class name as a network string
    // and the object's full network state.
    void WriteNetworkObject(GameObject* object);
    // The classes ReadObject may make: the network templates' classes, all
    // game objects. None by default.
    void SetNetworkClasses(ClassNameSet classNames) { networkClasses_ = std::move(classNames); }
    // Only the network classes are made: peers name the class. A byte 0 gives none; a class that is not allowed
    // gives none and fails the file, as does a state that does not read. The
    // file keeps a reference to what it made until it is destroyed.
    Core::Object* ReadObject() override;

    // The bytes written so far.
    std::span<const std::uint8_t> GetBytes() const;

private:
    ClassNameSet networkClasses_;
    std::vector<Core::SmartPointer<Core::Object>> created_;
};

} // namespace Kelvane
