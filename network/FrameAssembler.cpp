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
    if (failed_)
        return false;
    while (count > 0) {
        if (!frame_) {
            const std::size_t take = std::min<std::size_t>(kHeaderBytes - headerHeld_, count);
            std::memcpy(header_ + headerHeld_, bytes, take);
            headerHeld_ += static_cast<std::int32_t>(take);
            bytes += take;
            count -= take;
            if (headerHeld_ < kHeaderBytes)
                break;
            total_ = NetworkMessageHeader::Read(header_).totalLength;
            if (total_ < kHeaderBytes || total_ > limit_) {
                Fail();
                return false;
            }
            frame_.reset(new (std::nothrow) std::uint8_t[total_]);
            if (!frame_) {
                Fail();
                return false;
            }
            std::memcpy(frame_.get(), header_, kHeaderBytes);
            filled_ = kHeaderBytes;
        }
        const std::size_t take = std::min<std::size_t>(total_ - filled_, count);
        std::memcpy(frame_.get() + filled_, bytes, take);
        filled_ += static_cast<std::int32_t>(take);
        bytes += take;
        count -= take;
        if (filled_ == total_) {
            frames.push_back(std::move(frame_));
            headerHeld_ = 0;
        }
    }
    return true;
}

std::int32_t FrameAssembler::GetMissingBytes() const
{
    if (frame_)
        return total_ - filled_;
    return headerHeld_ > 0 ? kHeaderBytes - headerHeld_ : 0;
}

std::int32_t FrameAssembler::GetHeldBytes() const
{
    return frame_ ? total_ : headerHeld_;
}

void FrameAssembler::Fail()
{
    failed_ = true;
    frame_.reset();
    headerHeld_ = 0;
}

} // namespace Network
