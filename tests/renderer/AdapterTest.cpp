/*
 * Tests display-mode selection, the adapter's test and switch to full screen, its pixel-format
 * choice, and the holder that shares one adapter. Each test installs a fake display-mode source
 * through a DisplayModeSourceScope before it builds DisplayModes or an Adapter, so both read their
 * mode table and desktop mode from the fake. The fake records each mode tested and entered and
 * counts each leave. The tests check those records to see how many driver calls each adapter step
 * makes.
 */
#include "renderer/Adapter.h"
#include "renderer/AdapterHolder.h"
#include "renderer/DisplayModes.h"
#include "renderer/RendererSettings.h"
#include "tests/renderer/FakeDisplayModeSource.h"
#include "tests/support/GLHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;
using RendererTest::DisplayModeSourceScope;

// Depths 16 and 32; 640 x 480, 800 x 600 and 1024 x 768 at 60, 75 and 85 Hz,
// listed out of order and with duplicates.
std::vector<DisplayMode> StandardModes()
{
    // Two depths times three sizes times four rates makes 24 entries, with 60 Hz twice for each
    // size; the first entry is 1024 x 768, 32 bits, 85 Hz.
    std::vector<DisplayMode> modes;
    for (int bits : {32, 16}) {
        for (auto [width, height] : {std::pair{1024, 768}, std::pair{640, 480}, std::pair{800, 600}}) {
            for (int rate : {85, 60, 75, 60})
                modes.push_back({width, height, bits, rate});
        }
    }
    return modes;
}

TEST(DisplayModes, BestModeTakesTheFirstAtLeastAsLargeElseTheLargest)
{
    const DisplayModeSourceScope scope(StandardModes());
    const DisplayModes modes;
    struct Case
    {
        DisplayMode request;
        DisplayMode best;
    };
    // Each field of the request is raised to the smallest listed value at least as large, or the
    // largest listed value if none is. For example, 24 bits becomes 32, 810 wide becomes 1024 x
    // 768, 70 Hz becomes 75, and 100 Hz falls back to 85. The request 100 x 100, 8 bits, 0 Hz
    // becomes the smallest mode in every field.
    const Case cases[] = {
        {{800, 600, 32, 60}, {800, 600, 32, 60}},   {{800, 600, 24, 60}, {800, 600, 32, 60}},
        {{800, 600, 64, 60}, {800, 600, 32, 60}},   {{800, 500, 32, 60}, {800, 600, 32, 60}},
        {{810, 300, 32, 60}, {1024, 768, 32, 60}},  {{2000, 2000, 32, 60}, {1024, 768, 32, 60}},
        {{800, 600, 32, 70}, {800, 600, 32, 75}},   {{800, 600, 32, 100}, {800, 600, 32, 85}},
        {{100, 100, 8, 0}, {640, 480, 16, 60}},
    };
    for (const Case& c : cases) {
        const DisplayMode best = modes.GetBestMode(c.request);
        EXPECT_EQ(best, c.best) << c.request.width << " x " << c.request.height << ", " << c.request.bitsPerPixel
                                << " bits, " << c.request.refreshRate << " Hz";
    }
}

TEST(DisplayModes, DuplicatesStayListedAndCountOnceInTheTable)
{
    const DisplayModeSourceScope scope(StandardModes());
    const DisplayModes modes;
    // The raw list keeps all 24 entries in source order. The depth, resolution and rate lists are
    // sorted ascending and hold each value once, so rates {85, 60, 75, 60} come out as 60, 75, 85.
    EXPECT_EQ(modes.GetModes().size(), 24u);
    EXPECT_EQ(modes.GetModes().front(), (DisplayMode{1024, 768, 32, 85}));
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int>{16, 32}));
    EXPECT_EQ(modes.GetResolutions(32),
              (std::vector<DisplayModes::Resolution>{{640, 480}, {800, 600}, {1024, 768}}));
    EXPECT_EQ(modes.GetRefreshRates(16, {800, 600}), (std::vector<int>{60, 75, 85}));
    // A depth or a size that is not in the table gives an empty list, not the nearest match.
    EXPECT_TRUE(modes.GetResolutions(24).empty());
    EXPECT_TRUE(modes.GetRefreshRates(32, {800, 601}).empty());
}

TEST(DisplayModes, EmptyTableGivesNoMode)
{
    const DisplayModeSourceScope scope({});
    EXPECT_EQ(DisplayModes().GetBestMode({800, 600, 32, 60}), DisplayMode{});
}

TEST(DisplayModes, CurrentModeIsTheDesktopsOrNothing)
{
    const DisplayModeSourceScope scope({});
    // The table is empty here, yet the current mode still comes from the fake's desktop mode. The
    // settings below take the same 24 bits and 60 Hz.
    EXPECT_EQ(DisplayModes::GetCurrentDisplayMode(), (DisplayMode{1024, 768, 24, 60}));
    const Renderer::RendererSettings settings(320, 200);
    EXPECT_EQ(settings.colorBits, 24);
    EXPECT_EQ(settings.refreshRate, 60);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.stencilBits, 8);
    EXPECT_FALSE(settings.fullScreen);

    // With no desktop mode in the fake, the current mode is the default-constructed DisplayMode.
    scope.Fake().desktop.reset();
    EXPECT_EQ(DisplayModes::GetCurrentDisplayMode(), DisplayMode{});
}

TEST(DisplayModes, OffscreenDriversSingleModeOfNoSizeIsNeverTakenForFullScreen)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Only SDL's offscreen driver reports the single mode of zero size that this test relies on.
    if (!driver || std::strcmp(driver, "offscreen") != 0)
        GTEST_SKIP() << "the offscreen driver's mode list";
    const Core::SmartPointer<Renderer::Adapter> adapter(new Renderer::Adapter());
    ASSERT_EQ(adapter->GetDisplayModes().GetModes(), (std::vector<DisplayMode>{{0, 0, 0, 0}}));
    // A zero-size mode never satisfies a request, so the best mode is empty, and both the test and
    // the switch fail.
    EXPECT_EQ(adapter->GetDisplayModes().GetBestMode({800, 600, 24, 60}), DisplayMode{});
    adapter->SetRequestedDisplayMode({800, 600, 24, 60});
    EXPECT_FALSE(adapter->TestRequestedDisplayMode());
    EXPECT_FALSE(adapter->ChangeToFullScreen({800, 600, 24, 60}));
}

class AdapterWithFakeDisplay : public ::testing::Test
{
protected:
    explicit AdapterWithFakeDisplay(std::vector<DisplayMode> modes = StandardModes())
        : scope_(std::move(modes))
    {
    }

    // The method is const but returns a mutable fake, so tests can change the fake's desktop or
    // acceptsModes through it.
    RendererTest::FakeDisplayModeSource& Fake() const { return scope_.Fake(); }

    // Members are built in declaration order, so scope_ installs the fake before adapter_ is
    // constructed and reads its modes.
    DisplayModeSourceScope scope_;
    Core::SmartPointer<Renderer::Adapter> adapter_{new Renderer::Adapter()};
};

TEST_F(AdapterWithFakeDisplay, RequestedModeStartsAtTheDefault)
{
    // Until a mode is requested, the adapter holds 100 x 100, 16 bits, 60 Hz. The desktop mode is
    // the fake's.
    EXPECT_EQ(adapter_->GetRequestedDisplayMode(), (DisplayMode{100, 100, 16, 60}));
    EXPECT_EQ(adapter_->GetDesktopDisplayMode(), (DisplayMode{1024, 768, 24, 60}));
    EXPECT_FALSE(adapter_->IsFullScreen());
}

TEST_F(AdapterWithFakeDisplay, TestAndSwitchUseTheBestMode)
{
    // Request 800 x 500, 24 bits, 70 Hz. The height rises to 600, the depth to 32 and the rate to
    // 75, which gives the mode checked in tested and entered.
    adapter_->SetRequestedDisplayMode({800, 500, 24, 70});
    EXPECT_TRUE(adapter_->TestRequestedDisplayMode());
    ASSERT_EQ(Fake().tested.size(), 1u);
    EXPECT_EQ(Fake().tested[0], (DisplayMode{800, 600, 32, 75}));

    adapter_->SetFullScreen(true);
    // A repeated SetFullScreen(true) must not switch again, and a repeated SetFullScreen(false)
    // must not leave again.
    adapter_->SetFullScreen(true);
    EXPECT_TRUE(adapter_->IsFullScreen());
    ASSERT_EQ(Fake().entered.size(), 1u) << "switched once";
    EXPECT_EQ(Fake().entered[0], (DisplayMode{800, 600, 32, 75}));

    adapter_->SetFullScreen(false);
    adapter_->SetFullScreen(false);
    EXPECT_FALSE(adapter_->IsFullScreen());
    EXPECT_EQ(Fake().left, 1);
}

TEST_F(AdapterWithFakeDisplay, LeavingWhileWindowedCallsNothing)
{
    adapter_->SetFullScreen(false);
    EXPECT_EQ(Fake().left, 0);
    EXPECT_TRUE(Fake().entered.empty());
}

TEST_F(AdapterWithFakeDisplay, RefusedSwitchLeavesFullScreenInactive)
{
    // The fake refuses every mode, so the test fails and SetFullScreen(true) never calls enter.
    Fake().acceptsModes = false;
    adapter_->SetRequestedDisplayMode({800, 600, 32, 60});
    EXPECT_FALSE(adapter_->TestRequestedDisplayMode());
    adapter_->SetFullScreen(true);
    EXPECT_FALSE(adapter_->IsFullScreen());
    EXPECT_TRUE(Fake().entered.empty()) << "a failed test goes no further";
}

TEST_F(AdapterWithFakeDisplay, PixelFormatMatchesTheProbeOrIsAdded)
{
    ASSERT_EQ(adapter_->GetPixelFormats().size(), 1u);
    const Renderer::PixelFormatRequest probe = adapter_->GetPixelFormats()[0];
    // Pixel formats are numbered from 1. Index 0 and any index past the last one give null.
    EXPECT_EQ(probe.index, 1);
    EXPECT_EQ(probe.colorBits, 24);
    EXPECT_EQ(probe.alphaBits, 8);
    EXPECT_EQ(probe.depthBits, 24);
    EXPECT_EQ(probe.stencilBits, 8);
    EXPECT_EQ(probe.samples, 0);

    Renderer::PixelFormatRequest request;
    request.colorBits = 24;
    request.depthBits = 24;
    request.stencilBits = 8;
    // A request that matches the probe format returns its index and adds nothing to the list.
    EXPECT_EQ(adapter_->ChoosePixelFormat(request), 1);
    EXPECT_EQ(adapter_->GetPixelFormats().size(), 1u);

    request.samples = 4;
    request.sampleBuffers = true;
    // Asking for 4 samples matches nothing, so a second format is appended as index 2. The same
    // request then finds that format.
    EXPECT_EQ(adapter_->ChoosePixelFormat(request), 2);
    EXPECT_EQ(adapter_->ChoosePixelFormat(request), 2) << "the added format is found the next time";
    const Renderer::PixelFormatRequest* added = adapter_->GetPixelFormat(2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->samples, 4);
    EXPECT_EQ(added->alphaBits, 8) << "what the request leaves open comes from the probe";
    const PAL::GLAttributes attributes = Renderer::ToGLAttributes(*added);
    EXPECT_EQ(attributes, (PAL::GLAttributes{32, 24, 8, true, 4}));
    EXPECT_EQ(adapter_->GetPixelFormat(3), nullptr);
    EXPECT_EQ(adapter_->GetPixelFormat(0), nullptr);
}

class AdapterWithEmptyTable : public AdapterWithFakeDisplay
{
protected:
    // Passes an empty mode table to the base fixture, so the adapter has nothing to choose from.
    AdapterWithEmptyTable()
        : AdapterWithFakeDisplay({})
    {
    }
};

TEST_F(AdapterWithEmptyTable, NeitherTestsNorSwitches)
{
    adapter_->SetRequestedDisplayMode({800, 600, 32, 60});
    EXPECT_FALSE(adapter_->TestRequestedDisplayMode());
    EXPECT_FALSE(adapter_->ChangeToFullScreen({800, 600, 32, 60}));
    adapter_->SetFullScreen(true);
    EXPECT_FALSE(adapter_->IsFullScreen());
    // With no best mode, the fake is never asked to test or enter anything.
    EXPECT_TRUE(Fake().tested.empty());
    EXPECT_TRUE(Fake().entered.empty());
}

TEST(AdapterHolder, FirstHolderCreatesTheAdapterLaterOnesShareIt)
{
    // Releases the shared GL setup so that no holder or adapter instance is left from earlier
    // tests.
    KelTest::ReleaseGL();
    ASSERT_EQ(Renderer::AdapterHolder::GetUseCount(), 0);
    ASSERT_EQ(Renderer::Adapter::GetInstance().Get(), nullptr);
    {
        const Renderer::AdapterHolder first;
        const Renderer::AdapterHolder second;
        // Each live holder adds one to the use count, and every holder shares the one adapter
        // instance.
        EXPECT_EQ(Renderer::AdapterHolder::GetUseCount(), 2);
        EXPECT_NE(first.GetAdapter(), nullptr);
        EXPECT_EQ(first.GetAdapter(), second.GetAdapter());
        EXPECT_EQ(Renderer::Adapter::GetInstance().Get(), first.GetAdapter());
    }
    // Destroying the last holder brings the count back to 0 and clears the instance.
    EXPECT_EQ(Renderer::AdapterHolder::GetUseCount(), 0);
    EXPECT_EQ(Renderer::Adapter::GetInstance().Get(), nullptr);
}

} // namespace
