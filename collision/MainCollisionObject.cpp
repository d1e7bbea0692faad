/*
 * Writes and checks the kind tag that opens each stored collision object record.
 */
#include "collision/MainCollisionObject.h"

#include "core/File.h"

namespace Collision2D {

void MainCollisionObject::WriteKind(Core::File& file) const
{
    file.WriteInt32(kind);
}

bool MainCollisionObject::ReadKind(Core::File& file, std::int32_t expected)
{
    std::int32_t stored = kKindUnset;
    if (!file.ReadInt32(stored))
        return false;
    // A mismatched kind marks the whole file failed, not just this read.
    if (stored != expected) {
        file.MarkFailed();
        return false;
    }
    kind = stored;
    userData = nullptr;
    return true;
}

} // namespace Collision2D
