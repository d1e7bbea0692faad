/*
 * Parses hex test data into bytes two digits at a time. Spaces are skipped, and any other non-hex
 * character, or a lone digit left at the end, throws std::invalid_argument.
 */
#pragma once

#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace KelTest {

// Bytes from hex pairs; spaces are only for the reader.
inline std::vector<std::uint8_t> HexBytes(std::string_view hex)
{
    std::vector<std::uint8_t> bytes;
    std::string pair;
    for (char c : hex) {
        if (c == ' ')
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not a hex digit");
        pair += c;
        if (pair.size() == 2) {
            // Both characters have passed isxdigit, so stoi in base 16 always gets a valid pair;
            // for example, "ff" gives 255.
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(pair, nullptr, 16)));
            pair.clear();
        }
    }
    if (!pair.empty())
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

} // namespace KelTest
