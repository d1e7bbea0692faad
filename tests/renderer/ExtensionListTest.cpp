/*
 * Checks how a driver's extension string becomes a list of names and how names are looked up. Each
 * space ends a name, so two spaces give an empty name and a trailing space adds none. Null empties
 * the list, names past 255 characters are cut, and lookup matches whole names with case.
 */
#include "renderer/ExtensionList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(ExtensionList, EverySpaceEndsAName)
{
    // Starts non-empty to show that splitting replaces the list rather than appending to it.
    Names names = {"left over"};
    Renderer::SplitExtensionString("A B  C", names);
    EXPECT_EQ(names, (Names{"A", "B", "", "C"}));
    // Drivers end the string with a space; it adds no name.
    Renderer::SplitExtensionString("GL_A GL_B ", names);
    EXPECT_EQ(names, (Names{"GL_A", "GL_B"}));
    Renderer::SplitExtensionString(nullptr, names);
    EXPECT_TRUE(names.empty());
}

TEST(ExtensionList, LongNamesAreCut)
{
    Names names;
    const std::string longName(300, 'x');
    Renderer::SplitExtensionString((longName + " B").c_str(), names);
    EXPECT_EQ(names, (Names{std::string(255, 'x'), "B"}));
}

TEST(ExtensionList, OnlyTheExactNameIsFound)
{
    const Names names = {"GL_ARB_multitexture", "GL_EXT_fog_coord"};
    EXPECT_TRUE(Renderer::HasExtension(names, "GL_ARB_multitexture"));
    EXPECT_FALSE(Renderer::HasExtension(names, "GL_ARB_multi"));
    EXPECT_FALSE(Renderer::HasExtension(names, "gl_arb_multitexture"));
}

} // namespace
