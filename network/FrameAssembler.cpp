/*
 * Splits a received byte stream into whole frames, each in a buffer of exactly the length its
 * header announces. Append calls Cut repeatedly. Cut first gathers the header into header_ and
 * reads totalLength from it. It then allocates frame_, copies the header in and fills the rest
 * until filled_ reaches total_. The held header bytes, frame_, total_ and filled_ carry a partial
 * frame across calls. A false length or a failed allocation sets failed_ for good through Fail.
 */
#include "network/FrameAssembler.h"

#include "network/NetworkMessageHeader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Network {

FrameAssembler::FrameAssembler(std::int32_t maxFrameBytes) : limit_(maxFrameBytes)
{
}

bool FrameAssembler::Append(const std::uint8_t* bytes, std::size_t count, std::vector<FrameBuffer>& frames)
{
    // Cut completes at most one frame per call, so the loop hands it the rest of the bytes again.
    // Cut returns 0 once failed, so the failed_ check, not count, ends the loop then.
    while (count > 0 && !failed_) {
        FrameBuffer frame;
        const std::size_t taken = Cut(bytes, count, frame);
        if (frame)
            frames.push_back(std::move(frame));
        bytes += taken;
        count -= taken;
    }
    return !failed_;
}

std::size_t FrameAssembler::Cut(const std::uint8_t* bytes, std::size_t count, FrameBuffer& frame)
{
    std::size_t taken = 0;
    while (taken < count && !failed_) {
        if (!frame_) {
            // A header can arrive in pieces. With 3 header bytes held, part is kHeaderBytes - 3 or
            // the bytes left, whichever is less, and the loop breaks until more bytes come.
            const std::size_t part = std::min<std::size_t>(kHeaderBytes - headerHeld_, count - taken);
            std::memcpy(header_ + headerHeld_, bytes + taken, part);
            headerHeld_ += static_cast<std::int32_t>(part);
            taken += part;
            if (headerHeld_ < kHeaderBytes)
                break;
            total_ = NetworkMessageHeader::Read(header_).totalLength;
            // A length shorter than the header itself, or above the limit, leaves no way to find
            // where the next frame starts.
            if (total_ < kHeaderBytes || total_ > limit_) {
                Fail();
                break;
            }
            // nothrow turns a failed allocation into a failed assembler instead of an exception.
            frame_.reset(new (std::nothrow) std::uint8_t[total_]);
            if (!frame_) {
                Fail();
                break;
            }
            std::memcpy(frame_.get(), header_, kHeaderBytes);
            filled_ = kHeaderBytes;
        }
        // Example: total_ 100, filled_ 8 and 30 bytes left gives part 30 and filled_ 38. The frame
        // stays partial and the loop ends because taken equals count.
        const std::size_t part = std::min<std::size_t>(total_ - filled_, count - taken);
        std::memcpy(frame_.get() + filled_, bytes + taken, part);
        filled_ += static_cast<std::int32_t>(part);
        taken += part;
        if (filled_ == total_) {
            // Moving frame_ out leaves it null, so the next byte starts a new header. headerHeld_
            // is reset only here, because HasPartialFrame reads it while the body is filling.
            frame = std::move(frame_);
            headerHeld_ = 0;
            break;
        }
    }
    // Once failed, no bytes count as taken, even those copied before the bad header.
    return failed_ ? 0 : taken;
}

std::int32_t FrameAssembler::GetMissingBytes() const
{
    if (frame_)
        return total_ - filled_;
    // Between frames headerHeld_ is 0 and nothing is missing.
    return headerHeld_ > 0 ? kHeaderBytes - headerHeld_ : 0;
}

std::optional<std::int64_t> FrameAssembler::GetBytesToComplete(const std::uint8_t* next, std::size_t count) const
{
    if (frame_)
        return total_ - filled_;
    // Only the missing header bytes need to be in next; the rest of count is never read.
    const std::size_t missing = static_cast<std::size_t>(kHeaderBytes - headerHeld_);
    if (failed_ || count < missing)
        return std::nullopt;
    std::uint8_t header[kHeaderBytes];
    std::memcpy(header, header_, static_cast<std::size_t>(headerHeld_));
    std::memcpy(header + headerHeld_, next, missing);
    const std::int32_t total = NetworkMessageHeader::Read(header).totalLength;
    if (total < kHeaderBytes || total > limit_)
        return std::nullopt;
    // The missing header bytes plus the announced body. With h header bytes held and length L,
    // this is (kHeaderBytes - h) + (L - kHeaderBytes) = L - h.
    return static_cast<std::int64_t>(missing) + total - kHeaderBytes;
}

std::int32_t FrameAssembler::GetHeldBytes() const
{
    // The buffer is allocated at its full total_ as soon as the header is whole, whatever filled_
    // is.
    return frame_ ? total_ : headerHeld_;
}

void FrameAssembler::Fail()
{
    // Dropping the partial frame and held header frees the memory, so GetHeldBytes reports 0 from
    // now on.
    failed_ = true;
    frame_.reset();
    headerHeld_ = 0;
}

} // namespace Network
