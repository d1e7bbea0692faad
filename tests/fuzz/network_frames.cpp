// Frames come from any peer on the network. The input's first byte gives how
// many chunk sizes follow (1 to 8), each byte one size (1 to 256); the rest
// is the stream, fed to the assembler in chunks of those sizes in turn, and
// then checked whole as one datagram, and read as the address record that
// player and session records carry.
#include "network/FrameAssembler.h"
#include "network/NetworkMessageHeader.h"
#include "network/SocketAddress.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr std::int32_t kLimit = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t sizeCount = std::min<std::size_t>(data[0] % 8 + 1, size - 1);
    std::vector<std::size_t> chunks;
    for (std::size_t i = 0; i < sizeCount; ++i)
        chunks.push_back(static_cast<std::size_t>(data[1 + i]) + 1);
    const uint8_t* stream = data + 1 + sizeCount;
    const std::size_t length = size - 1 - sizeCount;

    Network::FrameAssembler assembler(kLimit);
    std::vector<Network::FrameBuffer> frames;
    std::size_t fed = 0;
    for (std::size_t turn = 0; fed < length && !chunks.empty(); ++turn) {
        const std::size_t count = std::min(chunks[turn % chunks.size()], length - fed);
        const bool accepted = assembler.Append(stream + fed, count, frames);
        fed += count;
        if (!accepted)
            break;
    }
    // Every frame is a whole, bounded copy of the stream, in order.
    std::size_t offset = 0;
    for (const Network::FrameBuffer& frame : frames) {
        const std::int32_t total = Network::NetworkMessageHeader::Read(frame.get()).totalLength;
        if (total < Network::kHeaderBytes || total > kLimit || offset + total > fed
            || std::memcmp(frame.get(), stream + offset, static_cast<std::size_t>(total)) != 0)
            __builtin_trap();
        offset += static_cast<std::size_t>(total);
    }
    if (assembler.GetHeldBytes() > kLimit || (!assembler.HasFailed() && assembler.GetMissingBytes() < 0))
        __builtin_trap();

    const std::optional<std::int32_t> datagram = Network::CheckDatagram(stream, length);
    if (datagram && (*datagram < Network::kHeaderBytes || static_cast<std::size_t>(*datagram) > length))
        __builtin_trap();

    Network::SocketAddress address;
    if (address.FromBytes(stream, length) && address.GetText().empty())
        __builtin_trap();
    return 0;
}
