#include "tests/support/PlatformHandlers.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Even when run by hand from a desktop, windows go off screen unless a
    // driver is named (the X11 entry names x11 and brings its own Xvfb).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    KelTest::InstallPlatformHandlers();
    ::testing::AddGlobalTestEnvironment(new KelTest::TestEnvironment);
    return RUN_ALL_TESTS();
}
