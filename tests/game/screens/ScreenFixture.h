#pragma once

#include "core/MemoryFile.h"
#include "framework/Game.h"
#include "framework/Sprite.h"
#include "framework/Text.h"
#include "framework/UpdateClock.h"
#include "game/app/MyLevelFactory.h"
#include "game/common/GameUtilities.h"
#include "game/common/NamedSounds.h"
#include "tests/game/screens/SoundRecordingTest.h"
#include "tests/support/DunehopFixture.h"
#include "tests/support/ScreenTestContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KelTest {

inline constexpr float kScreenDt = Kelvane::UpdateClock::kUpdateTime;

inline std::string BufferBytes(const Core::MemoryFile& written)
{
    const Core::ByteBuffer& buffer = written.GetBuffer();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::size_t>(buffer.GetSize()));
}

// A game whose rows 0, 1 and 12 hold the screens' test content and every
// other row nothing, started at one of them and built by a first step; the
// sounds' actions recorded. Update k is the screen level's k-th update, run
// by the k-th Step() after the start.
class ScreenTest : public SoundRecordingTest<DunehopTest>
{
protected:
    // prepare runs before the first step: files, settings, held input.
    void StartScreen(unsigned index, std::set<std::string> without = {},
                     const std::function<void(GameHarness&)>& prepare = {})
    {
        StartAtLevel(index);
        for (unsigned row = 0; row < MyLevelFactory::kLevelsCount; ++row)
            Factory().SetContentBuilder(row, [](MyLevelFactory&, unsigned) {});
        for (unsigned row : {kSplashIndex, kMenuIndex, kEndgameIndex})
            Factory().SetContentBuilder(row, ScreenContent(without));
        WriteScreenFiles(Harness());
        RecordSounds();
        // The mouse takes part once its cursor has rested inside the window.
        Harness().MoveMouse(5, 5);
        if (prepare)
            prepare(Harness());
        Harness().Step();
    }

    template <class Level>
    Level& Screen() const
    {
        auto* level = dynamic_cast<Level*>(Game().GetCurrentLevel());
        EXPECT_NE(level, nullptr);
        return *level;
    }
    template <class Level>
    std::string State() const
    {
        return Screen<Level>().GetMachine().GetCurrentStateName();
    }
    // Steps until the screen's machine is in state, at most limit; how many ran, -1 when it never got there.
    template <class Level>
    int StepsUntil(const std::string& state, int limit = 3000)
    {
        for (int steps = 1; steps <= limit; ++steps) {
            Harness().Step();
            if (State<Level>() == state)
                return steps;
        }
        return -1;
    }
    void TapStep(int key)
    {
        Harness().Tap(key);
        Harness().Step();
    }
    // Window pixels of a world point of the menu's centred 800 x 600 view.
    void MoveTo(const Math::Vector2D& world)
    {
        Harness().MoveMouse(static_cast<int>(world.x) + 400, static_cast<int>(world.y) + 300);
    }

    static Kelvane::Sprite* Sprite(const std::string& name) { return FindObjectByName<Kelvane::Sprite>(name); }
    static Kelvane::Text* Text(const std::string& name) { return FindObjectByName<Kelvane::Text>(name); }

    // The screen's machine as a stream writes it: its states, its state and its timers.
    template <class Level>
    std::string MachineBytes() const
    {
        const Core::SmartPointer<Core::Object> copy = Screen<Level>().GetMachine().Clone();
        Core::MemoryFile file;
        copy->Write(file);
        return BufferBytes(file);
    }
    // A save of the running screen, full of its content, loaded back by the
    // game: the screen goes on from where it was saved, its machine in the
    // same state with the same timers, with every object of its content.
    template <class Level>
    void ExpectSavedScreenLoads()
    {
        Game().Save("screen");
        // Saved before this frame's update.
        Harness().Step();
        const std::string state = State<Level>();
        const std::string machine = MachineBytes<Level>();
        const std::size_t objects = ObjectCount();
        Game().Load("screen");
        Harness().Step();
        EXPECT_EQ(State<Level>(), state);
        EXPECT_EQ(MachineBytes<Level>(), machine);
        EXPECT_EQ(ObjectCount(), objects);
    }
    std::size_t ObjectCount() const
    {
        std::vector<Kelvane::GameObject*> objects;
        Game().GetCurrentLevel()->GetAllGameObjects(objects);
        return objects.size();
    }
};

// A screen's machine after some updates outside any level content, written
// with the level and read into a new screen: the same state and times.
template <class Level>
void ExpectMachineRoundTrip(int updates)
{
    Level level;
    for (int i = 0; i < updates; ++i)
        level.Update(kScreenDt);
    Core::MemoryFile file;
    level.Write(file);
    Level read;
    read.Read(file);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetBytesLeft(), 0);
    EXPECT_EQ(read.GetMachine().GetCurrentStateName(), level.GetMachine().GetCurrentStateName());
    Core::MemoryFile again;
    read.Write(again);
    Core::MemoryFile first;
    level.Write(first);
    EXPECT_EQ(BufferBytes(again), BufferBytes(first));
}

} // namespace KelTest
