#pragma once

#include <string>

namespace Core {

// The engine's byte string. The helpers answer an empty or unchanged string
// for bad ranges instead of throwing; none of them knows about multi-byte
// encodings.
class String : public std::string
{
public:
    using std::string::string;
    String() = default;
    String(const std::string& text) : std::string(text) {}
    String(std::string&& text) noexcept : std::string(std::move(text)) {}

    // Leading white space, an optional sign, then decimal digits up to the
    // first non-digit; 0 without digits. Values outside int saturate, since
    // the text comes from editable save files.
    int ToInt() const;

    // Case-sensitive; every string ends with the empty suffix.
    bool EndsWith(const std::string& suffix) const;

    // The bytes from position to the end; empty when position is past the end.
    String SubstringFrom(unsigned position) const;

    // count bytes from position; empty unless the whole range lies inside.
    String Substring(unsigned position, unsigned count) const;

    // Removes count bytes at position in place when the whole range lies
    // inside; otherwise leaves the string unchanged.
    String& Erase(int position, int count);

    // One wide character per byte, with the byte's unsigned value.
    std::wstring ToWideString() const;

    // Byte-wise ASCII upper case, for case-blind extension tests.
    String ToUpper() const;
};

// Decimal form: an optional minus sign and the digits.
String IntToString(int value);

// The part after the last '\' or '/'; the whole path when it has neither.
String GetFileName(const std::string& path);

// The base name of a name read from a stream, which may become a file path
// under a fixed folder: GetFileName, but empty for "", "." and "..", so a
// stored name can never climb out of its folder.
String GetStoredFileName(const std::string& storedName);

} // namespace Core
