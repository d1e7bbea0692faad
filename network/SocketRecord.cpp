/*
 * Sets the record's fixed identity and caps its frame assembler at maxFrameBytes; other fields
 * keep their defaults.
 */
#include "network/SocketRecord.h"

namespace Network {

SocketRecord::SocketRecord(int id, int type, int flags, int options, std::uint32_t serial,
                           std::int32_t maxFrameBytes)
    : type(type), id(id), serial(serial), flags(flags), options(options), assembler(maxFrameBytes)
{
}

} // namespace Network
