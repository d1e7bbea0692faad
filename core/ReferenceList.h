#pragma once

#include "core/File.h"
#include "core/SmartPointer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Core {

// A counted list of object references, as the streams of the GUI and the
// framework store their lists: a 32-bit count, then each entry.
template <typename T>
void WriteReferenceList(File& file, const std::vector<SmartPointer<T>>& list)
{
    file.WriteUInt32(static_cast<std::uint32_t>(list.size()));
    for (const auto& entry : list)
        file.WriteObject(entry.Get());
}

enum class NullReferences
{
    // Left out of the list.
    kSkipped,
    // Fail the file: the reader calls into every entry.
    kRefused,
};

// Replaces list with the stored one, every entry of class T. False, the list
// untouched, when the file fails.
template <typename T>
bool ReadReferenceList(File& file, std::vector<SmartPointer<T>>& list, NullReferences nulls)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return false;
    std::vector<SmartPointer<T>> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        T* entry = file.ReadObjectAs<T>();
        if (!entry && nulls == NullReferences::kRefused)
            file.MarkFailed();
        if (file.HasFailed())
            return false;
        if (entry)
            read.emplace_back(entry);
    }
    list = std::move(read);
    return true;
}

} // namespace Core
