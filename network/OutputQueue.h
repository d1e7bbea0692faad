#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Network {

// Bytes a stream socket still owes its peer, oldest first. The network
// thread writes them out as the socket becomes writable, so a frame is never
// cut short on the wire.
class OutputQueue
{
public:
    bool IsEmpty() const { return start_ == bytes_.size(); }
    std::size_t GetSize() const { return bytes_.size() - start_; }
    const std::uint8_t* GetData() const { return bytes_.data() + start_; }

    void Append(const std::uint8_t* bytes, std::size_t count);
    // Drops the first count bytes, which have been written.
    void Consume(std::size_t count);
    void Clear();

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
};

} // namespace Network
