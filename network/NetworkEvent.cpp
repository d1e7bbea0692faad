/*
 * Moves ownership of a received frame into an event and back out. AttachMessage fills the id, the
 * lengths and a payload pointer just past the 8-byte header, all read from the frame's own header.
 * FreeMessage releases the frame with delete[] and resets the fields to their defaults.
 */
#include "network/NetworkEvent.h"

#include "network/NetworkMessageHeader.h"

namespace Network {

void AttachMessage(NetworkEvent& event, std::uint8_t* frame)
{
    const NetworkMessageHeader header = NetworkMessageHeader::Read(frame);
    event.message = frame;
    event.totalLength = header.totalLength;
    event.messageId = header.messageId;
    event.payload = frame + kHeaderBytes;
    // A frame with a total of 108 gives a payload of 100 bytes.
    event.payloadLength = header.totalLength - kHeaderBytes;
}

void FreeMessage(NetworkEvent& event)
{
    FreeMessageBuffer(event.message);
    event.message = nullptr;
    event.totalLength = 0;
    event.messageId = -1;
    event.payload = nullptr;
    event.payloadLength = 0;
}

void FreeMessageBuffer(std::uint8_t* message)
{
    delete[] message;
}

} // namespace Network
