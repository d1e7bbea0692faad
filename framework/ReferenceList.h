#pragma once

#include "core/File.h"
#include "core/SmartPointer.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Kelvane {

// A counted list of object references, as the framework's streams store
// their lists.
template <typename T>
void WriteReferenceList(Core::File& file, const std::vector<Core::SmartPointer<T>>& list)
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
bool ReadReferenceList(Core::File& file, std::vector<Core::SmartPointer<T>>& list, NullReferences nulls)
{
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return false;
    std::vector<Core::SmartPointer<T>> read;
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

} // namespace Kelvane
