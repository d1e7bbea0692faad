#pragma once

#include "core/MemoryFile.h"
#include "core/Object.h"
#include "core/SmartPointer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace FrameworkTesting {

using Bytes = std::vector<std::uint8_t>;

// The bytes of a stream holding a reference to object.
inline Bytes Written(Core::Object* object)
{
    Core::MemoryFile file;
    file.WriteObject(object);
    const auto& buffer = file.GetBuffer();
    return {buffer.GetData(), buffer.GetData() + buffer.GetSize()};
}

// The first object of the stream as T, kept beyond the file; null when the
// read fails.
template <class T>
Core::SmartPointer<T> ReadBack(const Bytes& bytes)
{
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    T* object = file.ReadObjectAs<T>();
    return file.HasFailed() ? nullptr : object;
}

// A stored string: its 32-bit length and its bytes.
inline Bytes StoredString(const std::string& text)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(text.size() >> (8 * i)));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// The stream with the last stored string from replaced by to; unchanged
// when from is not stored in it.
inline Bytes ReplaceStoredString(Bytes bytes, const std::string& from, const std::string& to)
{
    const Bytes old = StoredString(from);
    const auto at = std::find_end(bytes.begin(), bytes.end(), old.begin(), old.end());
    if (at == bytes.end())
        return bytes;
    const Bytes replacement = StoredString(to);
    const auto position = bytes.erase(at, at + static_cast<std::ptrdiff_t>(old.size()));
    bytes.insert(position, replacement.begin(), replacement.end());
    return bytes;
}

} // namespace FrameworkTesting
