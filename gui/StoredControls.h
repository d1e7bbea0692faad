#pragma once

#include "core/File.h"
#include "core/SmartPointer.h"

#include <cstdint>
#include <vector>

// Lists of controls in the stored GUI: a 32-bit count, then each control as
// an object reference.
namespace GUI {

template <typename T>
void WriteControls(Core::File& file, const std::vector<Core::SmartPointer<T>>& list)
{
    file.WriteUInt32(static_cast<std::uint32_t>(list.size()));
    for (const Core::SmartPointer<T>& control : list)
        file.WriteObject(control.Get());
}

// The stored list, each entry an object of class T; a count the file cannot
// hold, or an entry that is none or of another class, fails the file.
template <typename T>
std::vector<Core::SmartPointer<T>> ReadControls(Core::File& file)
{
    std::vector<Core::SmartPointer<T>> list;
    std::uint32_t count = 0;
    if (!file.ReadUInt32(count) || !file.CheckCount(count, 1))
        return list;
    for (std::uint32_t i = 0; i < count && !file.HasFailed(); ++i) {
        T* control = file.ReadObjectAs<T>();
        if (!control)
            file.MarkFailed();
        list.emplace_back(control);
    }
    return list;
}

} // namespace GUI
