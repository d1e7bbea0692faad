/*
 * Runs the track clear, track fail and pause panels in a race row whose panel objects are partly
 * or wholly missing. Each panel must still finish its choices. StartWithout builds the race
 * content without the named objects and checks that they are absent. The test then drives each
 * panel with keys, a pointer and waits, and checks the level each panel requests or that the pause
 * panel closes.
 */
#include "framework/Layer.h"
#include "game/screens/TrackClearClass.h"
#include "game/screens/TrackFailClass.h"
#include "game/screens/TrackPauseClass.h"
#include "tests/game/screens/PanelFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using Input::EngineKey::kDown;
using Input::EngineKey::kEnter;
using Input::EngineKey::kEscape;


class MissingContent : public KelTest::PanelTest
{
protected:
    // Every panel object but the background and the texts, or all of them.
    static std::set<std::string> Cases(int which)
    {
        // Case 0 removes the named objects and leaves the background and the texts. Any other case
        // removes every sprite and text listed in the panel tables.
        if (which == 0)
            return {"selector", "retry", "nextlevel", "mainMenu", "resume", "yes", "fullscreen", "cross1", "cross2",
                    "paused", "restarting", "confirm", "goldMedal"};
        std::set<std::string> all;
        for (const KelTest::PanelPiece& piece : KelTest::kPanelSprites)
            all.insert(piece.name);
        for (const KelTest::PanelPiece& piece : KelTest::kPanelTexts)
            all.insert(piece.name);
        return all;
    }
    // A race without sounds and without these panel objects.
    void StartWithout(const std::set<std::string>& missing)
    {
        StartPanelRace(2, [missing](MyLevelFactory& factory, unsigned index) {
            Kelvane::Layer& layer = *factory.GetLayer1();
            KelTest::AddRaceCar(layer);
            KelTest::AddRaceDisplay(layer);
            KelTest::AddRacePanels(layer, missing);
            factory.LoadLevelCollision(index, 1);
        });
        // Fails early if any object left out of the content was built anyway.
        for (const std::string& name : missing)
            ASSERT_EQ(FindObjectByName<Kelvane::GameObject>(name), nullptr) << name;
    }
    // Frames, then the key tapped.
    template <class Panel>
    void WaitAndTap(Panel& panel, int frames, int key)
    {
        Frame(panel, frames);
        Taps(panel, key, 1);
    }
};

TEST_F(MissingContent, EveryPanelRunsWithoutTheObjectsAndSoundsItLacks)
{
    for (int which = 0; which < 2; ++which) {
        StartWithout(Cases(which));
        TrackClearClass clear;
        clear.Initialize();
        clear.Show(1, true, 1000.0f);
        WaitAndTap(clear, 70, kDown);
        Harness().MoveMouse(400, 250);
        // The click lands at (400, 250), which the hover table gives to item 0.
        Harness().Click(KelTest::MouseButton::kLeft);
        Frame(clear, 2);
        TapFrame(clear, kEnter);
        // The clear panel is expected to request race row 2.
        EXPECT_EQ(RequestedLevel(), 2) << which;

        StartWithout(Cases(which));
        TrackFailClass fail;
        fail.Initialize();
        fail.Show(true, 1000.0f);
        WaitAndTap(fail, 70, kDown);
        TapFrame(fail, kEnter);
        EXPECT_EQ(RequestedLevel(), 1) << which;

        StartWithout(Cases(which));
        TrackPauseClass pause;
        pause.Initialize();
        // The pause panel's path: Down twice and Enter opens options. Both switches are toggled,
        // then cancel returns to SELECTION. The next choice with Escape leads to resuming.
        pause.Open();
        Frame(pause, 40);
        Taps(pause, kDown, 2);
        WaitAndTap(pause, 1, kEnter);
        // The options page: both switches, then cancel.
        WaitAndTap(pause, 40, kEnter);
        Taps(pause, kDown, 1);
        WaitAndTap(pause, 1, kEnter);
        Taps(pause, kDown, 1);
        WaitAndTap(pause, 1, kEnter);
        Frame(pause, 45);
        EXPECT_EQ(pause.GetMachine().GetCurrentStateName(), "SELECTION") << which;
        Taps(pause, kDown, 1);
        WaitAndTap(pause, 1, kEnter);
        WaitAndTap(pause, 40, kEscape);
        bool resumed = false;
        Harness().Step();
        // Update returns true on the frame the pause panel resumes, so the loop stops there.
        for (int frame = 0; frame < 40 && !resumed; ++frame)
            resumed = pause.Update(KelTest::kPanelDt);
        EXPECT_TRUE(resumed) << which;
        EXPECT_FALSE(pause.IsOpen()) << which;
    }
}

} // namespace
