/*
 * Checks the HUD's stream format by saving a live HUD, editing the bytes and loading them back.
 * Saved captures the HUD through a Core::MemoryFile. Load feeds back any prefix of those bytes and
 * reports the stream's failure flag. LastWarp reads the last cursor move recorded by the fixture's
 * platform source. The tests rely on the stream ending with the mouse position as two floats, so
 * its last eight bytes can be patched in place; other cases cover truncation, unexpected objects,
 * stored names that climb out of their folder, and a cursor manager written and read as one
 * object.
 */
#include "core/MemoryFile.h"
#include "gui/HUD.h"
#include "gui/ResourcePaths.h"
#include "tests/gui/GuiEnvironment.h"
#include "tests/support/ByteEdits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace GuiTest {
namespace {

using KelTest::PutFloat;

// A stored string: its 32-bit length, then its bytes.
std::vector<std::uint8_t> StoredString(const std::string& text)
{
    const auto length = static_cast<std::uint32_t>(text.size());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(4 + text.size());
    // Low byte first, so "abc" yields 03 00 00 00 and then the three characters.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

class HudStreamTest : public HudTest
{
protected:
    // The HUD's whole saved stream as raw bytes, taken fresh on each call so earlier changes to
    // the HUD are included.
    std::vector<std::uint8_t> Saved()
    {
        Core::MemoryFile file;
        hud_->Save(file);
        return FileBytes(file);
    }

    // Loads the bytes into the HUD; whether the stream failed.
    bool Load(const std::vector<std::uint8_t>& bytes, std::size_t count)
    {
        // Only the first count bytes are exposed, which lets a test replay every truncated prefix
        // of a valid stream.
        Core::MemoryFile in(bytes.data(), static_cast<int>(count));
        hud_->Load(in);
        return in.HasFailed();
    }

    PAL::ScreenPoint LastWarp() const
    {
        const std::vector<PAL::ScreenPoint>& moves = Source().GetCursorMoves();
        // (-1, -1) when nothing warped, a point no in-window expectation matches, so a missing
        // warp fails the checks.
        return moves.empty() ? PAL::ScreenPoint{-1, -1} : moves.back();
    }
};

// Every piece of state set here differs from what Clear and Reset leave, so each expectation after
// the load can pass only if the stream carried it.
TEST_F(HudStreamTest, SaveClearLoadRestoresTheState)
{
    Frame();
    hud_->SetCursorVisible(false);
    hud_->NextDepth();
    // Two calls leave the depth counter at 2, which is checked after the load.
    hud_->NextDepth();
    GUI::Graphics& graphics = *hud_->GetGraphics();
    graphics.SetClipRectangle(GUI::NRectangle(10, 20, 300, 400));
    graphics.SetDepth(6);
    graphics.SetOpacity(0.25f);
    graphics.SetFlipVertical(true);
    graphics.SetFont(Application().GetFontCache().GetFont(GUI::GetFontPath("DefaultFont")).Get());
    std::vector<std::uint8_t> bytes = Saved();
    // The mouse position closes the stream.
    PutFloat(bytes, bytes.size() - 8, 120.7f);
    // The expected warp of (120, 519) matches truncating x and flipping y against the window
    // height: 600 − 80.2 = 519.8, truncated to 519.
    PutFloat(bytes, bytes.size() - 4, 80.2f);

    // Clears the HUD and the drawing state and drops the font and the cursor, so nothing checked
    // below survives unless Load restores it.
    hud_->Clear();
    graphics.Reset();
    graphics.SetFont(nullptr);
    hud_->GetCursorManager()->SetCursor(nullptr);
    ASSERT_FALSE(Load(bytes, bytes.size()));

    EXPECT_FALSE(hud_->IsLoading());
    EXPECT_FALSE(hud_->IsCursorVisible());
    EXPECT_EQ(hud_->GetDepthCounter(), 2.0f);
    EXPECT_FALSE(graphics.GetClipRectangle() != GUI::NRectangle(10, 20, 300, 400));
    EXPECT_EQ(graphics.GetDepth(), 6.0f);
    EXPECT_EQ(graphics.GetOpacity(), 0.25f);
    EXPECT_TRUE(graphics.GetFlipVertical());
    EXPECT_FALSE(graphics.GetFlipHorizontal());
    ASSERT_NE(graphics.GetFont(), nullptr);
    EXPECT_EQ(graphics.GetFont()->GetPath(), GUI::GetFontPath("DefaultFont"));
    const GUI::Cursor* cursor = hud_->GetCursorManager()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    // The restored cursor is the HUD's own default object, not a fresh copy, with the arrow image
    // and its hot spot at (0, 32).
    EXPECT_EQ(cursor, hud_->GetDefaultCursor());
    EXPECT_EQ(cursor->GetImageName(), GUI::GetCursorPath("Arrow.png"));
    EXPECT_EQ(cursor->GetHotSpot(), (Math::Vector2D{0, 32}));
    EXPECT_EQ(LastWarp().x, 120);
    EXPECT_EQ(LastWarp().y, 519);
}

// Every proper prefix of a valid stream, from zero bytes up to one byte short, must set the
// failure flag and leave the HUD as Clear does: not loading, with no cursor and nothing queued.
TEST_F(HudStreamTest, BrokenStreamsLeaveTheHudCleared)
{
    Frame();
    const std::vector<std::uint8_t> bytes = Saved();
    for (std::size_t count = 0; count < bytes.size(); ++count) {
        Frame();
        ASSERT_TRUE(Load(bytes, count)) << count << " bytes";
        ASSERT_FALSE(hud_->IsLoading()) << count << " bytes";
        ASSERT_EQ(hud_->GetCursorManager()->GetCursor(), nullptr) << count << " bytes";
        ASSERT_TRUE(Queued().empty()) << count << " bytes";
    }

    std::vector<std::uint8_t> huge = bytes;
    // The first 32-bit field becomes 0xFFFFFFFF, a count far beyond the bytes present; the load
    // must still report failure and leave the HUD not loading.
    std::memset(huge.data(), 0xFF, 4);
    EXPECT_TRUE(Load(huge, huge.size()));
    EXPECT_FALSE(hud_->IsLoading());

    // No control exists that a reference could name.
    Core::MemoryFile withControl;
    // Four zero 32-bit counts, a null object, then a Cursor object; the load must fail and leave
    // no active form.
    for (int list = 0; list < 4; ++list)
        withControl.WriteUInt32(0);
    withControl.WriteObject(nullptr);
    const Core::SmartPointer<GUI::Cursor> stranger(new GUI::Cursor());
    withControl.WriteObject(stranger.Get());
    const std::vector<std::uint8_t> control = FileBytes(withControl);
    EXPECT_TRUE(Load(control, control.size()));
    EXPECT_EQ(hud_->GetActiveForm(), nullptr);
}

TEST_F(HudStreamTest, StoredMousePositionsWarpIntoTheWindow)
{
    const std::vector<std::uint8_t> bytes = Saved();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expectations fit a NaN read as 0, x truncated and clamped to 0..799, and y flipped as
    // 600 − y, then truncated and clamped to 0..599. A NaN y gives 600, which clamps to 599; 300.9
    // gives 299.1, which truncates to 299; −5 gives 605, which clamps to 599.
    const struct
    {
        float x, y;
        PAL::ScreenPoint screen;
    } cases[] = {
        {nan, 1e30f, {0, 0}},
        {1e30f, nan, {799, 599}},
        {-1e30f, -5, {0, 599}},
        {std::numeric_limits<float>::infinity(), 300.9f, {799, 299}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> patched = bytes;
        PutFloat(patched, patched.size() - 8, c.x);
        PutFloat(patched, patched.size() - 4, c.y);
        ASSERT_FALSE(Load(patched, patched.size())) << c.x << ", " << c.y;
        EXPECT_EQ(LastWarp().x, c.screen.x) << c.x << ", " << c.y;
        EXPECT_EQ(LastWarp().y, c.screen.y) << c.x << ", " << c.y;
    }
}

TEST_F(HudStreamTest, StoredNamesOnlyNameFilesInTheirFolders)
{
    GUI::Graphics& graphics = *hud_->GetGraphics();
    graphics.SetFont(nullptr);
    Core::MemoryFile file;
    graphics.Save(file);
    std::vector<std::uint8_t> bytes = FileBytes(file);
    // The empty font name closes the drawing state.
    bytes.resize(bytes.size() - 4);
    // The saved drawing state ends with the zero length of an empty font name; replacing those
    // four bytes with "../../x" must still load, with only the last name kept.
    const std::vector<std::uint8_t> name = StoredString("../../x");
    bytes.insert(bytes.end(), name.begin(), name.end());
    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    graphics.Load(in);
    ASSERT_FALSE(in.HasFailed());
    ASSERT_NE(graphics.GetFont(), nullptr);
    EXPECT_EQ(graphics.GetFont()->GetPath(), GUI::GetFontPath("x"));

    // Eight zero bytes fill the fields a cursor reads before its image name; the backslashed path
    // must reduce to "passwd" inside the cursors folder.
    std::vector<std::uint8_t> cursorBytes(8, 0);
    const std::vector<std::uint8_t> image = StoredString("..\\..\\etc\\passwd");
    cursorBytes.insert(cursorBytes.end(), image.begin(), image.end());
    Core::MemoryFile cursorIn(cursorBytes.data(), static_cast<int>(cursorBytes.size()));
    const Core::SmartPointer<GUI::Cursor> cursor(new GUI::Cursor());
    cursor->Read(cursorIn);
    ASSERT_FALSE(cursorIn.HasFailed());
    EXPECT_EQ(cursor->GetImageName(), GUI::GetCursorPath("passwd"));
}

// Writes a whole CursorManager holding a cursor, then reads it back as a new object.
TEST_F(HudStreamTest, CursorAndManagerRoundTrip)
{
    const Core::SmartPointer<GUI::Cursor> cursor(new GUI::Cursor(GUI::GetCursorPath("Arrow.png")));
    cursor->SetHotSpot({3.5f, -4});
    const Core::SmartPointer<GUI::CursorManager> manager(new GUI::CursorManager());
    manager->SetCursor(cursor.Get());
    Core::MemoryFile file;
    file.WriteObject(manager.Get());
    const std::vector<std::uint8_t> bytes = FileBytes(file);

    Core::MemoryFile in(bytes.data(), static_cast<int>(bytes.size()));
    const Core::SmartPointer<GUI::CursorManager> back(in.ReadObjectAs<GUI::CursorManager>());
    ASSERT_FALSE(in.HasFailed());
    ASSERT_NE(back.Get(), nullptr);
    // Reading a manager must not displace the HUD's manager as the global one.
    EXPECT_EQ(GUI::GetCursorManager(), hud_->GetCursorManager());
    const GUI::Cursor* backCursor = back->GetCursor();
    ASSERT_NE(backCursor, nullptr);
    // The read cursor is a new object with the same hot spot and image; it shares the texture by
    // pointer but has its own draw item.
    EXPECT_NE(backCursor, cursor.Get());
    EXPECT_EQ(backCursor->GetHotSpot(), (Math::Vector2D{3.5f, -4}));
    EXPECT_EQ(backCursor->GetImageName(), GUI::GetCursorPath("Arrow.png"));
    EXPECT_EQ(backCursor->GetTexture(), cursor->GetTexture());
    EXPECT_NE(backCursor->GetDrawItem(), cursor->GetDrawItem());
}

} // namespace
} // namespace GuiTest
