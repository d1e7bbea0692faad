/*
 * Checks that the engine key table has 196 entries and maps a sample of engine keys to virtual
 * keys, including neighbours that share one.
 */
#include "platform/EngineKeyTable.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineKeyTable, MapsTheRangesOntoVirtualKeysDuplicatesIncluded)
{
    ASSERT_EQ(Input::kEngineKeyTable.size(), 196u);
    const struct
    {
        int engineKey;
        int virtualKey;
    } pairs[] = {
        {0, 1},     {9, 13},    {10, 16},   {16, 21},   {17, 21},   {21, 25},   {22, 27},   {27, 32},
        {32, 37},   {35, 40},   {53, 65},   {78, 90},   {83, 96},   {102, 115}, {123, 144}, {125, 146},
        {126, 146}, {130, 150}, {131, 160}, {155, 186}, {162, 219}, {167, 225}, {174, 233}, {195, 254},
    };
    // 16 and 17 both give 21, and 125 and 126 both give 146.
    for (const auto& pair : pairs)
        EXPECT_EQ(Input::kEngineKeyTable[pair.engineKey], pair.virtualKey) << "engine key " << pair.engineKey;
}

} // namespace
