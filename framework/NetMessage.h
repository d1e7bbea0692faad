/*
 * Carries network-layer events to the game as objects derived from NetMessage, whose kind field
 * names the event from NetEventKind. Each subclass adds what its kinds need: a socket address for
 * session events, a player for join requests, joins and leaves, text with its sender, or a data
 * block with its data kind, byte length and sender. The messages hold raw pointers to players and
 * data and have no destructor that frees them. A receiver reads kind first and then casts to the
 * subclass that kind uses.
 */
#pragma once

#include "core/Object.h"
#include "network/SocketAddress.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Kelvane {

class KelPlayer;

// What the network layer tells the game; the kind says which event.
enum NetEventKind : int
{
    kNetSessionHosted = 0,
    kNetSessionJoined = 1,
    kNetJoinRequest = 2,
    kNetJoinAnswer = 3,
    kNetPlayerJoined = 4,
    kNetPlayerLeft = 5,
    kNetText = 6,
    kNetData = 7,
    kNetSessionLost = 8,
};

class NetMessage : public Core::Object
{
    KEL_UNREGISTERED_CLASS(NetMessage)

public:
    // kind is a plain int rather than NetEventKind, so any value converts in; receivers compare it
    // against the enum constants.
    explicit NetMessage(int kind) : kind(kind) {}

    int kind = 0;
};

// Kinds 0, 1 and 8.
class NetSessionMessage : public NetMessage
{
    KEL_UNREGISTERED_CLASS(NetSessionMessage)

public:
    NetSessionMessage(int kind, const Network::SocketAddress& address) : NetMessage(kind), address(address) {}

    Network::SocketAddress address;
};

// Kinds 2, 4 and 5.
class NetPlayerMessage : public NetMessage
{
    KEL_UNREGISTERED_CLASS(NetPlayerMessage)

public:
    NetPlayerMessage(int kind, KelPlayer* player) : NetMessage(kind), player(player) {}

    KelPlayer* player = nullptr;
};

// Kind 6.
class NetTextMessage : public NetMessage
{
    KEL_UNREGISTERED_CLASS(NetTextMessage)

public:
    // The kind is fixed to kNetText, so unlike the other subclasses no kind argument is taken.
    NetTextMessage(std::string text, KelPlayer* sender) : NetMessage(kNetText), text(std::move(text)), sender(sender) {}

    std::string text;
    KelPlayer* sender = nullptr;
};

// Kinds 3 (the answer's four bytes, no sender) and 7.
class NetDataMessage : public NetMessage
{
    KEL_UNREGISTERED_CLASS(NetDataMessage)

public:
    NetDataMessage(int kind, std::int32_t dataKind, std::int32_t length, const std::uint8_t* data, KelPlayer* sender)
        : NetMessage(kind), dataKind(dataKind), length(length), data(data), sender(sender)
    {
    }

    std::int32_t dataKind = 0;
    std::int32_t length = 0;
    // Points into bytes held elsewhere; length gives how many may be read from it.
    const std::uint8_t* data = nullptr;
    KelPlayer* sender = nullptr;
};

} // namespace Kelvane
