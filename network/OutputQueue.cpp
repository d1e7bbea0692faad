#include "network/OutputQueue.h"

namespace Network {

void OutputQueue::Append(const std::uint8_t* bytes, std::size_t count)
{
    // Written bytes are dropped only when new ones come, and only once they
    // are the larger part, so the move costs little per byte.
    if (start_ > 0 && start_ >= bytes_.size() / 2) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

void OutputQueue::Consume(std::size_t count)
{
    start_ += count;
    if (start_ >= bytes_.size())
        Clear();
}

void OutputQueue::Clear()
{
    bytes_.clear();
    start_ = 0;
}

} // namespace Network
