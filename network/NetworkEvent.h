#pragma once

#include "network/SocketAddress.h"

#include <cstdint>
#include <functional>

namespace Network {

class Kel_Session;

// What a NetworkEvent reports. 9 to 11 name the session's internal jobs and
// are never delivered.
enum EventKind : int
{
    kSessionOpened = 0,
    kConnectionAccepted = 1,
    kConnectResult = 2,
    kMessageReceived = 3,
    kSendDone = 4,
    kSocketCreated = 5,
    kSocketClosed = 6,
    kClientClosed = 7,
    kSessionClosed = 8,
    kConnectJob = 9,
    kSendJob = 10,
    kCloseRequest = 11,
};

// One event of a session, copied into the dispatcher queue. A received
// message is the whole frame, header included, in a buffer the event owns
// until it is delivered (see Kel_Session::OnEvent).
struct NetworkEvent
{
    std::uint8_t* message = nullptr;
    std::int32_t totalLength = 0;
    int kind = kSessionOpened;
    Kel_Session* session = nullptr;
    // -1 for events of the whole session.
    int socketId = -1;
    // The serial number of the socket record the event concerns; 0 for none.
    // Records may be gone by the time the event is handled, so events name
    // them by serial rather than by address.
    std::uint32_t word = 0;
    SocketAddress address;
    std::int32_t messageId = -1;
    std::uint8_t* payload = nullptr;
    std::int32_t payloadLength = 0;
    // Failure for kinds 1, 2 and 4.
    std::uint8_t flag = 0;
};

// The session's callback; for kind 3, returning false keeps the message,
// which the callback's owner then frees with FreeMessageBuffer.
using EventCallback = std::function<bool(NetworkEvent*)>;

// Gives the event a frame it owns from now on and fills the message fields
// from its header.
void AttachMessage(NetworkEvent& event, std::uint8_t* frame);
// Frees the event's message, if any, and clears the message fields.
void FreeMessage(NetworkEvent& event);
void FreeMessageBuffer(std::uint8_t* message);

} // namespace Network
