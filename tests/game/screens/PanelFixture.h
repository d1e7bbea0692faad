#pragma once

#include "framework/Game.h"
#include "game/app/MyLevelFactory.h"
#include "game/common/GameUtilities.h"
#include "game/common/MountedSpriteClass.h"
#include "game/common/MountedTextClass.h"
#include "game/common/NamedSounds.h"
#include "gui/HUD.h"
#include "platform/EngineKeyTable.h"
#include "tests/game/screens/SoundRecordingTest.h"
#include "tests/support/RaceTestContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace KelTest {

inline constexpr float kPanelDt = kDt;

// A cursor position (client pixels from the bottom left) and the item whose
// hover box holds it, -1 for none; both panels' buttons at rest.
struct HoverCase
{
    int x;
    int y;
    int item;
};
inline constexpr HoverCase kTwoButtonHover[] = {
    {400, 250, 0}, {400, 218, 0}, {400, 283, 0}, {400, 160, 1},
    {275, 250, -1}, {525, 250, -1}, {400, 284, -1}, {400, 153, -1},
};

// A race row with the panel objects, every other level empty so a level
// change the panel requests builds fast; the sounds' actions recorded. The
// row's level is a plain one, so the test's panel is the only one reading
// the keys and moving the objects.
class PanelTest : public SoundRecordingTest<RaceTest>
{
protected:
    void StartPanelRace(unsigned index = 2, MyLevelFactory::ContentBuilder content = BuildRaceContent)
    {
        StartRace(index, std::move(content));
        Factory().SetLevelCreator(index, []() -> Kelvane::Level* { return new Kelvane::Level(); });
        for (unsigned other = 0; other < MyLevelFactory::kLevelsCount; ++other) {
            if (other != index)
                Factory().SetContentBuilder(other, [](MyLevelFactory&, unsigned) {});
        }
        Fixture().WriteMusic();
        Harness().Step(2);
        RecordSounds();
    }

    // One game pass (the input read), then frames updates of the panel: the
    // input of that pass holds for all of them, and the game's own frames,
    // which the panels never read, are not drawn again.
    template <class Panel>
    void Frame(Panel& panel, int frames = 1)
    {
        Harness().Step();
        for (int i = 0; i < frames; ++i)
            panel.Update(kPanelDt);
    }
    // A key down for the next frame only.
    template <class Panel>
    void TapFrame(Panel& panel, int key)
    {
        Harness().Tap(key);
        Frame(panel);
    }
    // The key tapped count times, each tap followed by a frame without it so
    // the next goes down again.
    template <class Panel>
    void Taps(Panel& panel, int key, int count)
    {
        for (int i = 0; i < count; ++i) {
            TapFrame(panel, key);
            Frame(panel);
        }
    }
    template <class Panel>
    void MoveFrame(Panel& panel, int x, int y)
    {
        Harness().MoveMouse(x, y);
        Frame(panel);
    }
    template <class Panel>
    void ClickFrame(Panel& panel)
    {
        Harness().Click(MouseButton::kLeft);
        Frame(panel);
    }
    // Updates, after one quiet game pass, until the panel's machine is in
    // state, at most limit.
    template <class Panel>
    int FramesUntil(Panel& panel, const std::string& state, int limit = 200)
    {
        Harness().Step();
        for (int frames = 1; frames <= limit; ++frames) {
            panel.Update(kPanelDt);
            if (panel.GetMachine().GetCurrentStateName() == state)
                return frames;
        }
        return -1;
    }

    static MountedSpriteClass* Sprite(const std::string& name) { return FindObjectByName<MountedSpriteClass>(name); }
    static MountedTextClass* Text(const std::string& name) { return FindObjectByName<MountedTextClass>(name); }
    static Math::Vector2D Offset(const std::string& name)
    {
        if (const MountedSpriteClass* sprite = Sprite(name))
            return sprite->GetMountOffset();
        return Text(name)->GetMountOffset();
    }
    // Of the panel sprite or text of that name (a sound may share it).
    static float Opacity(const std::string& name)
    {
        if (const MountedSpriteClass* sprite = Sprite(name))
            return sprite->GetOpacity();
        return Text(name)->GetOpacity();
    }
    static bool Exists(const std::string& name) { return Sprite(name) || Text(name); }
    static bool CursorShown() { return GUI::HUD::GetInstance()->IsCursorVisible(); }

    // Each case of table from the other button chosen (by keys), its
    // cursor position reached by a move: the button it names is chosen with
    // one "selection" sound, and outside both nothing changes.
    template <class Panel, std::size_t N>
    void ExpectHover(Panel& panel, const HoverCase (&table)[N])
    {
        for (const HoverCase& c : table) {
            const int start = c.item == 0 ? 1 : 0;
            TapFrame(panel, start == 1 ? Input::EngineKey::kDown : Input::EngineKey::kUp);
            ASSERT_EQ(panel.GetMenu().GetSelection(), start);
            const int before = Restarts("selection");
            MoveFrame(panel, c.x, c.y);
            EXPECT_EQ(panel.GetMenu().GetSelection(), c.item < 0 ? start : c.item) << c.x << "," << c.y;
            EXPECT_EQ(Restarts("selection") - before, c.item < 0 ? 0 : 1) << c.x << "," << c.y;
        }
    }
};

} // namespace KelTest
