/*
 * Tests Core::String and the path helpers GetFileName and GetStoredFileName. Each test walks a
 * table of cases and prints the input with any failure.
 */
#include "core/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Core::String;

// ToInt skips leading whitespace, takes one optional sign, then reads digits up to the first
// non-digit, saturating at INT_MAX or INT_MIN. "+-3" gives 0 because a second sign ends the
// number, and leading zeros do not count toward overflow.
TEST(StringTest, ToIntReadsLeadingDecimalAndSaturates)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"12ab", 12},
        {"-7", -7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"  +42x", 42},
        {"\t\n\v\f\r 5", 5},
        {"+-3", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"000000000000000000000000042", 42},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).ToInt(), c.expected) << '"' << c.text << '"';
}

// The text must match std::to_string, INT_MIN included, and parse back to the same value.
TEST(StringTest, IntToStringRoundTripsThroughToInt)
{
    for (int value : {0, 7, -7, 1234567, INT_MAX, INT_MIN}) {
        EXPECT_EQ(Core::IntToString(value).ToInt(), value);
        EXPECT_EQ(Core::IntToString(value), std::to_string(value));
    }
    EXPECT_EQ(Core::IntToString(-42), "-42");
}

// An empty suffix matches any text, and case must match exactly.
TEST(StringTest, EndsWithIsExactAndCaseSensitive)
{
    struct Case
    {
        const char* text;
        const char* suffix;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"BODY.PNG", ".PNG", true},
        {"PNG", ".PNG", false},
        {"BODY.png", ".PNG", false},
        {"BODY.PNG", "", true},
        {"", "", true},
        {"", "x", false},
        {".PNG", ".PNG", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(String(c.text).EndsWith(c.suffix), c.expected) << c.text << " / " << c.suffix;
}

// A range that runs past the end gives "" rather than being clipped: {3, 3} on five characters
// ends at 6 > 5. The UINT_MAX cases check that position + count wrapping around, as 1 + UINT_MAX
// does to 0, does not get past the bounds check.
TEST(StringTest, SubstringsAnswerEmptyForAnyRangeOutside)
{
    const String hello("hello");
    struct Case
    {
        unsigned position;
        unsigned count;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, 3, "ell"},
        {0, 5, "hello"},
        {4, 1, "o"},
        {3, 3, ""},
        {0, 0, ""},
        {5, 1, ""},
        {0, 6, ""},
        {1, UINT_MAX, ""},
        {UINT_MAX, 2, ""},
        {UINT_MAX, UINT_MAX, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hello.Substring(c.position, c.count), c.expected) << c.position << ", " << c.count;
    EXPECT_EQ(String().Substring(0, 1), "");

    // A start equal to the length, or beyond it, gives "".
    EXPECT_EQ(hello.SubstringFrom(0), "hello");
    EXPECT_EQ(hello.SubstringFrom(4), "o");
    EXPECT_EQ(hello.SubstringFrom(5), "");
    EXPECT_EQ(hello.SubstringFrom(UINT_MAX), "");
    EXPECT_EQ(String().SubstringFrom(0), "");
}

// Erase changes the text only for position >= 0, count > 0 and position + count <= length, and
// always returns *this. {4, 2} ends at 6 > 5, so the text stays "hello", and sums that would
// overflow int are refused too.
TEST(StringTest, EraseChangesTheStringOnlyForRangesInside)
{
    struct Case
    {
        int position;
        int count;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {1, 2, "hlo"},
        {0, 5, ""},
        {4, 1, "hell"},
        {4, 2, "hello"},
        {1, 0, "hello"},
        {-1, 2, "hello"},
        {1, -1, "hello"},
        {5, 1, "hello"},
        {INT_MAX, INT_MAX, "hello"},
        {1, INT_MAX, "hello"},
        {INT_MIN, INT_MAX, "hello"},
    };
    for (const Case& c : cases) {
        String text("hello");
        String& result = text.Erase(c.position, c.count);
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.expected) << c.position << ", " << c.count;
    }
    String empty;
    EXPECT_EQ(empty.Erase(0, 1), "");
}

TEST(StringTest, WideningKeepsEachByteValue)
{
    // The explicit length 5 keeps the embedded NUL.
    const String text(std::string("A\xE9\xFF\0z", 5));
    const std::wstring wide = text.ToWideString();
    // Each byte is widened as unsigned, so 0xE9 becomes 0x00E9 and is not sign-extended.
    EXPECT_EQ(wide, (std::wstring{L'A', wchar_t(0xE9), wchar_t(0xFF), L'\0', L'z'}));
    EXPECT_EQ(String("\xE9").ToWideString(), std::wstring(1, wchar_t(0x00E9)));
}

TEST(StringTest, ToUpperChangesOnlyAsciiLetters)
{
    EXPECT_EQ(String("body_01.png").ToUpper(), "BODY_01.PNG");
    // The byte 0xE9 is left alone and only z becomes Z.
    EXPECT_EQ(String("\xE9z").ToUpper(), "\xE9Z");
}

TEST(StringTest, GetFileNameTakesThePartAfterTheLastSeparator)
{
    struct Case
    {
        const char* path;
        const char* expected;
    };
    // Both slash kinds count as separators, and a trailing separator leaves "".
    const std::vector<Case> cases = {
        {"C:\\Resources\\Animations\\body.png", "body.png"},
        {"a\\b/c.png", "c.png"},
        {"a/b\\c.png", "c.png"},
        {"Resources/Fonts/font.fbf", "font.fbf"},
        {"folder\\", ""},
        {"folder/", ""},
        {"name.png", "name.png"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::GetFileName(c.path), c.expected) << c.path;
}

TEST(StringTest, GetStoredFileNameNeverNamesAFolder)
{
    struct Case
    {
        const char* stored;
        const char* expected;
    };
    // A final part of "." or ".." gives "", while "..." is an ordinary name and is kept.
    const std::vector<Case> cases = {
        {"..\\..\\x", "x"}, {"../../x", "x"}, {"C:\\Game\\x.png", "x.png"}, {"/etc/passwd", "passwd"},
        {"..", ""},         {".", ""},        {"", ""},                   {"a\\..", ""},
        {"b/.", ""},        {"dir\\", ""},   {"...", "..."},             {"x", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Core::GetStoredFileName(c.stored), c.expected) << c.stored;
}

} // namespace
