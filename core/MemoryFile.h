#pragma once

#include "core/ByteBuffer.h"
#include "core/File.h"

namespace Core {

// Object stream over a byte buffer: writes append, reads consume from the
// front. A read of more than is left reads nothing and fails the file, since
// the bytes may be a short message from a peer.
class MemoryFile : public File
{
public:
    MemoryFile() = default;
    // Reads a copy of count bytes from the start; a negative count gives an
    // empty, failed file.
    MemoryFile(const void* bytes, int count);

    void Write(const void* bytes, int count) override;
    void Read(void* bytes, int count) override;
    std::int64_t GetBytesLeft() const override;

    const ByteBuffer& GetBuffer() const { return buffer_; }
    // Room for count more bytes of writes.
    void Reserve(int count) { buffer_.Reserve(count); }

private:
    ByteBuffer buffer_;
};

} // namespace Core
