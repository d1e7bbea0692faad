#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Network {

// A whole frame, header included, in a buffer of exactly its total length.
using FrameBuffer = std::unique_ptr<std::uint8_t[]>;

// Cuts a byte stream into frames. Pure: it never touches a socket. Memory
// held is one frame at most, and a frame is at most the limit, so a peer
// cannot make it grow further. A header announcing less than a header or
// more than the limit fails the assembler for good: a stream cannot find the
// next frame after a false length.
class FrameAssembler
{
public:
    explicit FrameAssembler(std::int32_t maxFrameBytes);

    // Appends every frame the bytes complete to frames, in order, and keeps
    // a partial one. False once failed (frames completed before the bad
    // header are still appended).
    bool Append(const std::uint8_t* bytes, std::size_t count, std::vector<FrameBuffer>& frames);
    // Takes bytes up to the end of the first frame they complete, which goes
    // to frame, so that a reader can stop between frames. The count taken;
    // all of them when none completes, none once failed.
    std::size_t Cut(const std::uint8_t* bytes, std::size_t count, FrameBuffer& frame);

    bool HasFailed() const { return failed_; }
    // Part of a frame has arrived.
    bool HasPartialFrame() const { return headerHeld_ > 0; }
    // Bytes that would complete the header or frame begun; 0 between frames.
    std::int32_t GetMissingBytes() const;
    // Bytes beyond those held that complete the frame begun, or the next
    // frame when none is begun; next: the first of them, count of them.
    // None when they are too few to complete the header, or it announces a
    // false length.
    std::optional<std::int64_t> GetBytesToComplete(const std::uint8_t* next, std::size_t count) const;
    // Bytes of memory the partial frame holds.
    std::int32_t GetHeldBytes() const;

private:
    void Fail();

    std::int32_t limit_;
    std::uint8_t header_[8] = {};
    std::int32_t headerHeld_ = 0;
    // Allocated once the header is whole: the buffer that is delivered.
    FrameBuffer frame_;
    std::int32_t total_ = 0;
    std::int32_t filled_ = 0;
    bool failed_ = false;
};

} // namespace Network
