#include "platform/EngineKeyTable.h"

namespace Input {

namespace {

// Engine indices first .. last map one to one onto codes from firstCode.
struct KeyRange
{
    int first;
    int last;
    int firstCode;
};

constexpr KeyRange kKeyRanges[] = {
    {0, 5, 1},       // left, right button, cancel, middle button, X buttons
    {6, 7, 8},       // backspace, tab
    {8, 9, 12},      // clear, enter
    {10, 15, 16},    // shift, control, alt, pause, caps lock, kana
    {16, 16, 21},    // hangul
    {17, 17, 21},    // hangeul
    {18, 20, 23},    // junja, final, hanja
    {21, 21, 25},    // kanji
    {22, 52, 27},    // escape .. digits
    {53, 81, 65},    // letters, Windows keys, applications
    {82, 122, 95},   // sleep, keypad, F1 .. F24
    {123, 125, 144}, // num lock, scroll lock, OEM 146
    {126, 130, 146}, // OEM 146 .. 150
    {131, 154, 160}, // sided modifiers, browser, volume, media, launch
    {155, 161, 186}, // OEM 1, plus, comma, minus, period, 2, 3
    {162, 166, 219}, // OEM 4 .. 8
    {167, 173, 225},
    {174, 195, 233},
};

constexpr std::array<std::uint8_t, kEngineKeyCount> BuildTable()
{
    std::array<std::uint8_t, kEngineKeyCount> table{};
    int next = 0;
    for (const KeyRange& range : kKeyRanges) {
        if (range.first != next || range.last < range.first || range.firstCode + range.last - range.first > 255)
            throw "the key ranges must cover the engine indices in order";
        for (int index = range.first; index <= range.last; ++index)
            table[index] = static_cast<std::uint8_t>(range.firstCode + index - range.first);
        next = range.last + 1;
    }
    if (next != kEngineKeyCount)
        throw "the key ranges must cover every engine index";
    return table;
}

} // namespace

constexpr std::array<std::uint8_t, kEngineKeyCount> kEngineKeyTable = BuildTable();

} // namespace Input
