/*
 * Checks Input::Mouse through a ScriptedInputSource, which scripts cursor moves, button changes
 * and a client area at screen (100, 50) of 800x600, and records cursor moves and cursor-show
 * calls. Positions are client pixels with y counted up from the bottom and clamped to the area,
 * and buttons 0 to 2 carry pressed, triggered, down and up edges. A mouse from CreateMouse reads
 * the source, while one from CreateNetworkMouse only takes 28-byte records from a peer and leaves
 * the source alone. Further cases cover RepeatUpdate, Reset's wait, replay records and the script
 * binding table.
 */
#include "platform/Mouse.h"

#include "core/ScriptBinding.h"
#include "platform/MouseImp.h"
#include "platform/Window.h"
#include "tests/support/HexBytes.h"
#include "tests/support/LuaTestState.h"
#include "tests/support/ScriptedInputSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using Input::KeyRecord;
using KelTest::HexBytes;

// The record of a mouse that found the cursor moved to screen (110, 60) and
// the left button newly down, in an 800x600 client area at (100, 50).
const std::vector<std::uint8_t> kLeftClickRecord =
    HexBytes("01 01 01 01 00" "00 00 00 00 00" "00 00 00 00 00" "00" "0A 00 00 00" "4D 02 00 00" "01 01 01 00");

// Seeds -1 so that a GetPosition which writes nothing would show in the result.
std::pair<int, int> PositionOf(const Input::Mouse& mouse)
{
    int x = -1;
    int y = -1;
    mouse.GetPosition(&x, &y);
    return {x, y};
}

std::vector<std::uint8_t> RecordOf(Input::Mouse& mouse)
{
    const std::uint8_t* record = nullptr;
    int byteCount = -1;
    mouse.MakeNetworkRecord(&record, &byteCount);
    // A mouse with nothing to send must give a null record with zero bytes; the helper then yields
    // an empty vector.
    if (!record) {
        EXPECT_EQ(byteCount, 0);
        return {};
    }
    return {record, record + byteCount};
}

class MouseTest : public ::testing::Test
{
protected:
    MouseTest()
    {
        // The base for every mapping below: client x is screen x minus 100, and client y is 599
        // minus (screen y minus 50).
        source_.Install();
        source_.SetClientArea({100, 50, 800, 600});
    }

    // A local mouse on the window, its first wait over, the cursor at screen
    // (x, y).
    Core::SmartPointer<Input::Mouse> ReadyMouse(int x = 500, int y = 300)
    {
        source_.SetCursor(x, y);
        Core::SmartPointer<Input::Mouse> mouse = Input::CreateMouse();
        mouse->SetWindow(&window_);
        // A fresh mouse waits, as after Reset, for an unmoved cursor with no button. These two
        // updates get past that wait, so a test's first update reports normally.
        mouse->Update();
        mouse->Update();
        return mouse;
    }

    PAL::Window window_{800, 600};
    Input::ScriptedInputSource source_;
};

TEST_F(MouseTest, PositionsAreClientPixelsFromTheBottomClamped)
{
    // Worked: screen (99, 300) gives x 99 - 100 = -1, clamped to 0, and y 599 - 250 = 349. Screen
    // (90, 40) gives y 599 + 10 = 609, clamped to 599. The INT_MIN and INT_MAX rows expect
    // clamping with no wrap.
    const struct
    {
        int screenX;
        int screenY;
        int x;
        int y;
        bool inWindow;
    } cases[] = {
        {100, 50, 0, 599, true},   {899, 649, 799, 0, true},  {100, 649, 0, 0, true},   {90, 40, 0, 599, false},
        {950, 700, 799, 0, false}, {900, 649, 799, 0, false}, {899, 650, 799, 0, false}, {99, 300, 0, 349, false},
        {INT_MIN, INT_MAX, 0, 0, false}, {INT_MAX, INT_MIN, 799, 599, false},
    };
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    for (const auto& c : cases) {
        source_.SetCursor(c.screenX, c.screenY);
        mouse->Update();
        const std::string where = std::to_string(c.screenX) + ", " + std::to_string(c.screenY);
        EXPECT_EQ(PositionOf(*mouse), std::make_pair(c.x, c.y)) << where;
        // The vector form carries the same clamped pixels as floats.
        EXPECT_EQ(mouse->GetPosition(), Math::Vector2D(static_cast<float>(c.x), static_cast<float>(c.y))) << where;
        EXPECT_EQ(mouse->GetPositionX(), c.x) << where;
        EXPECT_EQ(mouse->GetPositionY(), c.y) << where;
        EXPECT_EQ(mouse->IsInWindow(), c.inWindow) << where;
    }
}

TEST_F(MouseTest, WithoutAWindowThereIsNoPosition)
{
    source_.SetCursor(300, 200);
    Core::SmartPointer<Input::Mouse> mouse = Input::CreateMouse();
    mouse->Update();
    EXPECT_EQ(mouse->GetWindow(), nullptr);
    // Without a window the position reads (0, 0) wherever the cursor is, and SetPosition sends no
    // move to the source.
    EXPECT_EQ(PositionOf(*mouse), std::make_pair(0, 0));
    EXPECT_FALSE(mouse->IsInWindow());
    mouse->SetPosition(10, 10);
    EXPECT_TRUE(source_.GetCursorMoves().empty());
}

TEST_F(MouseTest, SetPositionMovesTheCursorAndTakesItAtOnce)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    EXPECT_EQ(mouse->GetWindow(), &window_);
    // Client (0, 0) is the bottom left: screen x is 100 + 0 = 100 and y is 50 + 599 = 649. The
    // mouse takes the new position without waiting for an Update.
    mouse->SetPosition(0, 0);
    ASSERT_EQ(source_.GetCursorMoves().size(), 1u);
    EXPECT_EQ(source_.GetCursorMoves()[0].x, 100);
    EXPECT_EQ(source_.GetCursorMoves()[0].y, 649);
    EXPECT_EQ(PositionOf(*mouse), std::make_pair(0, 0));
    EXPECT_TRUE(mouse->IsInWindow());
}

TEST_F(MouseTest, ResetWaitsForAStillCursorWithNoButton)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    source_.SetButton(0, true);
    mouse->Update();
    ASSERT_TRUE(mouse->IsPressed(0));
    // Reset clears the held button at once, and GetReplayRecord reports nothing until the wait
    // ends.
    mouse->Reset();
    EXPECT_FALSE(mouse->IsPressed(0));
    Input::Mouse::ReplayRecord record;
    std::vector<std::uint8_t> buttons;
    std::vector<KeyRecord> records;
    EXPECT_FALSE(mouse->GetReplayRecord(&record, &buttons, &records));

    // Held button: nothing changes.
    mouse->Update();
    EXPECT_FALSE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->GetReplayRecord(&record, &buttons, &records));

    // Moving cursor: still waiting, so not reported as moved.
    source_.SetButton(0, false);
    source_.SetCursor(520, 310);
    mouse->Update();
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_FALSE(mouse->IsUp(0));

    // Unmoved with no button: this update proceeds, the next sees the press.
    mouse->Update();
    EXPECT_FALSE(mouse->IsMoved());
    source_.SetButton(0, true);
    mouse->Update();
    EXPECT_TRUE(mouse->IsTriggered(0));
}

TEST_F(MouseTest, AClickBetweenTwoUpdatesIsSeenAtTheNextOnce)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    // The source remembers the press even though the button is up again by the time of the update.
    source_.SetButton(2, true);
    source_.SetButton(2, false);
    mouse->Update();
    EXPECT_TRUE(mouse->IsPressed(2));
    EXPECT_TRUE(mouse->IsTriggered(2));
    EXPECT_FALSE(mouse->IsTriggered(0));
    mouse->Update();
    EXPECT_FALSE(mouse->IsTriggered(2));
    EXPECT_TRUE(mouse->IsUp(2));

    // The second press of a double click made within one update.
    source_.SetButton(0, true);
    mouse->Update();
    // Release and press within one update: the next update reports both the new trigger and the
    // release.
    source_.SetButton(0, false);
    source_.SetButton(0, true);
    mouse->Update();
    EXPECT_TRUE(mouse->IsTriggered(0));
    EXPECT_TRUE(mouse->IsUp(0));
    mouse->Update();
    EXPECT_FALSE(mouse->IsTriggered(0));
    EXPECT_TRUE(mouse->IsPressed(0));
}

TEST_F(MouseTest, ButtonsFollowTheEdgeRulesAndOnlyThree)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    for (int button = 0; button < 3; ++button)
        source_.SetButton(button, true);
    mouse->Update();
    for (int button = 0; button < 3; ++button) {
        EXPECT_TRUE(mouse->IsPressed(button)) << button;
        EXPECT_TRUE(mouse->IsTriggered(button)) << button;
        EXPECT_TRUE(mouse->IsDown(button)) << button;
    }
    // Indices outside 0 to 2, INT_MAX included, answer false for every edge query.
    for (int button : {-1, 3, INT_MAX}) {
        EXPECT_FALSE(mouse->IsPressed(button)) << button;
        EXPECT_FALSE(mouse->IsTriggered(button)) << button;
        EXPECT_FALSE(mouse->IsDown(button)) << button;
        EXPECT_FALSE(mouse->IsUp(button)) << button;
    }
    // On a second update with all buttons still held, pressed stays and triggered drops. Up then
    // shows for exactly one update after the release.
    mouse->Update();
    EXPECT_TRUE(mouse->IsPressed(1));
    EXPECT_FALSE(mouse->IsTriggered(1));
    source_.SetButton(1, false);
    mouse->Update();
    EXPECT_TRUE(mouse->IsUp(1));
    EXPECT_FALSE(mouse->IsPressed(1));
    mouse->Update();
    EXPECT_FALSE(mouse->IsUp(1));
}

// Another update of the same drawn frame keeps the position and buttons the
// last update found: a move, a press or a release shows once.
TEST_F(MouseTest, RepeatedUpdateHoldsWhatTheLastUpdateFound)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    source_.SetButton(0, true);
    source_.SetCursor(520, 310);
    mouse->Update();
    ASSERT_TRUE(mouse->IsMoved());
    const std::pair<int, int> position = PositionOf(*mouse);
    source_.SetButton(0, false);
    source_.SetCursor(600, 400);
    // RepeatUpdate ignores the source's new cursor and button, keeps the state the last Update
    // found and clears the edges, so a move or a press is not reported twice.
    mouse->RepeatUpdate();
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_EQ(PositionOf(*mouse), position);
    EXPECT_TRUE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsTriggered(0));
    mouse->Update();
    EXPECT_TRUE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsUp(0));
    mouse->RepeatUpdate();
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_FALSE(mouse->IsUp(0));
}

TEST_F(MouseTest, ShowingDrivesTheCursorToTheRequestedState)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse();
    // Each call reaches the source, repeated ones included, as the recorded call list shows.
    mouse->ShowCursor(false);
    mouse->ShowCursor(false);
    EXPECT_FALSE(mouse->IsCursorVisible());
    mouse->ShowCursor(true);
    EXPECT_TRUE(mouse->IsCursorVisible());
    EXPECT_EQ(source_.GetShowCursorCalls(), (std::vector<bool>{false, false, true}));
}

TEST_F(MouseTest, NetworkRecordCarriesButtonsPositionAndFlags)
{
    // Starts at the area's top-left corner, so the click below moves the cursor to screen (110,
    // 60), which is client (10, 589).
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse(100, 50);
    source_.SetCursor(110, 60);
    source_.SetButton(0, true);
    mouse->Update();
    EXPECT_EQ(RecordOf(*mouse), kLeftClickRecord);

    Core::SmartPointer<Input::Mouse> remote = Input::CreateNetworkMouse();
    remote->ApplyNetworkRecord(kLeftClickRecord.data(), static_cast<int>(kLeftClickRecord.size()));
    EXPECT_EQ(PositionOf(*remote), std::make_pair(10, 589));
    EXPECT_TRUE(remote->IsInWindow());
    EXPECT_TRUE(remote->IsCursorVisible());
    EXPECT_TRUE(remote->IsMoved());
    EXPECT_TRUE(remote->IsPressed(0));
    EXPECT_TRUE(remote->IsTriggered(0));
    EXPECT_FALSE(remote->IsPressed(2));
    // Only a local mouse builds records; a remote one gives none.
    EXPECT_TRUE(RecordOf(*remote).empty());

    // The reserved bytes are not taken from a peer.
    std::vector<std::uint8_t> withReserved = kLeftClickRecord;
    withReserved[15] = 0xEE;
    withReserved[27] = 0xEE;
    remote->ApplyNetworkRecord(withReserved.data(), static_cast<int>(withReserved.size()));
    EXPECT_EQ(PositionOf(*remote), std::make_pair(10, 589));
}

TEST_F(MouseTest, NetworkRecordsOfTheWrongSizeOrForALocalMouseChangeNothing)
{
    Core::SmartPointer<Input::Mouse> remote = Input::CreateNetworkMouse();
    // A record one byte short, one byte long, or with null data is rejected whole, so the remote
    // mouse keeps its zero state.
    remote->ApplyNetworkRecord(kLeftClickRecord.data(), 27);
    remote->ApplyNetworkRecord(kLeftClickRecord.data(), 29);
    remote->ApplyNetworkRecord(nullptr, 28);
    EXPECT_EQ(PositionOf(*remote), std::make_pair(0, 0));
    EXPECT_FALSE(remote->IsInWindow());
    EXPECT_FALSE(remote->IsPressed(0));
    EXPECT_FALSE(remote->IsMoved());

    Core::SmartPointer<Input::Mouse> local = ReadyMouse(600, 400);
    // A local mouse ignores peer records. It keeps screen (600, 400), which is client (500, 599 -
    // 350 = 249), with no press and no move.
    local->ApplyNetworkRecord(kLeftClickRecord.data(), static_cast<int>(kLeftClickRecord.size()));
    EXPECT_EQ(PositionOf(*local), std::make_pair(500, 249));
    EXPECT_FALSE(local->IsPressed(0));
    EXPECT_FALSE(local->IsMoved());
}

TEST_F(MouseTest, RemoteMouseLeavesTheSourceAlone)
{
    Core::SmartPointer<Input::Mouse> remote = Input::CreateNetworkMouse();
    // A remote mouse takes no window, so GetWindow stays null.
    remote->SetWindow(&window_);
    EXPECT_EQ(remote->GetWindow(), nullptr);
    // Hiding changes the remote mouse's own visible flag but sends nothing to the source.
    remote->ShowCursor(false);
    EXPECT_TRUE(source_.GetShowCursorCalls().empty());
    EXPECT_FALSE(remote->IsCursorVisible());

    source_.SetCursor(300, 300);
    source_.SetButton(0, true);
    remote->Update();
    remote->Update();
    remote->Reset();
    remote->SetPosition(5, 5);
    EXPECT_FALSE(remote->IsPressed(0));
    EXPECT_FALSE(remote->IsMoved());
    EXPECT_EQ(PositionOf(*remote), std::make_pair(0, 0));
    EXPECT_TRUE(source_.GetCursorMoves().empty());
}

TEST_F(MouseTest, ReplayRecordTellsWhetherAnythingHappened)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse(500, 300);
    Input::Mouse::ReplayRecord record;
    // Seeded with 9 so the test can see whether GetReplayRecord writes the lists.
    std::vector<std::uint8_t> buttons{9};
    std::vector<KeyRecord> records{KeyRecord{9, 9, 9, 9, 9}};

    mouse->Update();
    // Nothing changed, so it returns false and leaves the button list as it was.
    EXPECT_FALSE(mouse->GetReplayRecord(&record, &buttons, &records));
    EXPECT_EQ(buttons, std::vector<std::uint8_t>{9});

    source_.SetCursor(510, 320);
    mouse->Update();
    EXPECT_TRUE(mouse->GetReplayRecord(&record, &buttons, &records));
    // The expected previous and current fields are both the screen point of the cursor after this
    // move.
    EXPECT_EQ(record.previousX, 510);
    EXPECT_EQ(record.previousY, 320);
    EXPECT_TRUE(record.moved);
    EXPECT_EQ(record.x, 510);
    EXPECT_EQ(record.y, 320);
    // Only a move happened, so the button list is not rewritten.
    EXPECT_EQ(buttons, std::vector<std::uint8_t>{9});

    source_.SetButton(2, true);
    mouse->Update();
    EXPECT_TRUE(mouse->GetReplayRecord(&record, &buttons, &records));
    EXPECT_FALSE(record.moved);
    // In this case the list holds the index of the changed button, and records holds one KeyRecord
    // for it.
    EXPECT_EQ(buttons, std::vector<std::uint8_t>{2});
    EXPECT_EQ(records, (std::vector<KeyRecord>{KeyRecord{1, 1, 1, 1, 0}}));
}

TEST_F(MouseTest, ReplayRecordSetsCursorMovedAndListedButtons)
{
    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse(500, 300);
    source_.SetButton(1, true);
    mouse->Update();

    const Input::Mouse::ReplayRecord record{1, 2, false, 110, 60};
    const std::vector<std::uint8_t> buttons{0, 5, 2};
    const KeyRecord held{1, 0, 1, 0, 0};
    const KeyRecord released{0, 0, 0, 0, 1};
    const std::vector<KeyRecord> records{held, held, released};
    mouse->SetFromReplayRecord(record, buttons, records);
    // Screen (110, 60) from the record becomes client (10, 589). Moved follows from the position
    // change, even though the record's moved flag is false.
    EXPECT_EQ(PositionOf(*mouse), std::make_pair(10, 589));
    EXPECT_TRUE(mouse->IsMoved());
    // Button 0 takes the first held record and button 2 takes the release. Index 5 is out of range
    // and ignored. Button 1 was held before but is not listed, so it ends up not pressed.
    EXPECT_TRUE(mouse->IsPressed(0));
    EXPECT_FALSE(mouse->IsPressed(1));
    EXPECT_TRUE(mouse->IsUp(2));

    // The same position again is no move; lists go as far as the shorter.
    mouse->SetFromReplayRecord(record, std::vector<std::uint8_t>{2, 0}, std::vector<KeyRecord>{held});
    EXPECT_FALSE(mouse->IsMoved());
    EXPECT_TRUE(mouse->IsPressed(2));
    // Button 0 is in the list but past the single record, so it is cleared like an unlisted
    // button.
    EXPECT_FALSE(mouse->IsPressed(0));
}

TEST_F(MouseTest, OnlyTheLocalMouseIsProcessWideAndOnlyWhileItLives)
{
    EXPECT_EQ(Input::GetMouse(), nullptr);
    {
        Core::SmartPointer<Input::Mouse> mouse = Input::CreateMouse();
        // Creating the local mouse fills the process-wide slot. A network mouse never replaces it,
        // and the slot empties when the local mouse is released.
        EXPECT_EQ(Input::GetMouse(), mouse.Get());
        Core::SmartPointer<Input::Mouse> remote = Input::CreateNetworkMouse();
        EXPECT_EQ(Input::GetMouse(), mouse.Get());
    }
    EXPECT_EQ(Input::GetMouse(), nullptr);
    Core::SmartPointer<Input::Mouse> remote = Input::CreateNetworkMouse();
    EXPECT_EQ(Input::GetMouse(), nullptr);
}

TEST_F(MouseTest, ScriptTableAnswersPositionsAndButtons)
{
    const Core::Script::BindingTable& table = Input::MouseImp::GetScriptTable();
    EXPECT_STREQ(table.className, "MouseImp");
    EXPECT_EQ(table.methods.size(), 10u);
    EXPECT_TRUE(Core::Script::AuditTable(table).empty());

    Core::SmartPointer<Input::Mouse> mouse = ReadyMouse(110, 60);
    source_.SetButton(0, true);
    mouse->Update();
    KelTest::LuaTestState state;
    // GetPosition in script builds its result with the global CreatePoint; the made field shows
    // that this stub built it.
    ASSERT_EQ(state.Run("function CreatePoint() return {className = 'Point2D', made = true} end"), "");
    mouse->PushToScript(state.Get());
    lua_setglobal(state.Get(), "mouse");
    // IsMoved is false because ReadyMouse already put the cursor at (110, 60). IsPressed with no
    // argument returns no values.
    EXPECT_EQ(state.Run("local p = mouse:GetPosition()"
                        "assert(p.made and p.X == 10 and p.Y == 589)"
                        "assert(mouse:GetPositionX() == 10 and mouse:GetPositionY() == 589)"
                        "assert(mouse:IsInWindow() == true and mouse:IsMoved() == false)"
                        "assert(mouse:IsPressed(0) == true and mouse:IsTriggered(0) == true)"
                        "assert(mouse:IsDown(0) == true and mouse:IsUp(0) == false)"
                        "assert(mouse:IsPressed(3) == false)"
                        "assert(select('#', mouse:IsPressed()) == 0)"
                        "assert(mouse:IsCursorVisible() == true)"),
              "");
}

} // namespace
