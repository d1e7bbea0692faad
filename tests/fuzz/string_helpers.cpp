// Runs every string helper over arbitrary bytes. The first bytes choose the
// positions and counts; the rest is the string, split once for the suffix.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Aborts rather than returning, so a failed check ends the run as a crash that the fuzzer keeps.
void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// Consumes up to four bytes from the front and advances data and size past them. With two bytes
// left, only those two are copied over the zeroed value; with none, it returns 0 and moves
// nothing.
int32_t TakeInt(const uint8_t*& data, size_t& size)
{
    uint32_t value = 0;
    const size_t taken = size < sizeof value ? size : sizeof value;
    if (taken == 0)
        return 0;
    std::memcpy(&value, data, taken);
    data += taken;
    size -= taken;
    return static_cast<int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int32_t first = TakeInt(data, size);
    const int32_t second = TakeInt(data, size);
    // Whatever is left after the two integers is the string, so an input of eight bytes or fewer
    // gives an empty text.
    const Core::String text(reinterpret_cast<const char*>(data), size);
    const auto position = static_cast<unsigned>(first);
    const auto count = static_cast<unsigned>(second);

    const int value = text.ToInt();
    Require(Core::IntToString(value).ToInt() == value);

    // Maps any position onto 0 to size. With size 5 and position 13, 13 % 6 gives 1, so the suffix
    // starts at the second character.
    const size_t split = size == 0 ? 0 : position % (size + 1);
    Require(text.EndsWith(text.substr(split)));
    Require(text.EndsWith(""));

    const Core::String tail = text.SubstringFrom(position);
    Require(tail.empty() || tail.size() == size - position);
    const Core::String part = text.Substring(position, count);
    Require(part.empty() || part.size() == count);

    Core::String erased = text;
    erased.Erase(first, second);
    // Erase may either leave the length alone or remove exactly second characters; any other
    // length fails.
    Require(erased.size() == size || erased.size() == size - static_cast<size_t>(second));

    Require(text.ToWideString().size() == size);
    Require(text.ToUpper().size() == size);
    Require(Core::GetFileName(text).size() <= size);
    return 0;
}
