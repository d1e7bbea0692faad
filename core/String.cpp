/*
 * Adds integer parsing, substring, case and path helpers to String, calling the std::string-style
 * members size, substr, erase and compare on it. Positions and counts out of range give an empty
 * String or leave the string unchanged instead of throwing.
 */
#include "core/String.h"

#include <climits>
#include <cstdint>

namespace Core {

namespace {

// The white space the C conversion skips in the "C" locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

int String::ToInt() const
{
    // Parsing skips leading white space, takes one optional sign and stops at the first non-digit,
    // so "  12ab" gives 12 and a string without digits gives 0.
    size_type i = 0;
    while (i < size() && IsSpace((*this)[i]))
        ++i;
    bool negative = false;
    if (i < size() && ((*this)[i] == '+' || (*this)[i] == '-')) {
        negative = (*this)[i] == '-';
        ++i;
    }
    // One past INT_MAX is INT_MIN's magnitude; accumulating beyond it changes nothing.
    constexpr int64_t limit = int64_t{INT_MAX} + 1;
    int64_t magnitude = 0;
    for (; i < size() && IsDigit((*this)[i]); ++i) {
        magnitude = magnitude * 10 + ((*this)[i] - '0');
        // The cap keeps a long digit run from overflowing int64, so "-99999999999" ends at
        // 2147483648 and returns INT_MIN.
        if (magnitude > limit)
            magnitude = limit;
    }
    if (negative)
        return static_cast<int>(-magnitude);
    // A positive overflow such as "3000000000" clamps to INT_MAX.
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

bool String::EndsWith(const std::string& suffix) const
{
    // The size test comes first so size() - suffix.size() cannot wrap; an empty suffix always
    // matches.
    return suffix.size() <= size() && compare(size() - suffix.size(), suffix.size(), suffix) == 0;
}

String String::SubstringFrom(unsigned position) const
{
    if (position >= size())
        return String();
    return String(substr(position));
}

String String::Substring(unsigned position, unsigned count) const
{
    // A count running past the end gives an empty String rather than a shorter one: "abc" from 1
    // for 5 gives "".
    if (count == 0 || position >= size() || count > size() - position)
        return String();
    return String(substr(position, count));
}

String& String::Erase(int position, int count)
{
    if (count > 0 && position >= 0 && static_cast<size_type>(position) < size()
        && static_cast<size_type>(count) <= size() - static_cast<size_type>(position))
        erase(static_cast<size_type>(position), static_cast<size_type>(count));
    return *this;
}

std::wstring String::ToWideString() const
{
    std::wstring wide;
    wide.reserve(size());
    for (char c : *this)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return wide;
}

String String::ToUpper() const
{
    String upper(*this);
    for (char& c : upper) {
        // ASCII letters only; other bytes stay as they are.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

String IntToString(int value)
{
    return String(std::to_string(value));
}

String GetFileName(const std::string& path)
{
    // Engine paths mix both separators on Linux; Windows-style input behaves as before.
    const auto separator = path.find_last_of("\\/");
    // Both separators count: "a\\b/c.txt" gives "c.txt", and a trailing separator gives "".
    if (separator == std::string::npos)
        return String(path);
    return String(path.substr(separator + 1));
}

String GetStoredFileName(const std::string& storedName)
{
    String name = GetFileName(storedName);
    // A name that is only "." or ".." becomes empty, so "dir/.." gives "".
    if (name == "." || name == "..")
        name.clear();
    return name;
}

} // namespace Core
