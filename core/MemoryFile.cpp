/*
 * Backs File's stream calls with a byte buffer: the constructor and writes append, reads take from
 * the front, and a negative count or failed append or take fails the file.
 */
#include "core/MemoryFile.h"

namespace Core {

MemoryFile::MemoryFile(const void* bytes, int count)
{
    if (count < 0 || !buffer_.Append(bytes, count))
        MarkFailed();
}

void MemoryFile::Write(const void* bytes, int count)
{
    if (count < 0 || !buffer_.Append(bytes, count))
        MarkFailed();
}

void MemoryFile::Read(void* bytes, int count)
{
    if (HasFailed())
        return;
    if (count < 0 || !buffer_.Take(bytes, count))
        MarkFailed();
}

std::int64_t MemoryFile::GetBytesLeft() const
{
    return buffer_.GetBytesLeft();
}

} // namespace Core
